#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <variant>

class Installningslager;
class TTextKlass;

// The persisted settings; each field is named after the value it mirrors in the store.
struct TParametrar {
    quint16 intervall = 0;       // minutes between exercise series
    quint16 mikrointervall = 0;  // minutes of intensive work before a micro-pause
    quint16 mikrokanslighet = 0; // seconds without input that end a period of intensive work
    bool signal = false;         // beep before an exercise series
    bool varningsfonster = false;
    QString pagecontrol; // settings-dialog page shown last
    quint16 antalpergang = 0;
    bool muskontroll = false;
    bool keykontroll = false;
    bool timertyp = false;       // the exercise interval adapts to idle time
    QString modellnamn;          // "Slumpmässig" or a model's name
    quint16 Nuvarandeovning = 0; // a film number
    bool wizard = false;
    bool showsplash = false;
    quint16 mode = 0;          // 0 Aktiverad, 1 Manuell, 2 Avstängd, as of the last save
    bool vantahelskarm = true; // breaks wait while a fullscreen window is active; on when absent
    bool vantasamtal = true;   // breaks wait while another program captures sound or the screen
    QString pausatill;         // the end of a pause from the tray, local date and time; empty: none
    bool arbetstid = false;    // breaks only inside the working hours below
    QString arbetsdagar = QStringLiteral("1111100"); // Monday to Sunday, 1 a working day
    // Each weekday's hours, "08:00-17:00".
    QString arbetstidman = QStringLiteral("08:00-17:00");
    QString arbetstidtis = QStringLiteral("08:00-17:00");
    QString arbetstidons = QStringLiteral("08:00-17:00");
    QString arbetstidtor = QStringLiteral("08:00-17:00");
    QString arbetstidfre = QStringLiteral("08:00-17:00");
    QString arbetstidlor = QStringLiteral("08:00-17:00");
    QString arbetstidson = QStringLiteral("08:00-17:00");

    bool operator==(const TParametrar&) const = default;
};

extern TParametrar Parametrar;

// The model setting that asks for a model drawn at random (exact, case-sensitive: "slumpmässig" is the
// name of a model).
inline const QString kSlumpmassig = QStringLiteral("Slumpmässig");

// One persisted setting: its names in the store, its field (whose type is the setting's type: numbers
// as decimal text, flags as 1 or 0, texts as they are), its factory value as stored, and what a missing
// value reads as (nullptr: the same as an unreadable one, which is 0, off or empty).
struct Installning {
    const char* namn;    // as written
    const char* lasnamn; // as read; the store ignores case
    std::variant<quint16 TParametrar::*, bool TParametrar::*, QString TParametrar::*> falt;
    const char* fabrik;
    const char* saknas;
    int skrivplats; // the place in a save, 0 first
};

// The rows stand in the order of a load, which is the store's contract: the first failing value
// leaves the later fields as they were. A save has its order too, `skrivplats`. `wizard` and `mode`
// have no factory values of their own: the wizard sets the one, every save derives the other.
inline constexpr Installning kInstallningar[] = {
    {"mikrointervall", "mikrointervall", &TParametrar::mikrointervall, "15", nullptr, 1},
    {"Intervall", "intervall", &TParametrar::intervall, "45", nullptr, 0},
    {"signal", "signal", &TParametrar::signal, "1", nullptr, 2},
    {"muskontroll", "muskontroll", &TParametrar::muskontroll, "1", nullptr, 6},
    {"keykontroll", "keykontroll", &TParametrar::keykontroll, "1", nullptr, 7},
    {"varningsfonster", "varningsfonster", &TParametrar::varningsfonster, "0", nullptr, 3},
    {"modellnamn", "modellnamn", &TParametrar::modellnamn, "Slumpmässig", nullptr, 11},
    {"pagecontrol", "pagecontrol", &TParametrar::pagecontrol, "Tab1", nullptr, 4},
    {"mikrokanslighet", "mikrokanslighet", &TParametrar::mikrokanslighet, "20", nullptr, 5},
    {"antalpergang", "antalpergang", &TParametrar::antalpergang, "1", nullptr, 12},
    {"timertyp", "timertyp", &TParametrar::timertyp, "1", nullptr, 8},
    {"Nuvarandeovning", "Nuvarandeovning", &TParametrar::Nuvarandeovning, "1", nullptr, 13},
    {"wizard", "wizard", &TParametrar::wizard, "0", nullptr, 10},
    {"showsplash", "showsplash", &TParametrar::showsplash, "1", nullptr, 9},
    {"Mode", "mode", &TParametrar::mode, "0", nullptr, 15},
    // Added later than the others: a store written before it has none, and then breaks wait.
    {"vantahelskarm", "vantahelskarm", &TParametrar::vantahelskarm, "1", "1", 14},
    // The pause and the working hours came later still; without them there is no pause, and the
    // working hours, off, have their factory days and times.
    {"pausatill", "pausatill", &TParametrar::pausatill, "", nullptr, 16},
    {"arbetstid", "arbetstid", &TParametrar::arbetstid, "0", nullptr, 17},
    {"arbetsdagar", "arbetsdagar", &TParametrar::arbetsdagar, "1111100", "1111100", 18},
    {"arbetstidman", "arbetstidman", &TParametrar::arbetstidman, "08:00-17:00", "08:00-17:00", 19},
    {"arbetstidtis", "arbetstidtis", &TParametrar::arbetstidtis, "08:00-17:00", "08:00-17:00", 20},
    {"arbetstidons", "arbetstidons", &TParametrar::arbetstidons, "08:00-17:00", "08:00-17:00", 21},
    {"arbetstidtor", "arbetstidtor", &TParametrar::arbetstidtor, "08:00-17:00", "08:00-17:00", 22},
    {"arbetstidfre", "arbetstidfre", &TParametrar::arbetstidfre, "08:00-17:00", "08:00-17:00", 23},
    {"arbetstidlor", "arbetstidlor", &TParametrar::arbetstidlor, "08:00-17:00", "08:00-17:00", 24},
    {"arbetstidson", "arbetstidson", &TParametrar::arbetstidson, "08:00-17:00", "08:00-17:00", 25},
    // Without it, as with vantahelskarm, breaks wait.
    {"vantasamtal", "vantasamtal", &TParametrar::vantasamtal, "1", "1", 26},
};

// A setting's field set from its stored text, as a load reads it.
void sattFran(TParametrar& p, const Installning& i, const QString& text);

// The factory values: what the settings dialog's restore and the first-run wizard assign.
inline const TParametrar kFabriksvarden = [] {
    TParametrar p;
    for (const Installning& i : kInstallningar)
        sattFran(p, i, QString::fromUtf8(i.fabrik));
    return p;
}();

// The value the timers are armed with: a stored 0 (what a missing, empty or unreadable value leaves)
// is the factory value, so that it neither silences nor floods the reminders; every other value is
// used as stored. The stored value itself stays as it is.
quint16 iBruk(quint16 TParametrar::*falt);
// The model the films are chosen for: an empty name (a missing or emptied value) is "Slumpmässig",
// so that a hand-edited file never leaves the breaks without a film. The stored value stays.
QString modellIBruk();
extern quint16 antalmikrotexter;

// Run-time flags, never stored.
extern bool lagemanuell;
extern bool lageavstangd;
extern bool uppstartklar;
extern bool avbrytserie;

// Created by SkapaGlobala; they live until the process ends.
extern TTextKlass* Katalog;
extern Installningslager* Regfil;

inline const QString kGrupp = QStringLiteral("Config");

bool LasBool(const QString& grupp, const QString& namn);
qint32 LasTal(const QString& grupp, const QString& namn);
QString LasText(const QString& grupp, const QString& namn);
void SkrivBool(const QString& grupp, const QString& namn, bool varde);
void SkrivTal(const QString& grupp, const QString& namn, qint32 varde);
void SkrivText(const QString& grupp, const QString& namn, const QString& varde);

// Both throw Rastfel at the first failing value; what was read or written before it stays.
void LasInstallningar();
void SparaInstallningar();

// The count of micro-pause texts from "mikrotext\antal.rsd"; 14, written anew, when unreadable.
void LasAntalMikrotexter();

// Creates Katalog (which reads the catalogue files) and Regfil on the user's store. A store may be
// given instead of the user's (tests). Calling it again replaces both.
void SkapaGlobala();
void SkapaGlobala(std::unique_ptr<Installningslager> lager);
