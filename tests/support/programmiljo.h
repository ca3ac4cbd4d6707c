#pragma once

#include "app/Main1.h"
#include "catalogue/textklass.h"
#include "settings/globalaparametrar.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/tempmiljo.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

// The whole program on fakes: a temporary data directory and settings file, simulated time, scripted
// windows and boxes, and the real main window.
class Programmiljo : public ::testing::Test {
protected:
    Programmiljo();
    ~Programmiljo() override;

    // Settings as a returning user has them (wizard done, no splash, Aktiverad), changed by `andra`.
    void lagra(const QMap<QString, QString>& andra = {});
    // A catalogue of n selected exercises, each with a film by "Nicke" (number = exercise).
    void katalog(int antal = 3);
    // Creates the main window and runs its start-up.
    void starta();
    // The settings file's value, as stored.
    QString lagrat(const QString& namn) const;

    Tempmiljo miljo;
    FalskaTjanster f;
    std::unique_ptr<TMainform> mf;
    Schemalaggare* schema = nullptr; // the main window's scheduler, once started
};
