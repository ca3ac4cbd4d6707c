/*
 * Answers desktop questions from the public fields a test sets, and notes window calls in logg for
 * the test to compare afterwards.
 */
#include "tests/support/falskt_skrivbord.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Without an application object or a primary screen, one 800x600 monitor stands in, so the list
// starts with exactly one entry either way.
FalsktSkrivbord::FalsktSkrivbord() {
    // By default the one screen of the platform the tests run on.
    if (const QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr)
        skarmar = {{s->geometry(), s->availableGeometry()}};
    else
        skarmar = {{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}};
}

Bildskarm FalsktSkrivbord::pekarensSkarm() const {
    for (const Bildskarm& s : skarmar)
        if (s.yta.contains(pekare))
            return s;
    // value(0) gives a default-built Bildskarm if a test has emptied the list, where plain
    // indexing would be out of range.
    return skarmar.value(0);
}

// Shares its counter with storEj: asking both once adds two.
bool FalsktSkrivbord::helskarm() {
    ++fragor;
    return helskarmsfonster;
}

bool FalsktSkrivbord::storEj() {
    ++fragor;
    return storInte;
}

QPixmap FalsktSkrivbord::bakom(const QRect& yta) {
    logg.append(
        QStringLiteral("bakom %1,%2 %3x%4").arg(yta.x()).arg(yta.y()).arg(yta.width()).arg(yta.height()));
    // A new pixmap has undefined content until it is filled.
    QPixmap bild(yta.size());
    bild.fill(Qt::darkBlue);
    return bild;
}

void FalsktSkrivbord::tillatMinimering(QWidget* fonster) {
    logg.append(QStringLiteral("tillatMinimering ") + fonster->objectName());
}

void FalsktSkrivbord::sattBradskande(QWidget* fonster, bool bradskande) {
    logg.append(QStringLiteral("bradskande %1 %2").arg(fonster->objectName()).arg(bradskande ? 1 : 0));
}

void FalsktSkrivbord::aktivera(QWidget* fonster) {
    logg.append(QStringLiteral("aktivera ") + fonster->objectName());
    fonster->activateWindow();
}
