#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class Installningslager;
class TTextKlass;

// The sixteen persisted settings; each field is named after the value it mirrors in the store.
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

    bool operator==(const TParametrar&) const = default;
};

extern TParametrar Parametrar;

// The model setting that asks for a model drawn at random (exact, case-sensitive: "slumpmässig" is the
// name of a model).
inline const QString kSlumpmassig = QStringLiteral("Slumpmässig");

// The factory values: what the settings dialog's restore and the first-run wizard assign. `wizard`
// and `mode` are no factory values: the wizard sets the one, every save derives the other.
inline const TParametrar kFabriksvarden = {
    .intervall = 45,
    .mikrointervall = 15,
    .mikrokanslighet = 20,
    .signal = true,
    .varningsfonster = false,
    .pagecontrol = QStringLiteral("Tab1"),
    .antalpergang = 1,
    .muskontroll = true,
    .keykontroll = true,
    .timertyp = true,
    .modellnamn = kSlumpmassig,
    .Nuvarandeovning = 1,
    .wizard = false,
    .showsplash = true,
    .mode = 0,
};

// The value the timers are armed with: a stored 0 (what a missing, empty or unreadable value leaves)
// is the factory value, so that it neither silences nor floods the reminders; every other value is
// used as stored. The stored value itself stays as it is.
quint16 iBruk(quint16 TParametrar::*falt);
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
