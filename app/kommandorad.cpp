/*
 * Turns the command line into a Kommando and carries it out against the running program over
 * D-Bus. tolka parses and checks, leaving a complaint in fel; kor prints that, answers help and
 * version by itself, or sends one method call and turns the reply into an exit code. Status goes
 * its own way: it reads the properties in one call, fills a Status and prints it as a line or as
 * JSON. The table kFlaggor drives the parser, the choice of verb and the help text, so a new flag
 * starts there.
 */
#include "app/kommandorad.h"

#include "app/fjarrstyrning.h"
#include "core/arbetstid.h"

#include <QCommandLineParser>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>

namespace kommandorad {

namespace {

struct Flagga {
    const char* namn;
    const char* kort; // nullptr: none
    // Starta marks a row that only modifies another flag, as json does; tolka does not count such
    // a row as a verb.
    Verb verb;
    const char* varde; // nullptr: takes no value
    const char* text;
};

// The verbs in the order --help lists them.
const Flagga kFlaggor[] = {
    {"status", nullptr, Verb::Status, nullptr, "skriver en rad om läget, eller med --json ett JSON-objekt"},
    {"json", nullptr, Verb::Starta, nullptr, "med --status: egenskaperna som JSON, för panelmoduler"},
    {"pausa", nullptr, Verb::Pausa, "TID", "pausar påminnelserna i 30m, 1h, 2h eller TID minuter"},
    {"fortsatt", nullptr, Verb::Fortsatt, nullptr, "avslutar pausen nu"},
    {"skjut-upp", nullptr, Verb::SkjutUpp, "MINUTER", "skjuter upp nästa övning så många minuter"},
    {"ova-nu", nullptr, Verb::OvaNu, nullptr, "startar en övningsserie nu"},
    {"mikropaus-nu", nullptr, Verb::MikropausNu, nullptr, "visar en mikropaus nu"},
    {"installningar", nullptr, Verb::Installningar, nullptr, "öppnar inställningarna"},
    {"lage", nullptr, Verb::Lage, "LÄGE", "byter läge: aktiverad, manuell eller avstangd"},
    {"avsluta", nullptr, Verb::Avsluta, nullptr, "avslutar programmet"},
    {"help", "h", Verb::Hjalp, nullptr, "visar den här hjälpen"},
    {"version", "v", Verb::Version, nullptr, "visar versionen"},
};

// Qt's own options for the window system, taken by a start.
const char* const kQtMedVarde[] = {"platform",      "display", "style",           "stylesheet",
                                   "platformtheme", "plugin",  "qwindowgeometry", "qwindowtitle",
                                   "qwindowicon",   "session"};

// In whole minutes: 604800 / 60 = 10080 for a pause and 43200 / 60 = 720 for a postponement.
constexpr uint kLangstaPausMin = fjarr::kLangstaPaus / 60;
constexpr uint kLangstaUppskjutningMin = fjarr::kLangstaUppskjutning / 60;

// Whole minutes from 1 to grans; 0 when the text is none.
uint minuter(const QString& text, uint grans) {
    // Six digits cannot overflow toUInt, and a sign or a decimal point does not match. "0" does
    // match, but gives the same 0 as a text that is no number.
    static const QRegularExpression siffror(QStringLiteral("^[0-9]{1,6}$"));
    if (!siffror.match(text).hasMatch())
        return 0;
    const uint n = text.toUInt();
    return n <= grans ? n : 0;
}

} // namespace

Kommando tolka(const QStringList& argument) {
    QCommandLineParser p;
    // Qt's options are spelt with one dash.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Flagga& f : kFlaggor) {
        QStringList namn{QString::fromUtf8(f.namn)};
        if (f.kort)
            namn.prepend(QString::fromLatin1(f.kort));
        // Naming a value is what makes the parser demand one; a row without it becomes a plain
        // switch.
        p.addOption(f.varde ? QCommandLineOption(namn, QString::fromUtf8(f.text), QString::fromUtf8(f.varde))
                            : QCommandLineOption(namn, QString::fromUtf8(f.text)));
    }
    for (const char* q : kQtMedVarde) {
        // The "x" is not shown anywhere; it makes the option take a value, so that the second word
        // of "-platform offscreen" is not left over as a positional argument and refused below.
        QCommandLineOption o(QString::fromLatin1(q), QString(), QStringLiteral("x"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        p.addOption(o);
    }
    QCommandLineOption omvand(QStringLiteral("reverse"));
    omvand.setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOption(omvand);

    Kommando k;
    // The parser skips the first entry as the program's name, which argument lacks, so one is put
    // in front. Unlike process, parse neither prints nor exits on an error.
    if (!p.parse(QStringList{QStringLiteral("rastino")} + argument)) {
        // Qt's own words are English: an unknown flag, else a value missing after the last one.
        const QStringList okanda = p.unknownOptionNames();
        k.fel = !okanda.isEmpty()    ? QStringLiteral("okänd flagga: %1").arg(okanda.first())
                : argument.isEmpty() ? p.errorText()
                                     : QStringLiteral("%1 vill ha ett värde").arg(argument.last());
        // The verb is still Starta here, so a caller has to look at fel before verb, as kor does.
        return k;
    }
    if (!p.positionalArguments().isEmpty()) {
        k.fel = QStringLiteral("oväntat argument: %1").arg(p.positionalArguments().first());
        return k;
    }
    int antal = 0;
    for (const Flagga& f : kFlaggor) {
        // Counts rows, not occurrences: "--pausa 30 --pausa 60" is one verb, and p.value gives the
        // last value, 60.
        if (f.verb == Verb::Starta || !p.isSet(QString::fromUtf8(f.namn)))
            continue;
        ++antal;
        k.verb = f.verb;
    }
    k.json = p.isSet(QStringLiteral("json"));
    if (antal > 1) {
        k.fel = QStringLiteral("en flagga i taget");
        return k;
    }
    // Alone, --json leaves the verb at Starta, so this also keeps it from passing as a plain
    // start.
    if (k.json && k.verb != Verb::Status) {
        k.fel = QStringLiteral("--json hör till --status");
        return k;
    }
    switch (k.verb) {
    case Verb::Pausa: {
        const QString v = p.value(QStringLiteral("pausa")).trimmed().toLower();
        uint m = 0;
        // "2H" is lowered to "2h" and gives h = 2, m = 120 and 7200 seconds. Hours stop at 10080 /
        // 60 = 168, the same week as in minutes, so "169h" gives 0 and ends in the error.
        if (v.endsWith(QLatin1Char('h'))) {
            const uint h = minuter(v.chopped(1), kLangstaPausMin / 60);
            m = h * 60;
        } else {
            // A bare number means minutes, so "30" and "30m" are the same; a lone "m" leaves an
            // empty text and gives 0.
            m = minuter(v.endsWith(QLatin1Char('m')) ? v.chopped(1) : v, kLangstaPausMin);
        }
        if (m == 0)
            k.fel = QStringLiteral("--pausa vill ha 30m, 1h, 2h eller minuter från 1 till %1, inte \"%2\"")
                        .arg(kLangstaPausMin)
                        .arg(p.value(QStringLiteral("pausa")));
        k.sekunder = m * 60;
        break;
    }
    case Verb::SkjutUpp: {
        // No suffix is taken here: "45" passes, "45m" is refused.
        const uint m = minuter(p.value(QStringLiteral("skjut-upp")).trimmed(), kLangstaUppskjutningMin);
        if (m == 0)
            k.fel = QStringLiteral("--skjut-upp vill ha minuter från 1 till %1, inte \"%2\"")
                        .arg(kLangstaUppskjutningMin)
                        .arg(p.value(QStringLiteral("skjut-upp")));
        k.sekunder = m * 60;
        break;
    }
    case Verb::Lage: {
        // Compared as typed, without trimming or lowering, since kor sends the word on unchanged
        // to SetMode.
        k.lage = p.value(QStringLiteral("lage"));
        if (k.lage != QLatin1String("aktiverad") && k.lage != QLatin1String("manuell") &&
            k.lage != QLatin1String("avstangd"))
            k.fel =
                QStringLiteral("--lage vill ha aktiverad, manuell eller avstangd, inte \"%1\"").arg(k.lage);
        break;
    }
    default:
        break;
    }
    return k;
}

QString hjalptext() {
    QString t = QStringLiteral("Användning: rastino [FLAGGA]\n"
                               "Rastino påminner om pauser och övningar från systemfältet. Utan flagga "
                               "startar programmet;\nflaggorna styr det program som redan är igång.\n\n");
    for (const Flagga& f : kFlaggor) {
        // The four spaces are as wide as "-h, ", so the long names line up.
        QString namn = f.kort ? QStringLiteral("-%1, --%2").arg(QLatin1String(f.kort), QLatin1String(f.namn))
                              : QStringLiteral("    --%1").arg(QLatin1String(f.namn));
        if (f.varde)
            namn += QLatin1Char(' ') + QString::fromUtf8(f.varde);
        t += QStringLiteral("  %1 %2\n").arg(namn, -24).arg(QString::fromUtf8(f.text));
    }
    t += QStringLiteral("\nSlutkod 0 när det gick, 1 när programmet inte är igång eller inte kunde, "
                        "2 vid fel på kommandoraden.\n");
    return t;
}

QString statusrad(const Status& s, const QDateTime& nu) {
    if (!s.igang)
        return QStringLiteral("Inte igång");
    // The order of the tests is the order of precedence: a pause hides the mode, and further down
    // an open break hides what the exercise waits for.
    if (s.pausTill > 0)
        return arbetstid::pausadText(QDateTime::fromSecsSinceEpoch(s.pausTill), nu);
    if (s.lage == QLatin1String("avstangd"))
        return QStringLiteral("Avstängd");
    QString rad =
        s.lage == QLatin1String("manuell") ? QStringLiteral("Manuell") : QStringLiteral("Aktiverad");
    if (s.rastOppen)
        return rad + QStringLiteral(" · paus pågår");
    if (s.vantar == QLatin1String("helskarm"))
        return rad + QStringLiteral(" · övningen väntar tills helskärmen stängs");
    if (s.vantar == QLatin1String("storej"))
        return rad + QStringLiteral(" · övningen väntar tills Stör ej slås av");
    if (s.vantar == QLatin1String("samtal"))
        return rad + QStringLiteral(" · övningen väntar tills samtalet är slut");
    // Has to come before the division below, which would give negative parts for -1.
    if (s.sekunder < 0)
        return rad + QStringLiteral(" · utanför arbetstid");
    // 754 seconds give 0, 12 and 34, shown as 00:12:34. The hours are not wrapped at 24, so 90000
    // seconds read 25:00:00.
    const int h = s.sekunder / 3600;
    return rad + QStringLiteral(" · nästa övning om %1:%2:%3")
                     .arg(h, 2, 10, QLatin1Char('0'))
                     .arg(s.sekunder / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(s.sekunder % 60, 2, 10, QLatin1Char('0'));
}

QString statusJson(const Status& s) {
    QJsonObject o{{QStringLiteral("Running"), s.igang}};
    // When nothing runs, the object holds Running alone, so a reader must test that before looking
    // for the other keys.
    if (s.igang) {
        o.insert(QStringLiteral("Mode"), s.lage);
        // A double holds whole numbers exactly up to 2^53, far beyond any such time in seconds.
        o.insert(QStringLiteral("PausedUntil"), static_cast<double>(s.pausTill));
        o.insert(QStringLiteral("SecondsToExercise"), s.sekunder);
        o.insert(QStringLiteral("Waiting"), s.vantar);
        o.insert(QStringLiteral("BreakOpen"), s.rastOppen);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

namespace {

void skriv(FILE* ut, const QString& rad) {
    std::fputs((rad + QLatin1Char('\n')).toLocal8Bit().constData(), ut);
}

QDBusMessage anrop(const QString& granssnitt, const QString& metod) {
    return QDBusMessage::createMethodCall(QLatin1String(fjarr::kTjanst), QLatin1String(fjarr::kObjekt),
                                          granssnitt, metod);
}

bool igang(const QDBusConnection& buss) {
    // The order matters: interface() is null on a bus that is not connected. A failed query yields
    // false, so it counts as not running.
    return buss.isConnected() && buss.interface() &&
           buss.interface()->isServiceRegistered(QLatin1String(fjarr::kTjanst)).value();
}

// An error the program gave says why itself; one of the bus's says that no one answered.
int felsvar(const QDBusMessage& svar) {
    const QString namn = svar.errorName();
    // Possible even after igang said yes, if the program quits between the check and the call.
    if (namn == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        namn == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        skriv(stderr, QStringLiteral("Rastino är inte igång."));
    else if (namn == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
             namn == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        skriv(stderr, QStringLiteral("Rastino svarar inte."));
    else
        skriv(stderr, svar.errorMessage());
    return 1;
}

constexpr int kVantanMs = 10'000;

int status(const Kommando& k, const QDBusConnection& buss) {
    Status s;
    if (igang(buss)) {
        QDBusMessage fraga =
            anrop(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        fraga << QLatin1String(fjarr::kGranssnitt);
        const QDBusMessage svar = buss.call(fraga, QDBus::BlockWithGui, kVantanMs);
        // On an error or a timeout s keeps its defaults, and the answer becomes that of a program
        // not running.
        if (svar.type() == QDBusMessage::ReplyMessage && !svar.arguments().isEmpty()) {
            // The map arrives still packed as a QDBusArgument, which qdbus_cast unpacks.
            const QVariantMap e = qdbus_cast<QVariantMap>(svar.arguments().first());
            s.igang = true;
            s.lage = e.value(QStringLiteral("Mode")).toString();
            s.pausTill = e.value(QStringLiteral("PausedUntil")).toLongLong();
            s.sekunder = e.value(QStringLiteral("SecondsToExercise")).toInt();
            s.vantar = e.value(QStringLiteral("Waiting")).toString();
            s.rastOppen = e.value(QStringLiteral("BreakOpen")).toBool();
        }
    }
    // Printed on stdout in both cases, so a panel module gets a JSON object even when the exit
    // code is 1.
    skriv(stdout, k.json ? statusJson(s) : statusrad(s, QDateTime::currentDateTime()));
    return s.igang ? 0 : 1;
}

} // namespace

int kor(const Kommando& k, const QDBusConnection& buss) {
    if (!k.fel.isEmpty()) {
        skriv(stderr, QStringLiteral("rastino: %1\nFörsök med \"rastino --help\".").arg(k.fel));
        return 2;
    }
    QString metod;
    QVariantList argument;
    // The first verbs return from inside the switch and so need no check of the bus first; the
    // others only choose the method and its arguments, for the shared call below.
    switch (k.verb) {
    case Verb::Starta:
        return 0;
    case Verb::Hjalp:
        std::fputs(hjalptext().toLocal8Bit().constData(), stdout);
        return 0;
    case Verb::Version:
        skriv(stdout, QStringLiteral("rastino ") + QLatin1String(RASTINO_VERSION));
        return 0;
    case Verb::Status:
        return status(k, buss);
    case Verb::Pausa:
        metod = QStringLiteral("Pause");
        // Stays a uint, since the D-Bus type follows the C++ type and has to match the slot's
        // parameter.
        argument << k.sekunder;
        break;
    case Verb::Fortsatt:
        metod = QStringLiteral("Resume");
        break;
    case Verb::SkjutUpp:
        metod = QStringLiteral("Postpone");
        argument << k.sekunder;
        break;
    case Verb::OvaNu:
        metod = QStringLiteral("ExerciseNow");
        break;
    case Verb::MikropausNu:
        metod = QStringLiteral("MicroPauseNow");
        break;
    case Verb::Installningar:
        metod = QStringLiteral("OpenSettings");
        break;
    case Verb::Lage:
        metod = QStringLiteral("SetMode");
        argument << k.lage;
        break;
    case Verb::Avsluta:
        metod = QStringLiteral("Quit");
        break;
    }
    // Asked before sending, as a bus may start a service to answer a call to a name without an
    // owner, while these verbs are for a program already running.
    if (!igang(buss)) {
        skriv(stderr, QStringLiteral("Rastino är inte igång."));
        return 1;
    }
    QDBusMessage fraga = anrop(QLatin1String(fjarr::kGranssnitt), metod);
    fraga.setArguments(argument);
    // Answered in a loop of events, so that a caller on the program's own thread (a test) is answered.
    const QDBusMessage svar = buss.call(fraga, QDBus::BlockWithGui, kVantanMs);
    // The methods return nothing, so the type of the reply is the whole answer; a refusal arrives
    // as an error with its own text.
    return svar.type() == QDBusMessage::ErrorMessage ? felsvar(svar) : 0;
}

} // namespace kommandorad
