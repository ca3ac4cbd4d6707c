/*
 * The program's D-Bus interface is driven here as an outside client would drive it. The fixture
 * starts the program on a fake clock, exports it on one bus connection and calls it over a second
 * one, all in the same thread. Tests act through bus calls, menu items or command-line verbs, then
 * read the result back as properties, opened windows and collected change signals. Since replies,
 * signals and queued windows depend on the event loop, the helpers run it before they return.
 */
#include "app/fjarrstyrning.h"
#include "app/kommandorad.h"
#include "platform/avslut.h"
#include "tests/support/egen_buss.h"
#include "tests/support/programmiljo.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Built before main and shared by the tests here. A bus that failed to start shows as an empty
// address, which SetUp checks.
const EgenBuss buss;

// Gathers the PropertiesChanged signals of the interface.
class Lyssnare : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // The name and parameter types must match the SLOT text in SetUp, which is looked up at run
    // time and not by the compiler. The third argument, the names sent without values, is not
    // kept.
    void andrat(const QString& granssnitt, const QVariantMap& egenskaper, const QStringList&) {
        // PropertiesChanged is one signal shared by all interfaces of an object; its first
        // argument tells which one it concerns.
        if (granssnitt == QLatin1String(fjarr::kGranssnitt))
            signaler.append(egenskaper);
    }

public:
    QList<QVariantMap> signaler;
};

// Two error names keep two answers apart: kInteNu refuses a correct call that does not fit the
// present state, while kFelArgument says the argument itself is wrong.
const QString kInteNu = QString::fromLatin1(fjarr::kFelInteNu);
const QString kFelArgument = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

class Fjarr : public Programmiljo {
protected:
    void SetUp() override {
        ASSERT_FALSE(buss.adress.isEmpty()) << "dbus-daemon did not start";
        katalog(3);
        // Three exercises in a series give the tests something to count: three windows opened, and
        // BreakOpen going on and off three times.
        startaMed({{"timertyp", "0"}, {"muskontroll", "0"}, {"keykontroll", "0"}, {"antalpergang", "3"}});
        fjarrstyrning = std::make_unique<Fjarrstyrning>(*mf);
        program = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(buss.adress, "program"));
        ASSERT_TRUE(fjarrstyrning->exportera(*program));
        klient = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(buss.adress, "klient"));
        // Asserted because without a working subscription a test that expects no signals would
        // pass without having checked anything.
        ASSERT_TRUE(klient->connect(QLatin1String(fjarr::kTjanst), QLatin1String(fjarr::kObjekt),
                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("PropertiesChanged"), &lyssnare,
                                    SLOT(andrat(QString, QVariantMap, QStringList))));
    }
    void TearDown() override {
        // The exporter was handed the program connection, so it goes before it. Resetting the
        // pointers is also fine when SetUp stopped halfway, or when a test has already removed the
        // exporter.
        fjarrstyrning.reset();
        program.reset();
        klient.reset();
        // Qt keeps connections by name. Without this the next SetUp would get the old connection
        // back instead of a new one.
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("klient"));
    }

    // Errors come back as ordinary messages, so a refused call does not stop the test; the caller
    // looks at type() or errorName().
    QDBusMessage anropa(const QString& metod, const QVariantList& argument = {}) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(QLatin1String(fjarr::kTjanst), QLatin1String(fjarr::kObjekt),
                                           QLatin1String(fjarr::kGranssnitt), metod);
        m.setArguments(argument);
        // The called object lives in this thread, so a plain blocking call would keep it from
        // answering. BlockWithGui runs the event loop while it waits.
        const QDBusMessage svar = klient->call(m, QDBus::BlockWithGui);
        // What the reply left queued (a window to open) runs now.
        QCoreApplication::processEvents();
        return svar;
    }
    // Also called with the result dropped, just to flush: one sender's messages arrive in order,
    // so once this reply is here the earlier signals are too.
    QVariantMap egenskaper() {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QLatin1String(fjarr::kTjanst), QLatin1String(fjarr::kObjekt),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        m << QLatin1String(fjarr::kGranssnitt);
        const QDBusMessage svar = klient->call(m, QDBus::BlockWithGui);
        // The signals sent before the reply are delivered now.
        QCoreApplication::processEvents();
        // The map arrives as a packed QDBusArgument, which qdbus_cast unpacks.
        return svar.arguments().isEmpty() ? QVariantMap{} : qdbus_cast<QVariantMap>(svar.arguments().first());
    }
    QVariant egenskap(const char* namn) { return egenskaper().value(QLatin1String(namn)); }
    int oppnade(const char* namn) const {
        return static_cast<int>(f.fonster.oppnade.count(QLatin1String(namn)));
    }

    std::unique_ptr<Fjarrstyrning> fjarrstyrning;
    std::unique_ptr<QDBusConnection> program;
    std::unique_ptr<QDBusConnection> klient;
    Lyssnare lyssnare;
};

TEST_F(Fjarr, IntrospectionListsTheInterface) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        QLatin1String(fjarr::kTjanst), QLatin1String(fjarr::kObjekt),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QString xml = klient->call(m, QDBus::BlockWithGui).arguments().value(0).toString();
    // The match is on literal text, attribute order included. Argument names and types are part of
    // what clients rely on, so renaming a parameter breaks a row here.
    for (const char* del : {
             R"(<interface name="example.rastino.Rastino1">)",
             R"(<property name="Mode" type="s" access="read"/>)",
             R"(<property name="PausedUntil" type="x" access="read"/>)",
             R"(<property name="SecondsToExercise" type="i" access="read"/>)",
             R"(<property name="Waiting" type="s" access="read"/>)",
             R"(<property name="BreakOpen" type="b" access="read"/>)",
             R"(<method name="SetMode">)",
             R"(<arg name="lage" type="s" direction="in"/>)",
             R"(<method name="Pause">)",
             R"(<arg name="sekunder" type="u" direction="in"/>)",
             R"(<method name="Resume">)",
             R"(<method name="Postpone">)",
             R"(<method name="ExerciseNow">)",
             R"(<method name="MicroPauseNow">)",
             R"(<method name="OpenSettings">)",
             R"(<method name="Quit">)",
         })
        EXPECT_TRUE(xml.contains(QLatin1String(del))) << del << "\n" << xml.toStdString();
    EXPECT_FALSE(xml.contains(QLatin1String("provaAndring")));
}

TEST_F(Fjarr, MethodsDoWhatTheirMenuItemsDo) {
    EXPECT_EQ(egenskaper(), (QVariantMap{{"Mode", "aktiverad"},
                                         {"PausedUntil", qlonglong{0}},
                                         {"SecondsToExercise", 45 * 60},
                                         {"Waiting", ""},
                                         {"BreakOpen", false}}));
    // 2700 s less 100.5 s leaves 2599.5 s, which has to read as 2600; rounding down would give
    // 2599.
    f.tid.framatSek(100.5);
    EXPECT_EQ(egenskap("SecondsToExercise"), 45 * 60 - 100) << "whole seconds, rounded up";

    EXPECT_EQ(anropa("SetMode", {"manuell"}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(egenskap("Mode"), "manuell");
    EXPECT_EQ(mf->ikonindex, 3);

    // Taken from the fake clock before the call, and the clock stands still during it, so the end
    // can be compared exactly.
    const qint64 slut = f.tid.lokalNu().toSecsSinceEpoch() + 3600;
    // The u suffix matters: the method takes an unsigned number, and an int would be sent as
    // another D-Bus type.
    anropa("Pause", {3600u});
    EXPECT_EQ(egenskap("PausedUntil").toLongLong(), slut);
    // -1 means that no exercise is being counted down to, here because of the pause and further
    // down because the mode is avstangd.
    EXPECT_EQ(egenskap("SecondsToExercise"), -1);
    EXPECT_EQ(mf->ikonindex, 4);
    EXPECT_TRUE(mf->Fortsatt->isVisible());
    EXPECT_EQ(lagrat("Mode"), "1") << "the mode before the pause is kept";

    EXPECT_EQ(anropa("Resume").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(egenskap("PausedUntil"), qlonglong{0});
    EXPECT_EQ(mf->ikonindex, 3);
    EXPECT_EQ(egenskap("SecondsToExercise"), 45 * 60) << "a full interval after the pause";

    anropa("Postpone", {90u});
    // Postponing adds to what is left: 2700 s plus 90 s.
    EXPECT_EQ(egenskap("SecondsToExercise"), 45 * 60 + 90);

    anropa("ExerciseNow");
    // One call runs the whole series of three. anropa lets the queued work run before it returns,
    // so the windows can be counted at once.
    EXPECT_EQ(oppnade("Ovningsfonster"), 3);
    anropa("OpenSettings");
    EXPECT_EQ(oppnade("Installningar"), 1);
    anropa("MicroPauseNow");
    EXPECT_EQ(oppnade("Mikropaus"), 1);

    anropa("SetMode", {"avstangd"});
    EXPECT_EQ(egenskap("Mode"), "avstangd");
    EXPECT_EQ(egenskap("SecondsToExercise"), -1);
    EXPECT_EQ(mf->ikonindex, 1);

    EXPECT_FALSE(avslut::begart());
    // The caller must still get its reply although the call asks the program to end.
    EXPECT_EQ(anropa("Quit").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(avslut::begart());
}

TEST_F(Fjarr, RefusedWhereTheMenuRefusesAndBadArgumentsAreInvalid) {
    QList<QDBusMessage> iFonstret;
    QVariant oppen;
    f.fonster.skript["Ovningsfonster"] = [&] {
        // The script runs for each of the three windows. Without this guard the list would hold
        // nine replies instead of three.
        if (!iFonstret.isEmpty())
            return;
        oppen = egenskap("BreakOpen");
        for (const char* metod : {"ExerciseNow", "MicroPauseNow", "OpenSettings"})
            iFonstret.append(anropa(QLatin1String(metod)));
    };
    mf->Ovanu->trigger();
    EXPECT_EQ(oppen, true);
    ASSERT_EQ(iFonstret.size(), 3);
    for (const QDBusMessage& svar : iFonstret) {
        EXPECT_EQ(svar.errorName(), kInteNu);
        EXPECT_EQ(svar.errorMessage(),
                  QStringLiteral("Ett fönster från Rastino är öppet; försök igen när det har stängts."));
    }
    // The refused calls must not have left a window queued to open once the series was over.
    EXPECT_EQ(oppnade("Mikropaus") + oppnade("Installningar"), 0);
    EXPECT_EQ(egenskap("BreakOpen"), false);

    const QDBusMessage resume = anropa("Resume");
    EXPECT_EQ(resume.errorName(), kInteNu);
    EXPECT_EQ(resume.errorMessage(), QStringLiteral("Rastino är inte pausat."));

    // The numbers lie just outside the limits, zero and one above the longest. Mode names are
    // matched exactly, so a capital letter is enough for a refusal.
    struct Fall {
        const char* metod;
        QVariant argument;
    } const fall[] = {
        {"Pause", 0u},
        {"Pause", fjarr::kLangstaPaus + 1},
        {"Postpone", 0u},
        {"SetMode", "på"},
        {"Postpone", fjarr::kLangstaUppskjutning + 1},
        {"SetMode", "Aktiverad"},
    };
    for (const Fall& c : fall) {
        const QDBusMessage svar = anropa(QLatin1String(c.metod), {c.argument});
        EXPECT_EQ(svar.errorName(), kFelArgument) << c.metod << " " << c.argument.toString().toStdString();
        EXPECT_FALSE(svar.errorMessage().isEmpty());
    }
    // A refused call leaves everything as it was: mode, pause and the full interval.
    EXPECT_EQ(egenskap("Mode"), "aktiverad");
    EXPECT_EQ(egenskap("PausedUntil"), qlonglong{0});
    EXPECT_EQ(egenskap("SecondsToExercise"), 45 * 60);
}

TEST_F(Fjarr, PropertiesChangedOnRealChangesOnly) {
    // The countdown running on, with the check's ticks, announces nothing.
    f.tid.framatMin(2);
    egenskaper();
    EXPECT_EQ(lyssnare.signaler.size(), 0);

    mf->Avstangd->trigger();
    egenskaper();
    // Merged into one map because the test does not care whether the changes come in one signal or
    // several; a later value replaces an earlier one.
    QVariantMap alla;
    for (const QVariantMap& s : lyssnare.signaler)
        alla.insert(s);
    EXPECT_EQ(alla, (QVariantMap{{"Mode", "avstangd"}, {"SecondsToExercise", -1}}));

    lyssnare.signaler.clear();
    mf->Aktiverad->trigger();
    f.tid.framatMin(1);
    mf->SkjutUpp->trigger();
    egenskaper();
    ASSERT_FALSE(lyssnare.signaler.isEmpty());
    // 45 minutes less the one that passed is 44, and postponing adds 10. The mode did not change
    // with it, so the last signal carries the seconds alone.
    EXPECT_EQ(lyssnare.signaler.last(), (QVariantMap{{"SecondsToExercise", 54 * 60}}));

    lyssnare.signaler.clear();
    mf->Ovanu->trigger();
    egenskaper();
    QList<QVariant> oppen;
    for (const QVariantMap& s : lyssnare.signaler)
        if (s.contains(QStringLiteral("BreakOpen")))
            oppen.append(s.value(QStringLiteral("BreakOpen")));
    EXPECT_EQ(oppen, (QList<QVariant>{true, false, true, false, true, false})) << "each of the three windows";
}

TEST_F(Fjarr, VerbsCallTheProgramAndSayWhyNot) {
    // Parses and runs the verb as the command line would and gives its exit code: 0 when done, 1
    // when the program refuses or does not answer, 2 when the argument is wrong.
    const auto kor = [&](const QStringList& argument) {
        return kommandorad::kor(kommandorad::tolka(argument), *klient);
    };
    EXPECT_EQ(kor({"--lage", "manuell"}), 0);
    EXPECT_EQ(egenskap("Mode"), "manuell");
    EXPECT_EQ(kor({"--pausa", "2h"}), 0);
    EXPECT_EQ(egenskap("PausedUntil").toLongLong(), f.tid.lokalNu().toSecsSinceEpoch() + 7200);
    EXPECT_EQ(kor({"--fortsatt"}), 0);
    EXPECT_EQ(kor({"--fortsatt"}), 1) << "not paused";
    EXPECT_EQ(kor({"--status"}), 0);
    EXPECT_EQ(kor({"--pausa", "0"}), 2);

    // Takes the program's object off the bus, so that the verbs have nobody to call.
    fjarrstyrning.reset();
    EXPECT_EQ(kor({"--status", "--json"}), 1);
    EXPECT_EQ(kor({"--ova-nu"}), 1);
    EXPECT_EQ(oppnade("Ovningsfonster"), 0);
}

} // namespace

#include "test_fjarrstyrning.moc"
