/*
 * Tells assistive technology about each tab of a tab bar and about the popup menus that are open,
 * on top of what Qt's own interfaces give. installera puts fabrik in Qt's list of factories; when
 * Qt needs an interface for a tab bar or the application object, fabrik answers with a Flikrad or
 * a Program. Flikrad creates a Flik for a tab when that child is first asked for and keeps its id,
 * while Program looks up its menus anew at each call. Both number their additions in one row with
 * the children of their Qt base class.
 */
#include "fonsterkit/tillganglighet.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

namespace tillganglighet {

namespace {

// One tab, known only by its bar and its position. No QObject stands behind it, so after tabs are
// moved or removed it describes whatever tab now has that position.
class Flik : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Flik(QTabBar* rad, int index)
        : rad_(rad)
        , index_(index) {}

    // Fails once the bar is gone or has too few tabs: index 3 is invalid in a bar cut down to 3
    // tabs. The methods that read the tab ask this first.
    bool isValid() const override { return rad_ && index_ < rad_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return rad_ ? rad_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(rad_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        // The ampersand only marks the shortcut letter, so "&Arkiv" is read as "Arkiv".
        if (t == QAccessible::Name)
            return QString(rad_->tabText(index_)).remove(QLatin1Char('&'));
        if (t == QAccessible::Description)
            return rad_->tabToolTip(index_);
        return {};
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = rad_->tabRect(index_);
        // tabRect counts from the bar's corner, while accessibility clients expect screen
        // coordinates.
        return QRect(rad_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool oppen = rad_->currentIndex() == index_;
        s.selectable = true;
        s.selected = oppen;
        s.focusable = rad_->focusPolicy() != Qt::NoFocus;
        // The keyboard focus belongs to the bar as a whole, so only its open tab can pass it on.
        s.focused = oppen && rad_->hasFocus();
        s.disabled = !rad_->isTabEnabled(index_);
        s.invisible = !rad_->isVisible() || !rad_->isTabVisible(index_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType typ) override {
        // The cast matters: the action base lies at another address in the object than the first
        // base, and a void pointer cannot be adjusted afterwards.
        return typ == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& handling) override {
        if (handling == pressAction() && isValid())
            rad_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> rad_;
    int index_;
};

// The tabs first, then the bar's own children (its scroll buttons).
class Flikrad : public QAccessibleWidget {
public:
    explicit Flikrad(QTabBar* rad)
        : QAccessibleWidget(rad, QAccessible::PageTabList) {}
    // Qt drops an interface by itself when its QObject dies; the tabs have none, so they are
    // unregistered here by id.
    ~Flikrad() override {
        for (QAccessible::Id id : std::as_const(flikar_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return rad()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0)
            return nullptr;
        // With 3 tabs, child 4 is the bar's own child 1.
        if (i >= rad()->count())
            return QAccessibleWidget::child(i - rad()->count());
        // Registering hands the Flik to Qt's cache, and the kept id makes later calls return the
        // same interface.
        if (!flikar_.contains(i))
            flikar_.insert(i, QAccessible::registerAccessibleInterface(new Flik(rad(), i)));
        return QAccessible::accessibleInterface(flikar_.value(i));
    }
    int indexOfChild(const QAccessibleInterface* barn) const override {
        for (auto it = flikar_.cbegin(); it != flikar_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == barn)
                return it.key();
        const int egen = QAccessibleWidget::indexOfChild(barn);
        // A miss must stay -1: shifted by 3 tabs it would become 2, the index of a real tab.
        return egen < 0 ? -1 : egen + rad()->count();
    }
    QString text(QAccessible::Text t) const override {
        // A bar without a name of its own is called after its open tab.
        if (t == QAccessible::Name && rad()->accessibleName().isEmpty())
            return QString(rad()->tabText(rad()->currentIndex())).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar* rad() const { return static_cast<QTabBar*>(widget()); }
    mutable QHash<int, QAccessible::Id> flikar_;
};

// The windows as Qt lists them, then the popup menus that are open.
class Program : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + menyer().size(); }
    QAccessibleInterface* child(int i) const override {
        const int egna = QAccessibleApplication::childCount();
        if (i < egna)
            return QAccessibleApplication::child(i);
        const QList<QMenu*> m = menyer();
        // The list is fresh, and a menu may have closed since the caller counted, hence the bounds
        // check.
        return i - egna < m.size() ? QAccessible::queryAccessibleInterface(m.at(i - egna)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* barn) const override {
        const int egen = QAccessibleApplication::indexOfChild(barn);
        if (egen >= 0 || !barn)
            return egen;
        // An object that is not a menu casts to null, which the list never holds, so the search
        // gives -1.
        const auto i = menyer().indexOf(qobject_cast<QMenu*>(barn->object()));
        return i < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(i);
    }

private:
    static QList<QMenu*> menyer() {
        QList<QMenu*> ut;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                ut.append(m);
        return ut;
    }
};

// Qt asks with the class name of the object and then of its base classes, so a subclass of QTabBar
// gets here too. Null leaves the object to the next factory.
QAccessibleInterface* fabrik(const QString& klass, QObject* o) {
    if (klass == QLatin1String("QTabBar"))
        if (auto* rad = qobject_cast<QTabBar*>(o))
            return new Flikrad(rad);
    if (o && o == QCoreApplication::instance() && qobject_cast<QApplication*>(o))
        return new Program;
    return nullptr;
}

} // namespace

// Each call makes a new interface that is not registered with Qt, so the caller owns it.
QAccessibleInterface* nyttPrograminterface() {
    return new Program;
}

void installera() {
    // The factory installed last is asked first, and the application object installs Qt's own for
    // its widgets: each call puts ours after it again.
    QAccessible::removeFactory(fabrik);
    QAccessible::installFactory(fabrik);
}

} // namespace tillganglighet
