/*
 * Tests a tray icon as a D-Bus host meets it: the menu tree exported from a QMenu, and the status
 * item with its pictures, tooltip and change signals. The menu tests share a fixture that hands a
 * QMenu to the exporter and reads it back as Menynod trees; such a reading also sets what later
 * property changes are measured against. Layout signals and clicks come out of the event loop, so
 * those tests run processEvents before they count. The status tests work mostly on plain Postlage
 * values: nyttLage derives the next one from the last, and postsignaler turns the difference into
 * a bit mask.
 */
#include "platform/systemfalt/menyexport.h"
#include "platform/systemfalt/statuspost.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using systemfalt::menyetikett;

// "&&_&x" shows the rules side by side: "&&" gives "&", "_" is doubled to "__", and "&x" gives
// "_x", together "&___x". An "&" at the very end has no letter to mark and is dropped.
TEST(Menyexport, AccessKeysBecomeUnderscoresAndLiteralOnesAreKept) {
    const struct {
        const char* text;
        const char* etikett;
    } fall[] = {
        {"&Aktiverad", "_Aktiverad"},
        {"A&vstängd", "A_vstängd"},
        {"Avsl&uta", "Avsl_uta"},
        {"Mikropaus Nu", "Mikropaus Nu"},
        {"fil_namn", "fil__namn"},
        {"Fisk && potatis", "Fisk & potatis"},
        {"&&_&x", "&___x"},
        {"slut&", "slut"},
        {"", ""},
    };
    for (const auto& f : fall)
        EXPECT_EQ(menyetikett(QString::fromUtf8(f.text)), QString::fromUtf8(f.etikett)) << f.text;
}

// The menu as a host reads it: the countdown line, the actions with their ids and properties,
// a submenu's children below it, the tray menu's own countdown line left out.
class MenyLayout : public ::testing::Test {
protected:
    MenyLayout() {
        ett = meny.addAction(QStringLiteral("&Ett"));
        QPixmap bild(12, 12);
        bild.fill(Qt::red);
        ett->setIcon(QIcon(bild));
        meny.addSeparator();
        auto* egen = meny.addAction(QStringLiteral("Nästa övning om: 00:10:00"));
        egen->setProperty("nedrakning", true);
        dold = meny.addAction(QStringLiteral("Dold"));
        dold->setVisible(false);
        under = meny.addMenu(QStringLiteral("&Pausa"));
        // A QActionGroup is exclusive by default, and its checkable actions are expected in the
        // layout as "radio" entries.
        auto* grupp = new QActionGroup(under);
        for (const char* t : {"&Timme", "&Dag"}) {
            QAction* a = under->addAction(QString::fromUtf8(t));
            a->setCheckable(true);
            grupp->addAction(a);
        }
        // Checking the second action leaves the first unchecked, so one submenu shows both toggle
        // states.
        under->actions().at(1)->setChecked(true);
        export_.sattMeny(&meny);
        export_.sattNedrakning(QStringLiteral("Nästa övning om: 00:44:12"));
    }

    // Depth -1 reads the whole tree below the parent, 0 the node alone. Calling this is not
    // neutral: until a node has been read, its property changes are not signalled.
    Menynod las(int foralder = 0, int djup = -1) {
        Menynod n;
        export_.layout(foralder, djup, {}, n);
        return n;
    }
    // Children lie in the node as QVariants, and value() gives a default node when the type does
    // not match. The index must exist, which is why sizes are asserted first where the tree is
    // examined.
    static Menynod barn(const Menynod& n, int i) { return n.barn.at(i).value<Menynod>(); }
    static QString etikett(const Menynod& n) {
        return n.egenskaper.value(QStringLiteral("label")).toString();
    }

    // Declared before export_ so that it is destroyed after it; the exporter holds a pointer to
    // this menu.
    QMenu meny;
    QMenu* under = nullptr;
    QAction* ett = nullptr;
    QAction* dold = nullptr;
    Menyexport export_;
};

TEST_F(MenyLayout, TheCountdownComesFirstThenTheActionsWithTheirSubmenu) {
    const Menynod rot = las();
    EXPECT_EQ(rot.id, 0);
    // The menu has five actions. The one marked "nedrakning" is left out and the exporter's own
    // line is put first, so 5 - 1 + 1 = 5; the hidden action still counts and is sent with
    // "visible" false.
    ASSERT_EQ(rot.barn.size(), 5);

    const Menynod forsta = barn(rot, 0);
    EXPECT_EQ(etikett(forsta), QStringLiteral("Nästa övning om: 00:44:12"));
    EXPECT_FALSE(forsta.egenskaper.value(QStringLiteral("enabled")).toBool());

    const Menynod e = barn(rot, 1);
    EXPECT_EQ(etikett(e), QStringLiteral("_Ett"));
    EXPECT_TRUE(e.egenskaper.value(QStringLiteral("enabled")).toBool());
    // The icon travels as PNG bytes, so it is decoded again, and one pixel inside it shows that
    // the colour survived.
    const QImage png = QImage::fromData(e.egenskaper.value(QStringLiteral("icon-data")).toByteArray(), "PNG");
    EXPECT_EQ(png.size(), QSize(12, 12));
    EXPECT_EQ(png.pixel(5, 5), qRgb(255, 0, 0));

    EXPECT_EQ(barn(rot, 2).egenskaper.value(QStringLiteral("type")).toString(), QStringLiteral("separator"));
    EXPECT_EQ(etikett(barn(rot, 3)), QStringLiteral("Dold"));
    EXPECT_FALSE(barn(rot, 3).egenskaper.value(QStringLiteral("visible")).toBool());

    const Menynod p = barn(rot, 4);
    EXPECT_EQ(etikett(p), QStringLiteral("_Pausa"));
    EXPECT_EQ(p.egenskaper.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
    ASSERT_EQ(p.barn.size(), 2);
    EXPECT_EQ(etikett(barn(p, 0)), QStringLiteral("_Timme"));
    EXPECT_EQ(barn(p, 0).egenskaper.value(QStringLiteral("toggle-type")).toString(), QStringLiteral("radio"));
    EXPECT_EQ(barn(p, 0).egenskaper.value(QStringLiteral("toggle-state")).toInt(), 0);
    EXPECT_EQ(barn(p, 1).egenskaper.value(QStringLiteral("toggle-state")).toInt(), 1);

    // The submenu alone, by its id, and without children at depth 0.
    EXPECT_EQ(las(p.id).barn.size(), 2);
    EXPECT_TRUE(las(0, 0).barn.isEmpty());
    // Ids stay the same from one reading to the next.
    EXPECT_EQ(barn(las(), 4).id, p.id);
}

TEST_F(MenyLayout, OnlyRealChangesOfWhatAHostHasSeenAreSignalled) {
    QSignalSpy andrade(&export_, &Menyexport::egenskaperAndrade);
    QSignalSpy layout(&export_, &Menyexport::layoutAndrad);
    // Building the menu in the fixture can leave a layout signal waiting in the loop. It is let
    // out and cleared here, or the later count of one would be off.
    QCoreApplication::processEvents();
    layout.clear();

    // Not yet read by any host: nothing to tell.
    ett->setEnabled(false);
    EXPECT_EQ(andrade.size(), 0);

    // This reading stores "enabled" as false, so turning it back on below is one real difference.
    las();
    ett->setEnabled(true);
    ASSERT_EQ(andrade.size(), 1);
    const auto lista = andrade.at(0).at(0).value<QList<Postegenskaper>>();
    ASSERT_EQ(lista.size(), 1);
    // The signal carries the changed property alone, not the node's full set.
    EXPECT_EQ(lista.at(0).egenskaper, (QVariantMap{{QStringLiteral("enabled"), true}}));

    // The same value again, and a change that leaves the properties as they were: nothing.
    ett->setEnabled(true);
    // A new tooltip makes QAction emit changed() although no exported property differs, so the
    // exporter has to compare values and not just pass the signal on.
    ett->setToolTip(QStringLiteral("tips"));
    EXPECT_EQ(andrade.size(), 1);

    // The countdown line changes with the text it is given.
    export_.sattNedrakning(QStringLiteral("Nästa övning om: 00:44:08"));
    export_.sattNedrakning(QStringLiteral("Nästa övning om: 00:44:08"));
    ASSERT_EQ(andrade.size(), 2);
    // Two calls with the same text gave one signal. Id 1 is the countdown line, as 0 is the root.
    EXPECT_EQ(andrade.at(1).at(0).value<QList<Postegenskaper>>().at(0).id, 1);

    // Actions added in a run: one layout signal once the loop runs.
    under->addAction(QStringLiteral("Ny"));
    under->addAction(QStringLiteral("Nyare"));
    EXPECT_EQ(layout.size(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(layout.size(), 1);
    EXPECT_EQ(layout.at(0).at(0).toUInt(), export_.revision());
    // The submenu began with two actions and got two more, and its id still finds it after the
    // layout change.
    EXPECT_EQ(las(barn(las(), 4).id).barn.size(), 4);
}

TEST_F(MenyLayout, AClickTriggersTheActionAfterTheReplyAndOnlyWhenEnabled) {
    QSignalSpy utlost(ett, &QAction::triggered);
    const int id = barn(las(), 1).id;
    EXPECT_TRUE(export_.handelse(id, QStringLiteral("clicked")));
    // The click is accepted but the action waits for the event loop; a handler run inside the call
    // would hold up the reply until it returned.
    EXPECT_EQ(utlost.size(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(utlost.size(), 1);

    ett->setEnabled(false);
    export_.handelse(id, QStringLiteral("clicked"));
    QCoreApplication::processEvents();
    EXPECT_EQ(utlost.size(), 1);
    EXPECT_FALSE(export_.handelse(9999, QStringLiteral("clicked")));
}

TEST_F(MenyLayout, OpeningTheMenuRefreshesTheCountdownFirst) {
    int fragor = 0;
    export_.sattForeVisning([&] {
        // Runs inside visas(0), before it decides its answer. The first call replaces the
        // fixture's text and gives true; the second asks again, gets the same text and gives
        // false, which leaves fragor at 2.
        ++fragor;
        export_.sattNedrakning(QStringLiteral("Övningen väntar tills helskärmen stängs"));
    });
    EXPECT_TRUE(export_.visas(0));
    EXPECT_EQ(fragor, 1);
    EXPECT_EQ(etikett(barn(las(), 0)), QStringLiteral("Övningen väntar tills helskärmen stängs"));
    // Unchanged: the host need not read it again. A submenu asks nothing.
    EXPECT_FALSE(export_.visas(0));
    EXPECT_FALSE(export_.visas(barn(las(), 4).id));
    EXPECT_EQ(fragor, 2);
}

// The signatures hosts expect; a wrong one and a host shows nothing.
TEST(Menyexport, StructuresHaveTheSignaturesOfTheProtocols) {
    // Must come before the streaming: the child is a Menynod inside a QVariant, and QtDBus can
    // marshal only registered types there.
    systemfalt::registreraTyper();
    Menynod nod{
        0, {{QStringLiteral("label"), QStringLiteral("x")}}, {QVariant::fromValue(Menynod{1, {}, {}})}};
    QDBusArgument a;
    a << nod;
    // Id, property map, then the children as a list of variants; a struct cannot contain itself in
    // a D-Bus signature, so nested nodes go in as variants.
    EXPECT_EQ(a.currentSignature(), QStringLiteral("(ia{sv}av)"));
    QDBusArgument b;
    b << Verktygstips{};
    EXPECT_EQ(b.currentSignature(), QStringLiteral("(sa(iiay)ss)"));
}

TEST(Statuspost, PixelsAreArgbInNetworkByteOrder) {
    QImage bild(2, 1, QImage::Format_ARGB32);
    bild.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0xff));
    bild.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // The 2 by 1 image is placed in a square of side 2, hence 2 * 2 * 4 = 16 bytes.
    const Ikonbild b = systemfalt::ikonbild(bild, 2);
    EXPECT_EQ(b.bredd, 2);
    EXPECT_EQ(b.hojd, 2);
    ASSERT_EQ(b.data.size(), 16);
    // Alpha comes first whatever the machine; on a little-endian one the same pixel lies in memory
    // as 33 22 11 ff.
    EXPECT_EQ(b.data.left(4), QByteArray("\xff\x11\x22\x33", 4));
    EXPECT_EQ(b.data.mid(4, 4), QByteArray(4, '\0'));
}

TEST(Statuspost, AnIconComesAtEverySizeHostsDrawAndANullIconAtNone) {
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    const Ikonbilder bilder = systemfalt::ikonbilder(QIcon(p));
    // QIcon does not enlarge a pixmap by itself, so sizes above 16 have to be filled out to the
    // full s * s * 4 bytes.
    ASSERT_EQ(bilder.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const int s = systemfalt::kIkonstorlekar[i];
        EXPECT_EQ(bilder.at(i).bredd, s);
        EXPECT_EQ(bilder.at(i).hojd, s);
        EXPECT_EQ(bilder.at(i).data.size(), s * s * 4);
    }
    EXPECT_TRUE(systemfalt::ikonbilder(QIcon()).isEmpty());
}

TEST(Statuspost, OnlyWhatReallyChangedIsSignalled) {
    using namespace systemfalt;
    Postlage fore;
    fore.ikon = {Ikonbild{1, 1, QByteArray(4, 'a')}};
    fore.tips = {QString(), {}, QStringLiteral("Rastino"), QStringLiteral("Nästa övning om: 00:10:00")};
    const struct {
        const char* vad;
        std::function<void(Postlage&)> andra;
        unsigned signaler;
    } fall[] = {
        {"nothing", [](Postlage&) {}, 0},
        {"the same picture anew",
         [](Postlage& l) {
             // A new object with equal bytes: pictures are compared by content, not by identity.
             l.ikon = {Ikonbild{1, 1, QByteArray(4, 'a')}};
         },
         0},
        {"another picture",
         [](Postlage& l) {
             l.ikon = {Ikonbild{1, 1, QByteArray(4, 'b')}};
         },
         NyIkon},
        {"the attention picture", [](Postlage& l) { l.uppmarksamhet = l.ikon; }, NyUppmarksamhetsikon},
        {"the tooltip", [](Postlage& l) { l.tips.text = QStringLiteral("Nästa övning om: 00:09:56"); },
         NyttTips},
        {"the description", [](Postlage& l) { l.beskrivning = QStringLiteral("Rastino"); }, NyttTips},
        {"the status", [](Postlage& l) { l.status = QStringLiteral("NeedsAttention"); }, NyStatus},
        {"the title", [](Postlage& l) { l.titel = QStringLiteral("x"); }, NyTitel},
    };
    for (const auto& f : fall) {
        // A fresh copy for each case keeps the changes from adding up, and comparing the whole
        // mask also catches a signal too many.
        Postlage efter = fore;
        f.andra(efter);
        EXPECT_EQ(postsignaler(fore, efter), f.signaler) << f.vad;
    }

    Statuspost post(QDBusObjectPath(QStringLiteral("/MenuBar")));
    QSignalSpy ikon(&post, &Statuspost::nyIkon);
    QSignalSpy tips(&post, &Statuspost::nyttTips);
    post.satt(fore);
    post.satt(fore);
    // The first satt differs from the empty state the item starts with; the second brings nothing
    // new and stays silent.
    EXPECT_EQ(ikon.size(), 1);
    EXPECT_EQ(tips.size(), 1);
}

TEST(Statuspost, BlinkingIsOneStatusChangeAndNoNewPictureEverySecond) {
    using namespace systemfalt;
    const Ikonbilder manuell = {Ikonbild{1, 1, QByteArray(4, 'm')}};
    const Ikonbilder rod = {Ikonbild{1, 1, QByteArray(4, 'r')}};
    const QString tips = QStringLiteral("Nästa övning om: 00:00:00");
    // The state before blinking: Manuell as the ordinary picture and no attention picture yet, so
    // the first step below has both that picture and the status to announce.
    Postlage l = nyttLage({}, {manuell, {}, false, false, tips});

    // Blinking starts, then the icon goes red, Manuell, red, as the blink timer sets it.
    const struct {
        Ikonbilder ikon;
        bool blinkar;
        unsigned signaler;
    } steg[] = {
        {manuell, true, NyUppmarksamhetsikon | NyStatus},
        {rod, true, 0},
        {manuell, true, 0},
        {rod, true, 0},
        {manuell, false, NyStatus},
    };
    int i = 0;
    for (const auto& s : steg) {
        // The fourth value says that the picture now shown is the red one. The ordinary picture
        // then stays as it was in l, so red and Manuell can alternate with a mask of 0 while the
        // host keeps the red one as attention picture.
        const Postlage nytt = nyttLage(l, {s.ikon, rod, s.blinkar, s.ikon == rod, tips});
        EXPECT_EQ(postsignaler(l, nytt), s.signaler) << "step " << i++;
        EXPECT_EQ(nytt.ikon, manuell);
        EXPECT_EQ(nytt.status, s.blinkar ? QStringLiteral("NeedsAttention") : QStringLiteral("Active"));
        // Carried on because nyttLage takes the kept picture from the previous state; starting
        // from an empty one, the red steps would have no Manuell to keep.
        l = nytt;
    }
}

TEST(Statuspost, TheTooltipIsTheNameWithTheCountdownBelowIt) {
    using namespace systemfalt;
    const Postlage nedrakning =
        nyttLage({}, {{}, {}, false, false, QStringLiteral("Nästa övning om: 00:44:12")});
    EXPECT_EQ(nedrakning.tips.rubrik, QStringLiteral("Rastino"));
    EXPECT_EQ(nedrakning.tips.text, QStringLiteral("Nästa övning om: 00:44:12"));
    EXPECT_EQ(nedrakning.beskrivning, QStringLiteral("Nästa övning om: 00:44:12"));
    // When the text is just the name, it becomes the heading and is not repeated below. The
    // attention description is filled in even though nothing blinks.
    const Postlage namnet = nyttLage({}, {{}, {}, false, false, QStringLiteral("Rastino")});
    EXPECT_EQ(namnet.tips.rubrik, QStringLiteral("Rastino"));
    EXPECT_TRUE(namnet.tips.text.isEmpty());
    EXPECT_FALSE(namnet.uppmarksamhetsbeskrivning.isEmpty());
}

} // namespace
