#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The command line: a plain start, or a verb that talks to the running program over the session bus.
namespace kommandorad {

enum class Verb {
    Starta,
    Hjalp,
    Version,
    Status,
    Pausa,
    Fortsatt,
    SkjutUpp,
    OvaNu,
    MikropausNu,
    Installningar,
    Lage,
    Avsluta,
};

struct Kommando {
    Verb verb = Verb::Starta;
    bool json = false; // with Status
    uint sekunder = 0; // Pausa, SkjutUpp
    QString lage;      // Lage: aktiverad, manuell, avstangd
    QString fel;       // not empty: the line is wrong, and this says why
};

// The arguments without the program's name. Qt's own options for the window system (-platform …)
// leave a start a start.
Kommando tolka(const QStringList& argument);
QString hjalptext();

// What the running program tells, as the verbs print it.
struct Status {
    bool igang = false;
    QString lage;
    qint64 pausTill = 0;
    int sekunder = -1;
    QString vantar;
    bool rastOppen = false;
};
// "Aktiverad · nästa övning om 00:12:34", "Pausad till 14:30", "Avstängd", "Inte igång".
QString statusrad(const Status& s, const QDateTime& nu);
QString statusJson(const Status& s);

// Runs a verb against the program on the bus, prints its answer, and gives the exit code: 0 done,
// 1 not running or refused, 2 a wrong command line.
int kor(const Kommando& k, const QDBusConnection& buss);

} // namespace kommandorad
