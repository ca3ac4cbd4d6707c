#pragma once

// The rules of the settings dialog, apart from its window: the field checks and their corrections,
// the up/down steps, the remembered page, the digit filter, the exercise list's filter and the
// factory priorities.

#include "core/textklass.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace installningar {

// ---- Numbers in the fields ----

// A whole number as the settings dialog and the wizard take it: an optional sign and decimal digits,
// blanks around them ignored, within the signed 32-bit range. A number too large to convert, or
// anything else, is no whole number. The one parser of both windows.
std::optional<qint32> tolkaHeltal(const QString& text);

// The error text for a field whose text is no whole number.
QString ogiltigtHeltal(const QString& text);

// ---- The checks of OK and Verkställ ----

enum class Falt { Mikrointervall, Ovningsintervall, Mikronoll, Antalpergang };

struct Faltvarden {
    QString mikrointervall;
    QString ovningsintervall;
    QString mikronoll;
    QString antalpergang;
};

// One violated check: its message, then the field's text becomes nyText.
struct Rattelse {
    Falt falt;
    QString meddelande;
    QString nyText;

    bool operator==(const Rattelse&) const = default;
};

struct Kontrollresultat {
    QList<Rattelse> rattelser; // in the order of the checks
    // The field whose text was no whole number: the checks end there, the corrections before it
    // stand, and nothing may be stored.
    std::optional<Falt> fel;
    QString felText; // the error box's text
    // The numbers to store, after the corrections; only without fel.
    quint16 mikrointervall = 0;
    quint16 ovningsintervall = 0;
    quint16 mikrokanslighet = 0;
    quint16 antalpergang = 0;

    bool korrigerat() const { return !rattelser.isEmpty(); }
};

// The eight checks in their order: mikrointervall 5..60, ovningsintervall 5..180, Mikronoll 10..60,
// antalpergang 1..5. Both checks of a field use the number read before any correction. A count
// below 1 gets the zero message, so that no count outside 1..5 is ever stored.
Kontrollresultat kontrollera(const Faltvarden& falt);

// ---- The up/down pairs ----

struct Stegomrade {
    int min;
    int max;
    int steg;
};

inline constexpr Stegomrade kOvningsomrade{5, 180, 5};
inline constexpr Stegomrade kMikroomrade{5, 60, 5};
inline constexpr Stegomrade kKanslighetsomrade{10, 60, 5};
inline constexpr Stegomrade kAntalomrade{1, 5, 1};

// A pair keeps its position within its range.
int begransa(qint64 varde, const Stegomrade& omrade);

struct Steg {
    int position;
    bool skrivText; // the field's text becomes the new position
};

// One click up (riktning > 0) or down: from the field's number when that is a whole number within
// the range, else from the pair's position; held within the range, no wrapping around. The text is
// written only when the position moved.
Steg stega(const QString& text, int position, const Stegomrade& omrade, int riktning);

// ---- The remembered page ----

struct Sidval {
    std::optional<int>
        sida; // 0 Tab1, 1 Tab2, 2 Tab4, 3 TabArbetstid; none: the dialog opens on its first page
    bool skrivTab1 = false; // an unknown value is replaced by "Tab1" at once, in memory and stored
};

Sidval sidaFor(const QString& pagecontrol);
// The name of page i as remembered ("Tab1", "Tab2", "Tab4", "TabArbetstid").
QString sidnamn(int sida);

// ---- The digit filter ----

// A typed character passes only if it is backspace or a digit.
bool tillatetTecken(QChar tecken);

// ---- The exercise lists ----

// Listed under the model setting: every exercise under "Slumpmässig", else only one with a film whose
// Modell is exactly the setting.
bool listas(const TOvningspost& ovning, const QList<TFilmpost>& filmer, const QString& modellnamn);
// Checked in the priority list: Prioritet 1 or 3.
bool prioriterad(quint16 prioritet);
// The factory priority of an exercise number; none: kept as it is.
std::optional<quint16> grundprioritet(quint16 nummer);

// ---- Texts ----

namespace text {
extern const QString kHjalpMainintervall;
extern const QString kHjalpMikrointervall;
extern const QString kHjalpForv;
extern const QString kHjalpAntalovningar;
extern const QString kHjalpMikroinstallning;
extern const QString kHjalpUrvalVal;
extern const QString kHjalpUrvalPrioritet;
extern const QString kNollOvningar;
extern const QString kAvbrytaFraga;
extern const QString kAterstallFraga;
extern const QString kGrundinstallt;
extern const QString kResetovnFraga;
extern const QString kMinstEnVald;
extern const QString kMinstEnPrioriterad;
extern const QString kVarning; // the warning box's caption
// The warning when the exercise file (at sokvag) could not be written, with the reason.
QString ejSparat(Sparfel fel, const QString& sokvag);
} // namespace text

} // namespace installningar
