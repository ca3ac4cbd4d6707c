/*
 * Drives the tray icon and its menu as a user would and reads back icon, tooltip, menu items and
 * opened windows. A test stores settings with lagra, starts the program with starta, then moves
 * the fake clock, sends tray events or calls menu handlers. Scripts in f.fonster.skript run while
 * the named window is open, which is how the state during a window can be seen. Tests that start
 * the program several times first drop the old one with mf.reset(), and clear f.fonster.oppnade
 * where openings are counted, because that record outlives the restart.
 */
#include "tests/support/programmiljo.h"

#include "fonsterkit/ikoner.h"

#include <functional>
#include <tuple>
#include <vector>

namespace {

class Systemfalt : public Programmiljo {
protected:
    // QIcon has no equality operator, so icons are matched by cacheKey, which copies of an icon
    // share. The result is the index in mf->Iconer, or -1 for an icon that does not come from that
    // list.
    int ikonAv(const QIcon& i) const {
        for (int n = 0; n < mf->Iconer.size(); ++n)
            if (mf->Iconer[n].cacheKey() == i.cacheKey())
                return n;
        return -1;
    }
    // Counts openings since the record was last cleared, so a second click gives 2 and not 1.
    int menyer() const { return static_cast<int>(f.fonster.oppnade.count(QStringLiteral("PopupMenu1"))); }
};

// Names and texts are gathered in the same pass and so match by position. A separator is written
// as "-" because its own text would be empty, like that of the countdown line outside a pause.
TEST_F(Systemfalt, MenuItemsInOrder) {
    lagra();
    starta();
    QStringList texter, namn;
    for (QAction* a : mf->PopupMenu1->actions()) {
        namn.append(a->objectName());
        texter.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
    }
    // The pause's line above the items and its submenu after "A&vstängd" are the program's own.
    EXPECT_EQ(namn,
              (QStringList{"Nedrakning", "Aktiverad", "Manuell", "Avstangd", "Pausa", "Ovanu", "MikropausNu1",
                           "N1", "Installningar", "Statistik", "Tips", "RastOnline", "N2", "Om", "Avsluta"}));
    EXPECT_EQ(texter, (QStringList{"", "&Aktiverad", "&Manuell", "A&vstängd", "&Pausa", "&Öva nu",
                                   "Mikropaus Nu", "-", "&Inställningar", "&Statistik", "&Tipsa En Vän",
                                   "Rastino &Online", "-", "&Om Rastino", "Avsl&uta"}));
    // Hidden actions are still part of actions(), so the lists above cannot tell whether an item
    // is shown.
    EXPECT_FALSE(mf->Nedrakning->isVisible());
    EXPECT_FALSE(mf->MikropausNu1->isVisible());
    // Named for a screen reader, which finds no title on either.
    EXPECT_EQ(mf->PopupMenu1->accessibleName(), QStringLiteral("Rastino"));
    EXPECT_EQ(mf->Pausameny->accessibleName(), QStringLiteral("Pausa"));
    // The null check must be an ASSERT: first() on the empty size list of a null icon is not
    // allowed.
    for (QAction* a : {mf->Aktiverad, mf->Manuell, mf->Avstangd, mf->Ovanu}) {
        ASSERT_FALSE(a->icon().isNull());
        EXPECT_EQ(a->icon().availableSizes().first(), QSize(12, 12));
    }
}

// The stored mode 7 sets no mode at the start, so the icon is not yet one from mf->Iconer. The
// three clicks then give three different indexes, so a click that did nothing would be noticed.
TEST_F(Systemfalt, IconPerMode) {
    lagra({{"Mode", "7"}});
    starta();
    EXPECT_EQ(ikonAv(f.notisikon.ikon), -1) << "the program's own icon until a mode operation";
    const std::vector<std::pair<std::function<void()>, int>> fall = {{[&] { mf->ManuellClick(); }, 3},
                                                                     {[&] { mf->AvstangdClick(); }, 1},
                                                                     {[&] { mf->AktiveradClick(); }, 0}};
    for (const auto& [lage, ikon] : fall) {
        lage();
        EXPECT_EQ(ikonAv(f.notisikon.ikon), ikon);
        EXPECT_EQ(mf->windowIcon().cacheKey(), mf->Iconer[ikon].cacheKey());
    }
}

// The text is worked out at the hover and not taken from an earlier one. After 1 000 + 61 500 ms,
// 43:57.5 of the 45 minutes remains and shows as 00:43:57.
TEST_F(Systemfalt, HoverShowsAFreshCountdown) {
    lagra();
    starta();
    f.tid.framatMs(1000);
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: 00:44:59"));
    f.tid.framatMs(61'500);
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: 00:43:57"));
    // qstrlen counts bytes and not letters, so a letter outside ASCII may take more than one of
    // the 63.
    EXPECT_LE(qstrlen(mf->ikondata.tips), 63u);

    // Avstängd and an open window leave the tooltip as it is.
    mf->AvstangdClick();
    f.notisikon.skicka(Ikonhandelse::Annan);
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Rastino"));
    mf->AktiveradClick();
    mf->MenyAv();
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Rastino"));
    mf->MenyPa();
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    // Full 45 minutes, although 62.5 seconds had gone before: AktiveradClick began a new interval,
    // and the clock has not moved since.
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: 00:45:00"));
}

TEST_F(Systemfalt, CountdownNeverGoesBelowZero) {
    // The time gone since the interval began (timer late, a stalled machine): 00:00:00 until the
    // exercise opens; with a stored 0 the countdown is that of the factory 45 minutes.
    struct Fall {
        const char* intervall;
        qint64 gatt;
        const char* tips;
    } const fall[] = {{"45", 44 * 60'000 + 59'000, "00:00:01"},
                      {"45", 45 * 60'000, "00:00:00"},
                      {"45", 50 * 60'000, "00:00:00"},
                      {"0", 11 * 60'000, "00:34:00"},
                      {"0", 46 * 60'000, "00:00:00"}};
    // With 45 stored, 44:59 gone leaves one second, while 45 and 50 minutes gone both show zero.
    // With 0 stored, 11 minutes gone leaves 34, counted from 45.
    for (const Fall& c : fall) {
        mf.reset();
        lagra({{"Intervall", c.intervall}});
        starta();
        // The timer is held back, as a busy machine would.
        schema->MainTimer->sattPa(false);
        // With both timers off nothing fires while the clock passes the due time, so the hover
        // still counts from the original start.
        schema->MikroCheckTimer->sattPa(false);
        f.tid.framatMs(c.gatt);
        f.notisikon.skicka(Ikonhandelse::Rorelse);
        EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: ") + QLatin1String(c.tips))
            << c.intervall << " " << c.gatt;
    }
}

TEST_F(Systemfalt, CountdownAcrossMidnightAndWithLongIntervals) {
    lagra({{"Intervall", "180"}, {"timertyp", "0"}});
    // Set before starta, so that the interval begins at 23:30 and ends at 02:30. At 00:10 the rest
    // is 2:20.
    f.tid.sattTid(23, 30);
    starta();
    f.tid.framatMin(40);
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: 02:20:00"));
}

// The first hover puts a countdown in the tooltip, so the return to the plain name at the click is
// a real change. Either button opens the menu; hovering and other events leave the count at 2.
TEST_F(Systemfalt, ClicksOpenTheMenuAndResetTheTooltip) {
    lagra();
    starta();
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    f.notisikon.skicka(Ikonhandelse::HogerNer);
    EXPECT_EQ(menyer(), 1);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Rastino"));
    f.notisikon.skicka(Ikonhandelse::VansterNer);
    EXPECT_EQ(menyer(), 2);
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    f.notisikon.skicka(Ikonhandelse::Annan);
    EXPECT_EQ(menyer(), 2);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Rastino"));
}

TEST_F(Systemfalt, DuringStartUpClicksOpenTheMenuOnlyWithoutSplash) {
    for (const char* splash : {"1", "0"}) {
        mf.reset();
        f.fonster.oppnade.clear();
        lagra({{"wizard", "0"}, {"showsplash", splash}});
        // The wizard opens while starta is still running, so its script can send a click in the
        // middle of the start. With the splash setting on, that click is dropped and not saved for
        // later: the count is still 0 when starta has returned.
        f.fonster.skript["Uppstartwizard"] = [&] { f.notisikon.skicka(Ikonhandelse::HogerNer); };
        starta();
        EXPECT_EQ(menyer(), QString(splash) == "1" ? 0 : 1) << splash;
    }
}

// In Manuell a due exercise opens Blinkfonster, and the icon then changes between 3 and 2 once a
// second. Three ticks give 3, 2, 3. The next blinking gives 2, 3, 2, as it goes on from where the
// last one stopped; a phase that began anew would give 3, 2, 3 again.
TEST_F(Systemfalt, BlinkingInManuellAlternatesAndKeepsItsPhase) {
    lagra({{"Mode", "1"}, {"timertyp", "0"}});
    starta();
    QList<int> sett;
    // An odd number of ticks, so that the second blinking shows whether the phase was kept.
    f.fonster.skript["Blinkfonster"] = [&] {
        for (int i = 0; i < 3; ++i) {
            f.tid.framatMs(1000);
            sett.append(ikonAv(f.notisikon.ikon));
        }
        // Ends this blinking and lets a new interval begin, so that the next 45 minutes lead to
        // the second one.
        mf->HoppaOver();
    };
    f.tid.framatMin(45);
    EXPECT_EQ(sett, (QList<int>{3, 2, 3}));
    EXPECT_EQ(ikonAv(f.notisikon.ikon), 3);
    sett.clear();
    f.fonster.skript["Blinkfonster"] = [&] {
        for (int i = 0; i < 3; ++i) {
            f.tid.framatMs(1000);
            sett.append(ikonAv(f.notisikon.ikon));
        }
        mf->HoppaOver();
    };
    f.tid.framatMin(45);
    EXPECT_EQ(sett, (QList<int>{2, 3, 2}));
}

// Goes through the menu actions themselves, so the link from each item to its window is tested
// too. The exact list also shows that no other window was opened.
TEST_F(Systemfalt, InformationWindowsFromTheMenu) {
    lagra();
    starta();
    mf->Tips->trigger();
    mf->RastOnline->trigger();
    mf->Om->trigger();
    EXPECT_EQ(f.fonster.oppnade, (QStringList{"Tipsa", "Online", "Om"}));
    EXPECT_TRUE(schema->MainTimer->pa());
}

// ---- The menu around the windows it opens ----

class Menyfonster : public Programmiljo {
protected:
    void SetUp() override { katalog(5); }
    // Milliseconds until the exercise timer fires. The cast is unchecked and relies on the fixture
    // having given the scheduler a FalskTimer, the type that has due().
    qint64 tillOvning() { return static_cast<FalskTimer&>(*schema->MainTimer).due() - f.tid.monotonMs(); }
};

// The items are checked inside the script, while the window is open, and again once the handler
// has returned. The micro-pause leaves the items enabled, and only the settings window stops the
// micro-pause check. The mode items and Avsluta stay usable throughout.
TEST_F(Menyfonster, MenuItemsAroundEachWindow) {
    startaMed();
    struct Fall {
        const char* fonster;
        std::function<void()> oppna;
        bool ovanu, ovriga, mikrocheck;
    };
    const std::vector<Fall> fall = {
        {"Tipsa", [&] { mf->TipsClick(); }, false, false, true},
        {"Online", [&] { mf->RastOnlineClick(); }, false, false, true},
        {"Om", [&] { mf->OmClick(); }, false, false, true},
        {"Statistik", [&] { mf->StatistikClick(); }, false, false, true},
        {"Mikropaus", [&] { mf->MikropausNu1Click(); }, true, true, true},
        {"Installningar", [&] { mf->InstallningarClick(); }, false, false, false},
    };
    for (const Fall& c : fall) {
        // Without this flag a window that never opened would pass, since the expectations in its
        // script would not have run.
        bool sett = false;
        // Captures sett and c by reference, so the script may run only within this round of the
        // loop.
        f.fonster.skript[c.fonster] = [&] {
            sett = true;
            EXPECT_EQ(mf->Ovanu->isEnabled(), c.ovanu) << c.fonster;
            for (QAction* a : {mf->Installningar, mf->Statistik, mf->Tips, mf->RastOnline, mf->Om})
                EXPECT_EQ(a->isEnabled(), c.ovriga) << c.fonster;
            for (QAction* a : {mf->Aktiverad, mf->Manuell, mf->Avstangd, mf->Avsluta})
                EXPECT_TRUE(a->isEnabled()) << c.fonster;
            EXPECT_EQ(schema->MikroCheckTimer->pa(), c.mikrocheck) << c.fonster;
        };
        c.oppna();
        EXPECT_TRUE(sett) << c.fonster;
        for (QAction* a : {mf->Ovanu, mf->Installningar, mf->Statistik, mf->Tips, mf->RastOnline, mf->Om})
            EXPECT_TRUE(a->isEnabled()) << c.fonster;
    }
}

TEST_F(Menyfonster, HiddenMicroPauseItemChangesNothing) {
    startaMed();
    // Moves the clock away from the start, so that stamps or a timer set anew by the micro-pause
    // would differ from the saved ones: 42 minutes to the exercise would become 45.
    f.tid.framatMin(3);
    const auto fore = std::make_tuple(schema->intensivstart, schema->ovningsstart, schema->MainTimer->pa(),
                                      schema->MikroCheckTimer->pa(), tillOvning());
    bool sett = false;
    f.fonster.skript["Mikropaus"] = [&] { sett = true; };
    mf->MikropausNu1Click();
    EXPECT_TRUE(sett);
    EXPECT_EQ(std::get<0>(fore), schema->intensivstart);
    EXPECT_EQ(std::get<1>(fore), schema->ovningsstart);
    EXPECT_TRUE(schema->MainTimer->pa());
    EXPECT_TRUE(schema->MikroCheckTimer->pa());
    EXPECT_EQ(std::get<4>(fore), tillOvning());
    EXPECT_TRUE(mf->Ovanu->isEnabled());
}

} // namespace

namespace {

// Follows a pause ended by hand, a postponed exercise and a pause that runs out by itself. The
// clock is set to 14:00 and stands still until the last step, so the end times can be written out.
TEST_F(Systemfalt, PausaSubmenuPausesWithItsIconTooltipAndLineAndFortsattEndsIt) {
    lagra();
    starta();
    QStringList texter;
    for (QAction* a : mf->Pausameny->actions())
        texter.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texter, (QStringList{"30 minuter", "1 timme", "2 timmar", "Resten av dagen", "-",
                                   "Skjut upp nästa övning 10 minuter", "Fortsätt nu"}));
    EXPECT_FALSE(mf->Fortsatt->isVisible());
    EXPECT_EQ(mf->Pausa->menu(), mf->Pausameny);

    f.tid.sattTid(14, 0);
    mf->Paus30->trigger();
    EXPECT_EQ(ikonAv(f.notisikon.ikon), 4);
    EXPECT_TRUE(mf->Nedrakning->isVisible());
    // The line is shown but disabled: it informs and cannot be chosen.
    EXPECT_FALSE(mf->Nedrakning->isEnabled());
    EXPECT_TRUE(mf->Nedrakning->property("nedrakning").toBool());
    EXPECT_EQ(mf->Nedrakning->text(), QStringLiteral("Pausad till 14:30"));
    EXPECT_TRUE(mf->Fortsatt->isVisible());
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Pausad till 14:30"));

    mf->Fortsatt->trigger();
    EXPECT_EQ(ikonAv(f.notisikon.ikon), 0);
    EXPECT_FALSE(mf->Nedrakning->isVisible());
    EXPECT_FALSE(mf->Fortsatt->isVisible());
    mf->SkjutUpp->trigger();
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    // Fortsatt left a full 45 minutes, and SkjutUpp added 10.
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Nästa övning om: 00:55:00"));

    // A pause from Avstängd shows its text too, and Avstängd comes back after it.
    mf->AvstangdClick();
    mf->Paus60->trigger();
    f.notisikon.skicka(Ikonhandelse::Rorelse);
    EXPECT_EQ(f.notisikon.tips, QStringLiteral("Pausad till 15:00"));
    // Reaches 15:00 exactly, where the pause ends without a click. Icon 1 is that of Avstängd, the
    // mode before the pause, and not the 0 of Aktiverad.
    f.tid.framatMin(60);
    EXPECT_EQ(ikonAv(f.notisikon.ikon), 1);
    EXPECT_FALSE(mf->Nedrakning->isVisible());
}

// Both variants are turned into QImage because it compares pixel by pixel, which QPixmap does not
// offer. A pause mark that vanished at a small size would make the two images equal.
TEST_F(Systemfalt, ThePauseIconIsDrawnAtEveryTraySize) {
    for (int storlek : {16, 22, 24, 32, 48, 64}) {
        const QImage paus = ikoner::rita(ikoner::Variant::Pausad, storlek).toImage();
        const QImage vanlig = ikoner::rita(ikoner::Variant::Vanlig, storlek).toImage();
        EXPECT_EQ(paus.size(), QSize(storlek, storlek));
        EXPECT_NE(paus, vanlig) << storlek;
    }
}

} // namespace
