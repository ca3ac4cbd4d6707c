/*
 * Exercises program start and program end against faked services. A test writes stored settings,
 * runs the start, and then reads the mode flags, icon index, timers, opened windows, messages and
 * the settings file. A script stored under a window's name runs when that window is opened, which
 * lets a test look at the state, or act, in the middle of the start. Settings have to be stored
 * before the start, since the start loads them and may write them back. The later tests cover
 * closing, ending from inside a window, the session's end and a restart during a pause.
 */
#include "tests/support/programmiljo.h"

#include "app/avslutssignaler.h"
#include "platform/avslut.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace {

// Compared in full with the message shown, so the two carriage returns count as well as the words.
const QString kFraga = QStringLiteral("Då Ni senast använde Rastino var programmet inaktiverat. \r\r"
                                      "Vill du aktivera Rastino igen?");

class Uppstart : public Programmiljo {};

TEST_F(Uppstart, FirstRunShowsTheWizardBetweenAvstangdAndAktiveradAndAsksNothing) {
    // Stored mode 2 would otherwise raise the avstangd question; with wizard at 0 the wizard opens
    // instead and no message may appear.
    lagra({{"wizard", "0"}, {"Mode", "2"}});
    bool avstangdUnderWizard = false;
    f.fonster.skript[QStringLiteral("Uppstartwizard")] = [&] {
        // Sampled while the wizard is open: switched off, with both timers standing still. The
        // same flag must be false once the start is over.
        avstangdUnderWizard = lageavstangd && !schema->MainTimer->pa() && !schema->MikroCheckTimer->pa();
        // Marks the wizard as done in the live settings before the start goes on from the wizard
        // window.
        Parametrar.wizard = true;
    };
    starta();
    EXPECT_EQ(f.fonster.oppnade, QStringList{QStringLiteral("Uppstartwizard")});
    EXPECT_TRUE(avstangdUnderWizard);
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_FALSE(lageavstangd);
    EXPECT_FALSE(lagemanuell);
    EXPECT_EQ(mf->ikonindex, 0);
    EXPECT_TRUE(schema->MainTimer->pa());
    EXPECT_TRUE(schema->MikroCheckTimer->pa());
    // The stored value has gone from 2 to 0, so the new mode was saved and not just set in memory.
    EXPECT_EQ(lagrat(QStringLiteral("Mode")), QStringLiteral("0"));
    EXPECT_TRUE(uppstartklar);
}

TEST_F(Uppstart, StartUpOrderAndTheHookContract) {
    lagra({{"showsplash", "1"}});
    QStringList ordning;
    f.fonster.skript[QStringLiteral("Splash")] = [&] {
        // The splash serves as the point of observation: icon already shown and hook log still
        // empty gives the order icon, splash, hooks.
        ordning.append(QStringLiteral("splash, icon %1").arg(f.notisikon.synlig ? "shown" : "hidden"));
        ordning.append(f.aktivitet.logg.isEmpty() ? QStringLiteral("hooks not started")
                                                  : QStringLiteral("hooks"));
    };
    starta();
    EXPECT_EQ(ordning, (QStringList{"splash, icon shown", "hooks not started"}));
    // The whole log is compared, so the mouse hook comes before the keyboard hook and neither is
    // started twice. Their numbers follow directly on the icon's message number, 1024.
    EXPECT_EQ(f.aktivitet.logg, (QStringList{"MouseHook_Start 1025", "KeyboardHook_Start 1026"}));
    EXPECT_EQ(f.notisikon.logg.first(), QStringLiteral("laggTill"));
    EXPECT_EQ(mf->ikondata.storlek, 88u);
    EXPECT_EQ(mf->ikondata.id, 1u);
    EXPECT_EQ(mf->ikondata.flaggor, 7u);
    EXPECT_EQ(mf->ikondata.meddelande, 1024u);
    // 45 minutes in milliseconds, 2 700 000.
    EXPECT_EQ(schema->MainTimer->intervall(), 45 * 60'000);
    EXPECT_EQ(antalmikrotexter, 14);

    // Called directly instead of releasing the window, because the icon data is read afterwards
    // and must still exist.
    mf->FormDestroy();
    EXPECT_EQ(mf->ikondata.flaggor, 0u);
    EXPECT_FALSE(f.notisikon.synlig);
    // Skips the two start entries, which leaves just what the teardown logged.
    EXPECT_EQ(f.aktivitet.logg.mid(2), (QStringList{"MouseHook_Stop", "KeyboardHook_Stop"}));
}

TEST_F(Uppstart, StoredAvstangdAsksAfterTheIconAndHooksAreInPlace) {
    // One row for each answer: Yes ends in the active mode with icon 0, No keeps avstangd with
    // icon 1.
    struct Fall {
        Svar svar;
        bool avstangd;
        int ikon;
    } const fall[] = {{Svar::Ja, false, 0}, {Svar::Nej, true, 1}};
    for (const Fall& c : fall) {
        lagra({{"Mode", "2"}});
        // Releasing the previous round's window logs its hook stops, so this has to come before
        // the log is emptied. Otherwise the count of two entries taken during the question would
        // be wrong in the second round.
        mf.reset();
        f.meddelanden.visade.clear();
        f.aktivitet.logg.clear();
        f.meddelanden.sattNastaSvar(c.svar);
        bool iOrdning = false;
        // Runs while the question is being shown. The two log entries are the hook starts, and
        // avstangd is already in force before the user has answered.
        f.meddelanden.vidVisning = [&](const Ruta&) {
            iOrdning = f.notisikon.synlig && f.aktivitet.logg.size() == 2 && uppstartklar && lageavstangd;
        };
        starta();
        ASSERT_EQ(f.meddelanden.visade.size(), 1);
        const Ruta& r = f.meddelanden.visade.first();
        EXPECT_EQ(r.rubrik, QStringLiteral("Fråga!"));
        EXPECT_EQ(r.text, kFraga);
        EXPECT_EQ(r.ikon, Ikon::Fraga);
        EXPECT_EQ(r.knappar, Knappar::JaNej);
        EXPECT_TRUE(r.systemmodal);
        EXPECT_TRUE(iOrdning);
        EXPECT_EQ(lageavstangd, c.avstangd);
        EXPECT_EQ(mf->ikonindex, c.ikon);
        EXPECT_EQ(schema->MainTimer->pa(), !c.avstangd);
        // No leaves the stored 2 in place, so the next start has the same reason to ask again.
        EXPECT_EQ(lagrat(QStringLiteral("Mode")), c.avstangd ? QStringLiteral("2") : QStringLiteral("0"));
    }
}

TEST_F(Uppstart, StoredModeOutsideTheRangeRunsNoModeOperation) {
    lagra({{"Mode", "7"}});
    starta();
    // No mode operation has run, so the index is still -1 and the icon shown is the window's own.
    // Equal cache keys mean that both icons have the same contents.
    EXPECT_EQ(mf->ikonindex, -1);
    EXPECT_EQ(f.notisikon.ikon.cacheKey(), mf->windowIcon().cacheKey());
    EXPECT_TRUE(schema->MainTimer->pa());
    EXPECT_TRUE(schema->MikroCheckTimer->pa());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    // The odd value outlives the start; it is the explicit save below that replaces 7 with 0.
    EXPECT_EQ(lagrat(QStringLiteral("Mode")), QStringLiteral("7"));
    SparaInstallningar();
    EXPECT_EQ(lagrat(QStringLiteral("Mode")), QStringLiteral("0"));
}

TEST_F(Uppstart, StoredManuellRestoresManuell) {
    lagra({{"Mode", "1"}});
    starta();
    EXPECT_TRUE(lagemanuell);
    EXPECT_EQ(mf->ikonindex, 3);
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
}

TEST_F(Uppstart, SettingsThatCannotBeReadEndTheProgramWithOneLineAndSaveNothing) {
    // A folder where the file should be: no user, root included, can read it.
    QFile::remove(miljo.installningsfil());
    ASSERT_TRUE(QDir().mkpath(miljo.installningsfil()));
    // Standard error is captured around the start alone, so the single line counted below comes
    // from the start.
    testing::internal::CaptureStderr();
    starta();
    const QString fel = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(avslut::begart());
    EXPECT_NE(avslut::slutkod(), 0) << "a failure reported as success";
    EXPECT_TRUE(f.fonster.oppnade.isEmpty());
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_FALSE(uppstartklar);
    // Still a folder: the failure has not put a fresh settings file in its place.
    EXPECT_TRUE(QFileInfo(miljo.installningsfil()).isDir());
    EXPECT_EQ(fel.count(QLatin1Char('\n')), 1) << fel.toStdString();
    EXPECT_TRUE(fel.contains(miljo.installningsfil())) << fel.toStdString();
    EXPECT_TRUE(fel.contains(QStringLiteral("\"mikrointervall\""))) << fel.toStdString();
    // Releasing the window after a start that never finished must still leave no icon behind and
    // log the stop of the mouse hook.
    mf.reset();
    EXPECT_FALSE(f.notisikon.synlig);
    EXPECT_TRUE(f.aktivitet.logg.contains(QStringLiteral("MouseHook_Stop")));
}

TEST_F(Uppstart, HandTypedListsAndTypedValuesStartAsText) {
    lagra();
    QFile fil(miljo.installningsfil());
    ASSERT_TRUE(fil.open(QIODevice::Append));
    // Two comma lists and a typed value, which an ini reader such as QSettings may take for
    // something other than plain text.
    fil.write("modellnamn=Nicke, Lotta\nkeykontroll=1, 2\nsignal=@Variant(\\0\\0\\0\\x1)\n");
    fil.close();
    starta();
    EXPECT_FALSE(avslut::begart());
    EXPECT_TRUE(uppstartklar);
    EXPECT_EQ(Parametrar.modellnamn, QStringLiteral("Nicke, Lotta"));
    // Neither the list nor the typed value counts as a switch that is on, so both flags end up
    // false.
    EXPECT_FALSE(Parametrar.keykontroll);
    EXPECT_FALSE(Parametrar.signal);
    // The start-up's save writes the text back as the text it is.
    EXPECT_EQ(lagrat(QStringLiteral("modellnamn")), QStringLiteral("Nicke, Lotta"));
}

TEST_F(Uppstart, MissingCountFileGivesFourteenAndIsWritten) {
    lagra();
    // One text file exists, yet the count becomes 14: the default applies, not the number of files
    // found.
    miljo.skrivFil(QStringLiteral("Mikrotext/1.rtf"), "{\\rtf1 x}");
    starta();
    EXPECT_EQ(antalmikrotexter, 14);
    // Two bytes, low byte first: 0x0E 0x00 is 14. The explicit length keeps the zero byte, which
    // would otherwise end the literal.
    EXPECT_EQ(miljo.lasFil(QStringLiteral("Mikrotext/antal.rsd")), QByteArray("\x0E\x00", 2));
}

TEST_F(Uppstart, ACloseRequestHidesTheMainWindowAndTheProgramRunsOn) {
    lagra();
    starta();
    mf->show();
    // QWidget::close() returns false when the window refuses the close event, so the window is
    // hidden without being closed.
    EXPECT_FALSE(mf->close());
    EXPECT_FALSE(mf->isVisible());
    EXPECT_TRUE(f.notisikon.synlig);
    EXPECT_FALSE(avslut::begart());
}

TEST_F(Uppstart, AvslutaEndsTheProgramAndItsWindows) {
    lagra();
    katalog(3);
    Parametrar.antalpergang = 3;
    starta();
    // Set again because the start has loaded Parametrar from the stored settings.
    Parametrar.antalpergang = 3;
    // Ends the program from inside the first exercise. With three per pass, the list of opened
    // windows must still hold just one.
    f.fonster.skript[QStringLiteral("Ovningsfonster")] = [&] { mf->AvslutaClick(); };
    mf->OvanuClick();
    EXPECT_TRUE(avslut::begart());
    EXPECT_EQ(avslut::slutkod(), 0);
    EXPECT_EQ(f.fonster.oppnade, QStringList{QStringLiteral("Ovningsfonster")});
    mf.reset();
    EXPECT_FALSE(f.notisikon.synlig);
}

TEST_F(Uppstart, AvslutaDuringThePreWarningOpensNoExerciseAndKeepsTheNextOne) {
    lagra({{"varningsfonster", "1"}, {"timertyp", "0"}, {"Nuvarandeovning", "2"}});
    katalog(3);
    starta();
    // Read after the start, so that anything the start itself saves does not count as a change.
    const QByteArray fore = miljo.lasFil(miljo.installningsfil());
    f.fonster.skript[QStringLiteral("Blinkfonster")] = [&] { mf->AvslutaClick(); };
    // Takes the clock to the main timer's 45 minutes, where the warning opens ahead of the
    // exercise.
    f.tid.framatMin(45);
    EXPECT_TRUE(avslut::begart());
    EXPECT_EQ(f.fonster.oppnade, QStringList{QStringLiteral("Blinkfonster")});
    EXPECT_EQ(Parametrar.Nuvarandeovning, 2);
    EXPECT_EQ(miljo.lasFil(miljo.installningsfil()), fore);
}

} // namespace

namespace {

TEST(Avslutssignaler, TheSessionsEndIsAnEndRequestAndTheFilterGoesWithTheApplication) {
    // The end request is global state and this test has no fixture, so it clears the request
    // itself, both before and after.
    avslut::aterstall();
    fangaAvslutssignaler();
    // Owned by the application: freed with it, nothing left over at a clean exit.
    QObject* filter = QCoreApplication::instance()->findChild<QObject*>(QStringLiteral("Avslutsfilter"),
                                                                        Qt::FindDirectChildrenOnly);
    ASSERT_NE(filter, nullptr);
    QEvent slut(QEvent::Quit);
    // sendEvent delivers at once, so the request can be checked on the next line without an event
    // loop.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &slut);
    EXPECT_TRUE(avslut::begart());
    avslut::aterstall();
}

} // namespace

namespace {

TEST_F(Uppstart, ARestartDuringAPauseStaysPausedWithoutTheAvstangdQuestion) {
    // Mode 2 alone would raise the question; the stored pause takes precedence over it.
    lagra({{"Mode", "2"}, {"pausatill", "2026-12-14T08:30:00"}});
    starta();
    EXPECT_TRUE(f.meddelanden.visade.isEmpty());
    EXPECT_TRUE(schema->pausad());
    EXPECT_EQ(mf->ikonindex, 4);
    EXPECT_FALSE(schema->MainTimer->pa());
    // Once the pause is over, the question belongs to the next start again.
    f.tid.framatMin(30);
    // From icon 4, the pause, to icon 1, avstangd: the end of the pause falls back to the stored
    // mode.
    EXPECT_EQ(mf->ikonindex, 1);
    mf.reset();
    starta();
    // One message in all, so the end of the pause asked nothing and this question belongs to the
    // second start.
    EXPECT_EQ(f.meddelanden.visade.size(), 1);
}

} // namespace
