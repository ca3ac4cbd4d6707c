#pragma once

#include "core/slumpkalla.h"
#include "core/textklass.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// Scripted draws for the catalogue: each draw takes the next answer and records the range asked for,
// so a test states both what the catalogue draws over and what it gets.
struct Slumpskript {
    std::deque<quint32> svar;
    std::vector<quint32> fragor; // the n of every draw, in order
    // The answer to a draw beyond the script, for tests that do not care what is drawn; without it
    // such a draw fails the test.
    std::optional<quint32> annars;
};

class FalskSlumpkalla final : public Slumpkalla {
public:
    FalskSlumpkalla()
        : skript_(std::make_shared<Slumpskript>()) {}
    explicit FalskSlumpkalla(std::shared_ptr<Slumpskript> skript)
        : skript_(std::move(skript)) {}
    Slumpskript& skript() { return *skript_; }
    quint32 dra(quint32 n) override {
        skript_->fragor.push_back(n);
        EXPECT_GT(n, 0u) << "a draw over 0 must not reach the generator";
        if (skript_->svar.empty() && skript_->annars)
            return *skript_->annars;
        if (skript_->svar.empty()) {
            ADD_FAILURE() << "unscripted draw over " << n;
            return 0;
        }
        const quint32 r = skript_->svar.front();
        skript_->svar.pop_front();
        EXPECT_LT(r, n) << "scripted answer outside the range";
        return r;
    }

private:
    std::shared_ptr<Slumpskript> skript_;
};

inline TOvningspost ovning(quint16 nummer, quint16 prioritet, quint8 vald = 1, const QString& namn = {}) {
    TOvningspost p;
    p.Nummer = nummer;
    p.Namn = namn.isEmpty() ? QStringLiteral("Övning %1").arg(nummer) : namn;
    p.Prioritet = prioritet;
    p.Vald = vald;
    return p;
}

inline TFilmpost film(quint16 nummer, quint16 ovn, const QString& modell) {
    TFilmpost f;
    f.Nummer = nummer;
    f.Ovning = ovn;
    f.Modell = modell;
    f.Langd = 20000;
    return f;
}
