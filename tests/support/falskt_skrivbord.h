#pragma once

#include "platform/skrivbord.h"

#include <QList>
#include <QStringList>

// A desktop whose state the test sets: the monitors and the pointer, a fullscreen window, the
// do-not-disturb switch and a compositor. Window-manager calls are logged by the window's name.
class FalsktSkrivbord : public Skrivbord {
public:
    FalsktSkrivbord();

    Bildskarm pekarensSkarm() const override;
    bool helskarm() override;
    bool storEj() override;
    bool blandar() override { return sammansattning; }
    QPixmap bakom(const QRect& yta) override;
    void tillatMinimering(QWidget* fonster) override;
    void sattBradskande(QWidget* fonster, bool bradskande) override;
    // Logged, then the window is activated as Qt does it.
    void aktivera(QWidget* fonster) override;

    // The platform's screen at first; a test may set two side by side. The first is the primary one,
    // the one used when no monitor holds the pointer.
    QList<Bildskarm> skarmar;
    QPoint pekare;
    bool helskarmsfonster = false;
    bool storInte = false;
    bool sammansattning = false;

    int fragor = 0; // how often fullscreen or do-not-disturb was asked
    // "tillatMinimering Ovningsform", "bradskande Ovningsform 1", "bakom 10,40 32x32",
    // "aktivera Mikroform"
    QStringList logg;
};
