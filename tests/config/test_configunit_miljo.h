#pragma once

#include "config/ConfigUnit.h"
#include "core/globalaparametrar.h"
#include "core/textklass.h"
#include "tests/support/falska_tjanster.h"
#include "tests/support/tempmiljo.h"

#include <QList>
#include <QListWidget>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>

// The settings dialog on fakes: a temporary data directory with a small catalogue and preview
// pictures, a settings file as a returning user has it, scripted boxes and windows.
//
// The catalogue: exercises 1 to 15. Films by "Nicke" for exercises 1 to 8 (film 100 + exercise), by
// "Lotta" for 5 to 12 (film 200 + exercise); 13 to 15 have none. Exercise 1 is prioritised and
// waiting (1), 2 normal (2), 3 prioritised and shown (3), 4 normal and shown (4), 6 not chosen,
// 14 prioritised (1), 15 normal; the rest normal. Pictures: 1 red, 2 green (110 x 110), 3 a small
// blue one; the others are missing.
class Dialogmiljo : public ::testing::Test {
protected:
    Dialogmiljo();
    ~Dialogmiljo() override;

    // Settings as a returning user has them, changed by `andringar` (names as written).
    void lagra(const QMap<QString, QString>& andringar = {});
    // Stores the settings, creates the shared instances, loads, creates and shows a new dialog.
    void oppna(const QMap<QString, QString>& andringar = {});
    // A new dialog on what is stored now.
    void oppnaIgen();
    QString lagrat(const QString& namn) const;
    QByteArray installningsfil() const;
    QList<TOvningspost> lagradeOvningar() const;

    static QStringList rader(const QListWidget* lista);
    static QList<bool> markerade(const QListWidget* lista);
    // The exercise numbers of the rows.
    QList<quint16> radnummer() const;
    bool oppen() const { return d && d->isVisible(); }

    Tempmiljo miljo;
    FalskaTjanster f;
    std::unique_ptr<TConfigform> d;
};
