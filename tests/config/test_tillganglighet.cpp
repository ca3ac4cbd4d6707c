/*
 * Checks what a screen reader and a keyboard user get from the program's windows. A recursive walk
 * of Qt's accessibility tree gathers faults from the settings dialog and a list of other windows,
 * and further tests pin exact names, descriptions, tab states and gauge values. One test runs the
 * settings dialog by keys alone, from the first Tab to the saved value. The rest cover the tab
 * bar's interface when several factories compete, open menus in the application's own interface,
 * and colour contrast. Exercise windows depend on the global Parametrar, which the tests set
 * before making one.
 */
#include "breaks/Mikropaus.h"
#include "breaks/Ovn1.h"
#include "config/uppner.h"
#include "config/wizard.h"
#include "fonsterkit/komponent.h"
#include "fonsterkit/tillganglighet.h"
#include "info/UOnline.h"
#include "info/om_rast.h"
#include "info/splashform.h"
#include "info/tips.h"
#include "platform/utseende.h"
#include "tests/config/test_configunit_miljo.h"
#include "tests/support/falsk_videospelare.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <algorithm>
#include <functional>

namespace {

// The result of one walk by granska. An empty brister means that no fault was found, while namn
// also lists the parts that passed.
struct Fynd {
    QStringList brister;
    QStringList namn; // what a screen reader reads, for the messages
    int matare = 0;   // progress indicators found
};

// Climbs from the parent of w to the nearest group box. The result is empty for a null w and for a
// widget outside any group box.
QString titelOmkring(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p))
            return g->title();
    return {};
}

// Walks the window's accessibility tree: a control the keyboard can reach or a picture without a name,
// a field named as its group box, and a gauge without a value are faults.
Fynd granska(QWidget* fonster) {
    Fynd f;
    // A std::function, because the lambda has to call itself for the children. The null check ends
    // a branch where Qt gives no interface.
    std::function<void(QAccessibleInterface*)> ga = [&](QAccessibleInterface* i) {
        if (!i)
            return;
        const QAccessible::Role roll = i->role();
        const QString namn = i->text(QAccessible::Name).trimmed();
        const auto* w = qobject_cast<QWidget*>(i->object());
        // Names the part by object name and role in hexadecimal, so an editable text field called
        // x reads "x/2a". An interface need not have a widget behind it; such a part is called
        // "(del)".
        const QString vem =
            (w ? w->objectName() : QStringLiteral("(del)")) + QLatin1Char('/') + QString::number(roll, 16);
        f.namn << vem + QLatin1Char('=') + namn;
        if ((i->state().focusable || roll == QAccessible::Graphic) && namn.isEmpty())
            f.brister << vem + QStringLiteral(" utan namn");
        const bool falt = roll == QAccessible::EditableText || roll == QAccessible::ComboBox ||
                          roll == QAccessible::SpinBox || roll == QAccessible::List;
        // A field that only repeats its group's title does not say which field it is. Empty names
        // are kept out, as they would equal the empty title of a field outside any group.
        if (falt && !namn.isEmpty() && namn == titelOmkring(w))
            f.brister << vem + QStringLiteral(" heter som sin grupp");
        // Qt names a drop-down list by its value on Linux: there its label must come as a relation.
        if (roll == QAccessible::ComboBox && namn == i->text(QAccessible::Value).trimmed()) {
            // Each relation is a pair of interface and relation type. Only a QLabel that itself
            // has a name counts as the label.
            const auto etiketter = i->relations(QAccessible::Label);
            const bool harEtikett = std::any_of(etiketter.cbegin(), etiketter.cend(), [](const auto& r) {
                return qobject_cast<QLabel*>(r.first->object()) &&
                       !r.first->text(QAccessible::Name).isEmpty();
            });
            if (!harEtikett)
                f.brister << vem + QStringLiteral(" heter bara som sitt värde");
        }
        if (roll == QAccessible::ProgressBar) {
            ++f.matare;
            QAccessibleValueInterface* v = i->valueInterface();
            // Both numbers are needed: a current value says nothing about progress without its
            // maximum.
            if (!v || !v->currentValue().isValid() || !v->maximumValue().isValid())
                f.brister << vem + QStringLiteral(" utan värde");
        }
        for (int n = 0; n < i->childCount(); ++n)
            ga(i->child(n));
    };
    ga(QAccessible::queryAccessibleInterface(fonster));
    return f;
}

class Tillganglighet : public Dialogmiljo {};

TEST_F(Tillganglighet, EveryWindowNamesItsControlsPicturesAndGauge) {
    oppna();
    const QList<QPixmap> modeller = {QPixmap(80, 100), QPixmap(80, 100)};
    // Set before any TOvningsform is made, as the exercise number is not passed to its
    // constructor.
    Parametrar.Nuvarandeovning = 101;
    // The table holds functions and not windows, so each window is built when its turn comes and
    // destroyed before the next one.
    struct Fall {
        const char* fonster;
        std::function<std::unique_ptr<QWidget>()> skapa;
        int matare;
    };
    const std::vector<Fall> fall = {
        {"wizard", [&] { return std::make_unique<TUppstartwizard>(modeller); }, 0},
        {"exercise", [] { return std::make_unique<TOvningsform>(std::make_unique<FalskVideospelare>()); }, 1},
        {"micro-pause",
         [&] {
             return std::make_unique<TMikroform>(Mikrounderlag{modeller, {}});
         },
         0},
        {"tell a friend", [] { return std::make_unique<TTipsa>(); }, 0},
        {"online", [] { return std::make_unique<TOnline>(); }, 0},
        {"about", [] { return std::make_unique<TOmrast>(); }, 0},
        {"splash", [] { return std::make_unique<TSplash>(); }, 0},
    };
    const Fynd dialog = granska(d.get());
    EXPECT_TRUE(dialog.brister.isEmpty()) << "settings: " << dialog.brister.join(", ").toStdString();
    for (const Fall& c : fall) {
        const auto w = c.skapa();
        w->show();
        const Fynd f = granska(w.get());
        EXPECT_TRUE(f.brister.isEmpty()) << c.fonster << ": " << f.brister.join(", ").toStdString();
        // A gauge that is absent from the tree leaves no entry among the faults, so only the count
        // reveals it.
        EXPECT_EQ(f.matare, c.matare) << c.fonster;
    }
}

TEST_F(Tillganglighet, FieldsHelpButtonsAndTheGaugeSayWhatTheyAre) {
    oppna();
    // For a field, the text before it is the name and the unit after it the description, so "Jag
    // vill öva efter" and "minuter" are read apart. In Arbetetill, index 4 is Friday.
    const struct {
        QWidget* w;
        const char* namn;
        const char* beskrivning;
    } fall[] = {
        {d->ovningsintervall, "Jag vill öva efter", "minuter"},
        {d->Mikronoll, "Nollställ timer efter", "sekunders inaktivitet"},
        {d->Mikronollupdown, "Öka eller minska", ""},
        {d->help_B_Mikrointervall, "Hjälp om mikropauser", ""},
        {d->help_B_urval, "Hjälp om urval av övningar", ""},
        {d->Arbetetill[4], "Fredag till", ""},
    };
    for (const auto& c : fall) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c.w);
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.namn)) << c.w->objectName().toStdString();
        EXPECT_EQ(i->text(QAccessible::Description), QString::fromUtf8(c.beskrivning)) << c.namn;
    }

    // The tab bar says which page is open.
    d->PageControl1->setCurrentIndex(TConfigform::SidaTab4);
    QAccessibleInterface* flikar = QAccessible::queryAccessibleInterface(d->PageControl1->tabBar());
    QStringList valda, alla;
    for (int n = 0; n < flikar->childCount(); ++n) {
        QAccessibleInterface* flik = flikar->child(n);
        // A tab bar can have children other than its tabs, such as its scroll buttons.
        if (flik->role() != QAccessible::PageTab)
            continue;
        alla << flik->text(QAccessible::Name);
        EXPECT_TRUE(flik->state().selectable);
        if (flik->state().selected)
            valda << flik->text(QAccessible::Name);
        // child and indexOfChild have to be each other's inverse, or a reader that goes from a tab
        // to its place in the bar lands on another one.
        EXPECT_EQ(flikar->indexOfChild(flik), n);
    }
    EXPECT_EQ(alla, (QStringList{"Påminnelse", "Övningar", "Avancerat", "Arbetstid"}));
    EXPECT_EQ(valda, QStringList{QStringLiteral("Avancerat")});
    // Pressing the tab through its interface has to switch the page itself, not just mark the tab.
    // Child 1 is "Övningar", the second page.
    flikar->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(d->PageControl1->currentIndex(), TConfigform::SidaTab2);

    Parametrar.Nuvarandeovning = 101;
    TOvningsform ovn(std::make_unique<FalskVideospelare>());
    ovn.show();
    ovn.Gauge1->sattMax(2000);
    ovn.Gauge1->sattProgress(500);
    QAccessibleInterface* g = QAccessible::queryAccessibleInterface(ovn.Gauge1);
    EXPECT_EQ(g->role(), QAccessible::ProgressBar);
    EXPECT_EQ(g->valueInterface()->currentValue().toInt(), 500);
    EXPECT_EQ(g->valueInterface()->maximumValue().toInt(), 2000);
    // The numeric interface gives the raw 500 and 2000, while the text value is the share: 500 /
    // 2000 = 25 %.
    EXPECT_EQ(g->text(QAccessible::Value), QStringLiteral("25 %"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ovn.lagesbild)->text(QAccessible::Name),
              QStringLiteral("Nicke, bild av övningens läge"));
    // Only the ending is compared, which leaves the first part of the name open.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(ovn.Panel1)
                    ->text(QAccessible::Name)
                    .endsWith(QStringLiteral(", visad av Nicke")));
}

TEST_F(Tillganglighet, TheKeyboardAloneReachesTheHelpInReadingOrderAndSaves) {
    oppna();
    // Qt reports no focus widget unless one of its windows is active, and the keys below are sent
    // to that widget.
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    // Looks up the focus at each press, so the key goes where the previous one moved it.
    const auto tryck = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                     ->text(QAccessible::Name)
                     .isEmpty());

    // One round of Tab over the first page.
    QStringList ordning;
    QWidget* forst = QApplication::focusWidget();
    // The round ends when the focus is back where it began. The limit of 40 ends the loop also
    // when the Tab order never returns there. The starting widget is not recorded, so the list
    // begins with the one after it.
    for (int i = 0; i < 40; ++i) {
        tryck(Qt::Key_Tab);
        if (QApplication::focusWidget() == forst)
            break;
        ordning << QApplication::focusWidget()->objectName();
    }
    const QStringList vantat = {
        "ovningsintervall",      "Timertyp_1", "help_B_Mainintervall", "mikrointervall",
        "help_B_Mikrointervall", "signal",     "varningsfonster",      "help_B_forv"};
    // Only the first eight stops are compared, where the "?" buttons have to follow the fields
    // they explain. The failure message prints the whole round.
    const QStringList sidan = ordning.mid(0, vantat.size());
    EXPECT_EQ(sidan, vantat) << ordning.join(' ').toStdString();

    // Space on a "?" opens its help.
    while (!d->help_B_Mikrointervall->hasFocus())
        tryck(Qt::Key_Tab);
    tryck(Qt::Key_Space);
    EXPECT_EQ(f.meddelanden.texter(), QStringList{installningar::text::kHjalpMikrointervall});

    while (!d->ovningsintervall->hasFocus())
        tryck(Qt::Key_Tab);
    // Selects the old value so that the typed digits replace it instead of being added to it.
    QTest::keyClick(d->ovningsintervall, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d->ovningsintervall, QStringLiteral("60"));
    while (!d->OK->hasFocus())
        tryck(Qt::Key_Tab);
    tryck(Qt::Key_Space);
    EXPECT_FALSE(oppen());
    EXPECT_EQ(lagrat(QStringLiteral("intervall")), QStringLiteral("60"));
}

// Stands for Qt's own factory, which the application object installs after the program's first call.
QAccessibleInterface* enFlikradUtanFlikar(const QString& klass, QObject* o) {
    // Claims tab bars with a plain widget interface, which knows nothing of the separate tabs. For
    // other objects the null return makes Qt go on to the next factory.
    auto* w = qobject_cast<QWidget*>(o);
    return klass == QLatin1String("QTabBar") && w ? new QAccessibleWidget(w, QAccessible::PageTabList)
                                                  : nullptr;
}

TEST(Flikrad, TheTabsSayWhichIsOpenAlsoWhenAFactoryCameAfterTheFirstCall) {
    tillganglighet::installera();
    // Qt asks the factory installed last first, so from here on this one answers for tab bars. The
    // second call to installera has to get ahead of it again, and installing a factory that Qt
    // already has in its list does not move it.
    QAccessible::installFactory(enFlikradUtanFlikar);
    tillganglighet::installera();
    QTabBar rad;
    rad.addTab(QStringLiteral("Påminnelse"));
    rad.addTab(QStringLiteral("Övningar"));
    rad.setCurrentIndex(1);
    rad.show();
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&rad);
    // The interface was made by the query above and stays with the bar, so it can still be read.
    // The factory is removed so that it does not answer in later tests.
    QAccessible::removeFactory(enFlikradUtanFlikar);
    QStringList valda;
    for (int n = 0; n < i->childCount(); ++n)
        if (i->child(n)->role() == QAccessible::PageTab && i->child(n)->state().selected)
            valda << i->child(n)->text(QAccessible::Name);
    EXPECT_EQ(valda, QStringList{QStringLiteral("Övningar")});
}

TEST(Programtrad, AnOpenPopupMenuStandsAmongTheApplicationsChildren) {
    // Registering hands the interface over to Qt, which gives an id to fetch it by and to delete
    // it with at the end. The pointer must not be used after that.
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(tillganglighet::nyttPrograminterface());
    QAccessibleInterface* program = QAccessible::accessibleInterface(id);
    // Reads the children anew at each call, because the list changes as the menu opens and closes.
    const auto menyer = [&] {
        QStringList ut;
        for (int i = 0; i < program->childCount(); ++i)
            if (program->child(i)->role() == QAccessible::PopupMenu) {
                ut << program->child(i)->text(QAccessible::Name);
                EXPECT_EQ(program->indexOfChild(program->child(i)), i);
            }
        return ut;
    };
    QMenu meny;
    meny.setAccessibleName(QStringLiteral("Rastino"));
    meny.addAction(QStringLiteral("Öva nu"));
    meny.addAction(QStringLiteral("Avsluta"));
    // The menu exists and has its actions, but it is not listed until it is open.
    EXPECT_TRUE(menyer().isEmpty());
    meny.popup(QPoint(10, 10));
    // popup returns at once, so the test waits until the menu is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meny));
    EXPECT_EQ(menyer(), QStringList{QStringLiteral("Rastino")});
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(&meny);
    ASSERT_EQ(m->childCount(), 2);
    EXPECT_EQ(m->child(1)->text(QAccessible::Name), QStringLiteral("Avsluta"));
    meny.close();
    // The object is still alive here: being closed is enough to leave the list.
    EXPECT_TRUE(menyer().isEmpty());
    QAccessible::deleteAccessibleInterface(id);
}

// The ratio runs from 1 for equal colours to 21 for black and white, and 4.5 is the usual least
// value for normal text. The first two rows pin the ends of the scale: (1 + 0.05) / (0 + 0.05) =
// 21, with a little room for rounding.
TEST(Kontrast, TheBannerAddressReadsOnItsGround) {
    const struct {
        QColor text, grund;
        double minst, hogst;
    } fall[] = {
        {Qt::white, Qt::black, 20.99, 21.01},
        {Qt::white, Qt::white, 1.0, 1.0},
        {Qt::white, kPanelfarg, 4.5, 21},
        {Qt::white, ovning::kBannerslut, 4.5, 21},
        // The teal it had before: too light for white letters.
        {Qt::white, QColor(0, 150, 140), 1, 4.49},
    };
    for (const auto& c : fall) {
        const double k = komponent::kontrast(c.text, c.grund);
        EXPECT_GE(k, c.minst) << c.grund.name().toStdString();
        EXPECT_LE(k, c.hogst) << c.grund.name().toStdString();
        // The lighter colour is always set against the darker, so swapping text and ground must
        // not change the ratio.
        EXPECT_DOUBLE_EQ(k, komponent::kontrast(c.grund, c.text));
    }
}

} // namespace
