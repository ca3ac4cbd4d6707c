/*
 * Holds the rules behind the settings fields as functions without state of their own: parsing
 * numbers, correcting them to their limits, stepping them, mapping page names to indexes and
 * judging exercises and priorities. Field text passes through tolkaHeltal first, and kontrollera
 * then applies a table of limits, gathering corrections and final values in one result. Stepping
 * uses the same parser but falls back on a given position where the text is of no use. The message
 * texts and the wording of save errors come last.
 */
#include "core/installningsregler.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace installningar {

// Accepts surrounding white space, one optional sign and then ASCII digits only; empty text or a
// lone sign gives nullopt. The limit depends on the sign: "-2147483648" is accepted, while
// "2147483648" passes the positive limit at its last digit and is refused.
std::optional<qint32> tolkaHeltal(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negativ = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negativ = t[i] == u'-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    // Counted in 64 bits, so a ten-digit number is judged against the 32-bit range and not wrapped.
    const qint64 grans =
        negativ ? -qint64{std::numeric_limits<qint32>::min()} : std::numeric_limits<qint32>::max();
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // v is at most 2147483648 before this step, so the multiplication stays far inside 64 bits
        // however long the text is.
        v = v * 10 + (c - u'0');
        if (v > grans)
            return std::nullopt;
    }
    return static_cast<qint32>(negativ ? -v : v);
}

QString ogiltigtHeltal(const QString& text) {
    return QStringLiteral("'%1' är inte ett giltigt heltal.").arg(text);
}

namespace {

// One limit: the number that replaces a value beyond it, the message to show, and the same number
// as text for the field. varde and text have to agree.
struct Grans {
    qint64 varde;
    QString meddelande;
    QString text;
};

// Ties a field to its input text and its result through member pointers, so that one loop in
// kontrollera serves all the fields.
struct Faltregel {
    Falt falt;
    const QString Faltvarden::*text;
    quint16 Kontrollresultat::*ut;
    // The two checks of the field in their order: the first is violated above its value, the second
    // below it.
    Grans over;
    Grans under;
    bool underForst; // the count checks its lower bound first
};

// Built once, on first use. The order of the rows is the order in which fields are checked and
// corrections reported, and it decides which unreadable field is named.
const QList<Faltregel>& regler() {
    static const QList<Faltregel> r = {
        {Falt::Mikrointervall,
         &Faltvarden::mikrointervall,
         &Kontrollresultat::mikrointervall,
         {60, QStringLiteral("Intervallet för mikropaus kan ej vara över 60 minuter!"), QStringLiteral("60")},
         {5, QStringLiteral("Intervallet för mikropaus kan ej vara mindre 5 minuter!"), QStringLiteral("5")},
         false},
        {Falt::Ovningsintervall,
         &Faltvarden::ovningsintervall,
         &Kontrollresultat::ovningsintervall,
         {180, QStringLiteral("Övningsintervallet kan ej vara över 180 minuter!"), QStringLiteral("180")},
         {5, QStringLiteral("Övningsintervallet kan ej vara mindre än 5 minuter!"), QStringLiteral("5")},
         false},
        {Falt::Mikronoll,
         &Faltvarden::mikronoll,
         &Kontrollresultat::mikrokanslighet,
         {60, QStringLiteral("Känsligheten kan ej vara över 60 sekunder!"), QStringLiteral("60")},
         {10, QStringLiteral("Känsligheten kan ej vara mindre än 10 sekunder!"), QStringLiteral("10")},
         false},
        {Falt::Antalpergang,
         &Faltvarden::antalpergang,
         &Kontrollresultat::antalpergang,
         {5, QStringLiteral("Antal övningar per gång bör inte överstiga 5 st!"), QStringLiteral("5")},
         {1, QStringLiteral("Antal övningar per gång får inte vara 0 st!"), QStringLiteral("1")},
         true},
    };
    return r;
}

} // namespace

// Stops at the first field that is not an integer; corrections and values from earlier rows stay
// in the result, later fields are not looked at. A number outside its limits is no error but a
// correction: "75" for mikrointervall adds one with the text "60" and stores 60, and "3" becomes 5
// in the same way.
Kontrollresultat kontrollera(const Faltvarden& falt) {
    Kontrollresultat r;
    for (const Faltregel& regel : regler()) {
        const QString& text = falt.*regel.text;
        const std::optional<qint32> tal = tolkaHeltal(text);
        if (!tal) {
            r.fel = regel.falt;
            r.felText = ogiltigtHeltal(text);
            return r;
        }
        // Both tests use the number as entered, not the corrected one, so a field gets at most one
        // correction.
        const bool over = *tal > regel.over.varde;
        const bool under = *tal < regel.under.varde;
        qint64 varde = *tal;
        const auto ratta = [&](const Grans& g) {
            r.rattelser.append({regel.falt, g.meddelande, g.text});
            varde = g.varde;
        };
        if (regel.underForst && under)
            ratta(regel.under);
        if (over)
            ratta(regel.over);
        if (!regel.underForst && under)
            ratta(regel.under);
        // After the corrections the value lies between the row's limits, at most 180, so the
        // narrowing loses nothing.
        r.*regel.ut = static_cast<quint16>(varde);
    }
    return r;
}

// Takes 64 bits so that a sum beyond the int range can be clamped before it is narrowed. Requires
// min not to exceed max, as std::clamp does.
int begransa(qint64 varde, const Stegomrade& omrade) {
    return static_cast<int>(std::clamp<qint64>(varde, omrade.min, omrade.max));
}

// Starts from the text if it is a number within the range, otherwise from the clamped position.
// With range 5 to 60 and step 5, "58" upwards gives 63, clamped to 60 and marked as changed; "60"
// upwards stays at 60, unchanged. Any riktning that is not positive steps down.
Steg stega(const QString& text, int position, const Stegomrade& omrade, int riktning) {
    const std::optional<qint32> tal = tolkaHeltal(text);
    const int fran =
        tal && *tal >= omrade.min && *tal <= omrade.max ? static_cast<int>(*tal) : begransa(position, omrade);
    // Widened before the addition, so a start near the int limit cannot overflow.
    const int till = begransa(qint64{fran} + (riktning > 0 ? omrade.steg : -omrade.steg), omrade);
    return {till, till != fran};
}

// The numbers in the names do not follow the page order: Tab4 is page 2 and Tab3 has no page at
// all. The comparison is case sensitive, and an unknown name, the empty one included, falls back
// to page 0 with the flag set.
Sidval sidaFor(const QString& pagecontrol) {
    if (pagecontrol == QLatin1String("Tab1"))
        return {0, false};
    if (pagecontrol == QLatin1String("Tab2"))
        return {1, false};
    if (pagecontrol == QLatin1String("Tab4"))
        return {2, false};
    if (pagecontrol == QLatin1String("TabArbetstid"))
        return {3, false};
    if (pagecontrol == QLatin1String("Tab3"))
        return {std::nullopt, false};
    return {0, true};
}

// The reverse of sidaFor for pages 0 to 3; any other number gives "Tab1". "Tab3" is never
// produced, as it maps to no page.
QString sidnamn(int sida) {
    switch (sida) {
    case 1:
        return QStringLiteral("Tab2");
    case 2:
        return QStringLiteral("Tab4");
    case 3:
        return QStringLiteral("TabArbetstid");
    default:
        return QStringLiteral("Tab1");
    }
}

// Code 8 is backspace, which has to pass for the user to be able to delete. Signs are refused here
// although tolkaHeltal would read them.
bool tillatetTecken(QChar tecken) {
    return tecken.unicode() == 8 || (tecken >= u'0' && tecken <= u'9');
}

// With kSlumpmassig as the model every exercise is listed, even one without a film. Otherwise a
// single film has to match both the exercise number and the model.
bool listas(const TOvningspost& ovning, const QList<TFilmpost>& filmer, const QString& modellnamn) {
    if (modellnamn == kSlumpmassig)
        return true;
    return std::any_of(filmer.begin(), filmer.end(), [&](const TFilmpost& f) {
        return f.Ovning == ovning.Nummer && f.Modell == modellnamn;
    });
}

bool prioriterad(quint16 prioritet) {
    return prioritet == 1 || prioritet == 3;
}

// Covers the numbers 1 to 13; others have no default. Those given 1 count as prioritised in
// prioriterad, those given 2 do not.
std::optional<quint16> grundprioritet(quint16 nummer) {
    switch (nummer) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
        return 1;
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
    case 13:
        return 2;
    default:
        return std::nullopt;
    }
}

namespace text {

const QString kHjalpMainintervall =
    QStringLiteral("Här bestäms hur ofta Rastino ska påminna dig med en övning.");
// Paragraphs are parted by bare carriage returns, so whatever displays these texts has to treat
// "\r" as a line break.
const QString kHjalpMikrointervall = QStringLiteral(
    "Här bestäms hur ofta Rastino ska påminna dig med en mikropaus. Observera att du endast blir påmind "
    "med en mikropaus under intensivt arbete.\r\rOm du inte blir påmind med mikropauser i den "
    "utsträckning som du önskar, kan du ändra inställningen för vad som anses som intensivt arbete. "
    "Detta gör du under fliken \"Avancerat\".");
const QString kHjalpForv =
    QStringLiteral("Här bestäms om Rastino ska förvarna dig några sekunder före en övning. Förvarningen "
                   "består av en kort ljud och/eller blinksignal.");
const QString kHjalpAntalovningar =
    QStringLiteral("Här bestäms hur många övningar Rastino ska påminna dig med vid varje tillfälle. Vi "
                   "rekommenderar att detta görs i samråd med sjukgymnast.");
const QString kHjalpMikroinstallning = QStringLiteral(
    "Vid datorarbete inträffar ibland en naturlig paus, som tex ett telefonsamtal eller en fika. Här "
    "bestäms hur lång tid som ska anses som en naturlig paus. Om denna tid minskas, kommer du att bli "
    "påmind med fler mikropauser.");
const QString kHjalpUrvalVal = QStringLiteral(
    "Rastino påminner dig med de förkryssade övningarna. Vill du avstå från någon övning bockar du av "
    "denna från listan. Med denna funktion kan du sätta ihop dina egna \"övningsprogram\". Vi "
    "rekommenderar att detta görs i samråd med sjukgymnast.");
const QString kHjalpUrvalPrioritet =
    QStringLiteral("Här kan du bestämma om du vill göra vissa övningar oftare än andra. Vi rekommenderar "
                   "att detta görs i samråd med sjukgymnast.");
// The same sentence stands in regler() as the lower-limit message for antalpergang; a change of
// wording belongs in both places.
const QString kNollOvningar = QStringLiteral("Antal övningar per gång får inte vara 0 st!");
const QString kAvbrytaFraga = QStringLiteral("Är du säker på att du vill avbryta?");
const QString kAterstallFraga =
    QStringLiteral("Är du säker på att du vill återställa alla grundinställningar i Rastino?");
const QString kGrundinstallt = QStringLiteral("Rastino är nu grundinställt!");
const QString kResetovnFraga =
    QStringLiteral("Detta återställer prioriteringen i Rastino till de ursprungliga inställningarna. Är du "
                   "säker på att du vill återställa inställningarna?");
const QString kMinstEnVald = QStringLiteral("Minst en övning måste vara vald");
const QString kMinstEnPrioriterad = QStringLiteral("Minst en övning måste vara prioriterad");
const QString kVarning = QStringLiteral("Varning");

// Builds the message from a fixed opening, the reason and closing advice. Paths are shown absolute
// with the platform's separators, so a relative sokvag still tells the user where the file is.
QString ejSparat(Sparfel fel, const QString& sokvag) {
    const QString fil = QDir::toNativeSeparators(QFileInfo(sokvag).absoluteFilePath());
    QString varfor;
    switch (fel) {
    case Sparfel::FilSkrivskyddad:
        varfor = QStringLiteral("Filen %1 är skrivskyddad.").arg(fil);
        break;
    case Sparfel::MappSkrivskyddad:
        varfor = QStringLiteral("Mappen %1 är skrivskyddad.")
                     .arg(QDir::toNativeSeparators(QFileInfo(sokvag).absolutePath()));
        break;
    case Sparfel::DiskFull:
        varfor = QStringLiteral("Disken är full.");
        break;
    // Inget shares the general reason, so the message has a middle sentence even when no specific
    // error is given.
    case Sparfel::Inget:
    case Sparfel::Annat:
        varfor = QStringLiteral("Filen %1 kunde inte skrivas.").arg(fil);
        break;
    }
    return QStringLiteral("Ditt val av övningar kunde inte sparas. ") + varfor +
           QStringLiteral("\r\rDet tidigare valet finns kvar. Åtgärda felet och försök igen, eller "
                          "välj Avbryt.");
}

} // namespace text

} // namespace installningar
