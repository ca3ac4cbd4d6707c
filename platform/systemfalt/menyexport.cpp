/*
 * Shows a QMenu to hosts over D-Bus and keeps them up to date. Calls from a host reach the
 * adapter, which forwards them to the exporter; the exporter numbers the actions as it walks the
 * menu, records in skickat_ the properties it reports and starts to watch the menus it lists. From
 * then on the event filter turns menu changes into signals: changed properties go out at once as a
 * difference from that record, while added or removed entries raise the revision, once per run,
 * and ask hosts to read the layout again.
 */
#include "platform/systemfalt/menyexport.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QBuffer>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QMenu>
#include <QTimer>

namespace systemfalt {

// "A&&B_&C" becomes "A&B___C": "&&" gives "&", the "_" is doubled and the "&" before C turns into
// a third "_". A lone "&" at the very end marks no key and is dropped.
QString menyetikett(const QString& text) {
    QString ut;
    ut.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                ut += u'&';
                ++i;
            } else if (i + 1 < text.size()) {
                ut += u'_';
            }
        } else if (c == u'_') {
            ut += QStringLiteral("__");
        } else {
            ut += c;
        }
    }
    return ut;
}

QVariantMap postegenskaper(const QAction* a) {
    QVariantMap e;
    e.insert(QStringLiteral("visible"), a->isVisible());
    // A separator carries no label or state. When an action turns into one, the keys it had before
    // are therefore reported as gone by skillnad.
    if (a->isSeparator()) {
        e.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return e;
    }
    e.insert(QStringLiteral("label"), menyetikett(a->text()));
    e.insert(QStringLiteral("enabled"), a->isEnabled());
    if (!a->icon().isNull()) {
        QByteArray png;
        QBuffer buffert(&png);
        buffert.open(QIODevice::WriteOnly);
        // The ratio is fixed at 1.0, so the picture is at most 16 x 16 pixels whatever the scale
        // of the screen.
        a->icon().pixmap(QSize(16, 16), 1.0).save(&buffert, "PNG");
        e.insert(QStringLiteral("icon-data"), png);
    }
    if (a->menu())
        e.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    if (a->isCheckable()) {
        const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
        e.insert(QStringLiteral("toggle-type"),
                 radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        e.insert(QStringLiteral("toggle-state"), a->isChecked() ? 1 : 0);
    }
    return e;
}

// From {label: "A", enabled: true} to {label: "B", visible: true}, andrade holds label "B" and
// visible, and borta holds "enabled".
Skillnad skillnad(const QVariantMap& fore, const QVariantMap& efter) {
    Skillnad s;
    for (auto it = efter.cbegin(); it != efter.cend(); ++it)
        if (!fore.contains(it.key()) || fore.value(it.key()) != it.value())
            s.andrade.insert(it.key(), it.value());
    for (auto it = fore.cbegin(); it != fore.cend(); ++it)
        if (!efter.contains(it.key()))
            s.borta.append(it.key());
    return s;
}

} // namespace systemfalt

namespace {

// No names means every property; a name that the entry lacks is skipped, not sent with an empty
// value.
QVariantMap bara(const QVariantMap& e, const QStringList& namn) {
    if (namn.isEmpty())
        return e;
    QVariantMap ut;
    for (const QString& n : namn)
        if (e.contains(n))
            ut.insert(n, e.value(n));
    return ut;
}

// The interface as hosts call it; the work is the exporter's.
class MenyAdapter : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // The exporter owns the adapter as its child. Its signals are chained to the adapter's because
    // QtDBus relays those of the adaptor to the bus.
    explicit MenyAdapter(Menyexport* m)
        : QDBusAbstractAdaptor(m)
        , m_(m) {
        connect(m, &Menyexport::layoutAndrad, this, &MenyAdapter::LayoutUpdated);
        connect(m, &Menyexport::egenskaperAndrade, this, &MenyAdapter::ItemsPropertiesUpdated);
    }
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    // QtDBus sends the return value first and then the reference parameter, so the reply is the
    // revision followed by the layout.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, Menynod& layout) {
        return m_->layout(parentId, recursionDepth, propertyNames, layout);
    }
    QList<Postegenskaper> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
        return m_->gruppegenskaper(ids, propertyNames);
    }
    QDBusVariant GetProperty(int id, const QString& name) { return QDBusVariant(m_->egenskap(id, name)); }
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp) {
        Q_UNUSED(data);
        Q_UNUSED(timestamp);
        m_->handelse(id, eventId);
    }
    // Returns the ids that the exporter doesn't know. A click on a disabled entry does nothing but
    // is no error.
    QList<int> EventGroup(const QList<Menyhandelse>& events) {
        QList<int> fel;
        for (const Menyhandelse& h : events)
            if (!m_->handelse(h.id, h.typ))
                fel.append(h.id);
        return fel;
    }
    bool AboutToShow(int id) { return m_->visas(id); }
    // For ids 0 and 99 with 99 unknown, idErrors gets 99, and 0 is returned only if the countdown
    // text changed.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
        QList<int> igen;
        for (int id : ids) {
            if (!m_->finns(id))
                idErrors.append(id);
            else if (m_->visas(id))
                igen.append(id);
        }
        return igen;
    }

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<Postegenskaper>& updatedProps,
                                const QList<Postnycklar>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    Menyexport* m_;
};

} // namespace

Menyexport::Menyexport(QObject* foralder)
    : QObject(foralder) {
    // Both steps belong here: registerObject with ExportAdaptors exports the adaptors that are
    // children of the object, so the adapter must exist before exportera is called.
    systemfalt::registreraTyper();
    new MenyAdapter(this);
}

bool Menyexport::exportera(QDBusConnection buss, const QString& sokvag) {
    return buss.registerObject(sokvag, this, QDBusConnection::ExportAdaptors);
}

void Menyexport::sattMeny(QMenu* meny) {
    if (meny == meny_)
        return;
    meny_ = meny;
    layoutSenare(0);
}

void Menyexport::sattNedrakning(const QString& text) {
    if (text == nedrakning_)
        return;
    nedrakning_ = text;
    skickaOmAndrad(kNedrakning);
}

// Numbers an action the first time it is listed. Ids start at 2, after the root and the countdown,
// and aren't handed out again, so an old id can't come to mean another action.
int Menyexport::idFor(QAction* a) {
    auto it = idn_.constFind(a);
    if (it != idn_.constEnd())
        return it.value();
    const int id = nastaId_++;
    idn_.insert(a, id);
    aktioner_.insert(id, a);
    // The pointer is a key in idn_ and must go with its action, or a new action at the same
    // address would inherit the id.
    connect(a, &QObject::destroyed, this, [this, a, id] {
        idn_.remove(a);
        aktioner_.remove(id);
        skickat_.remove(id);
    });
    return id;
}

QAction* Menyexport::aktion(int id) const {
    return aktioner_.value(id).data();
}

QMenu* Menyexport::menyFor(int id) const {
    if (id == 0)
        return meny_;
    QAction* a = aktion(id);
    return a ? a->menu() : nullptr;
}

// Listing a menu is also what starts the watch on it, so a submenu that no host has read yet sends
// no signals.
QList<QAction*> Menyexport::poster(QMenu* m) {
    bevaka(m);
    QList<QAction*> ut;
    for (QAction* a : m->actions())
        if (!a->property("nedrakning").toBool())
            ut.append(a);
    return ut;
}

// The set keeps a menu that is listed repeatedly from gathering one more connection each time.
void Menyexport::bevaka(QMenu* m) {
    if (bevakade_.contains(m))
        return;
    bevakade_.insert(m);
    m->installEventFilter(this);
    connect(m, &QObject::destroyed, this, [this, m] { bevakade_.remove(m); });
}

QVariantMap Menyexport::egenskaperFor(int id) {
    if (id == 0)
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    if (id == kNedrakning)
        return {{QStringLiteral("label"), systemfalt::menyetikett(nedrakning_)},
                {QStringLiteral("enabled"), false},
                {QStringLiteral("visible"), true}};
    QAction* a = aktion(id);
    return a ? systemfalt::postegenskaper(a) : QVariantMap();
}

// djup counts the levels below this entry: 0 gives the entry alone, 1 adds its children. A
// negative depth never reaches 0 on its way down, so -1 gives the whole tree.
Menynod Menyexport::nod(int id, int djup, const QStringList& namn) {
    Menynod n;
    n.id = id;
    const QVariantMap e = egenskaperFor(id);
    // The full set is recorded even when the host asked for a few names, because skickaOmAndrad
    // compares full sets.
    skickat_.insert(id, e);
    n.egenskaper = bara(e, namn);
    if (djup == 0)
        return n;
    QMenu* m = menyFor(id);
    // Without a menu the root has no children, not even the countdown line.
    if (!m)
        return n;
    if (id == 0)
        n.barn.append(QVariant::fromValue(nod(kNedrakning, djup - 1, namn)));
    for (QAction* a : poster(m))
        n.barn.append(QVariant::fromValue(nod(idFor(a), djup - 1, namn)));
    return n;
}

// An unknown parent gets an empty node with its id. A change still waiting in layoutSenare isn't
// counted in the revision yet; its signal follows with a higher one.
uint Menyexport::layout(int foralder, int djup, const QStringList& namn, Menynod& ut) {
    ut = finns(foralder) ? nod(foralder, djup, namn) : Menynod{foralder, {}, {}};
    return revision_;
}

QList<Postegenskaper> Menyexport::gruppegenskaper(const QList<int>& idn, const QStringList& namn) {
    QList<Postegenskaper> ut;
    for (int id : idn) {
        if (!finns(id))
            continue;
        const QVariantMap e = egenskaperFor(id);
        skickat_.insert(id, e);
        ut.append({id, bara(e, namn)});
    }
    return ut;
}

QVariant Menyexport::egenskap(int id, const QString& namn) {
    return egenskaperFor(id).value(namn);
}

// Clicks on the root or the countdown are accepted without effect, since neither has an action
// behind it.
bool Menyexport::handelse(int id, const QString& typ) {
    if (!finns(id))
        return false;
    if (typ == QLatin1String("opened") && id == 0 && foreVisning_)
        foreVisning_();
    if (typ != QLatin1String("clicked"))
        return true;
    QPointer<QAction> a = aktion(id);
    // After the reply: what the action opens may run a loop of its own for a long time.
    if (a && a->isEnabled())
        QTimer::singleShot(0, this, [a] {
            // Checked again because the action may have been deleted or disabled while the call
            // waited.
            if (a && a->isEnabled())
                a->trigger();
        });
    return true;
}

// Only the root has something to refresh. The callback may set a new countdown through
// sattNedrakning, and comparing the text before and after tells whether it did.
bool Menyexport::visas(int id) {
    if (id != 0 || !foreVisning_)
        return false;
    const QString fore = nedrakning_;
    foreVisning_();
    return nedrakning_ != fore;
}

void Menyexport::layoutSenare(int foralder) {
    // Actions come and go in runs (a menu being built): one signal for the run.
    if (layoutVantar_) {
        // Runs under parents 5 and 7 share no known parent, so the signal names the root, 0; two
        // changes under 5 keep 5.
        if (vantandeForalder_ != foralder)
            vantandeForalder_ = 0;
        return;
    }
    layoutVantar_ = true;
    vantandeForalder_ = foralder;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by a receiver schedules a signal of its
        // own.
        layoutVantar_ = false;
        ++revision_;
        Q_EMIT layoutAndrad(revision_, vantandeForalder_);
    });
}

void Menyexport::skickaOmAndrad(int id) {
    // Only what a host has seen can be out of date there.
    auto it = skickat_.find(id);
    if (it == skickat_.end())
        return;
    const QVariantMap nu = egenskaperFor(id);
    const systemfalt::Skillnad s = systemfalt::skillnad(it.value(), nu);
    if (s.tom())
        return;
    // Compared before the record is overwritten below. A submenu gained or lost changes the layout
    // as well as the properties.
    const bool nyUndermeny = it.value().contains(QStringLiteral("children-display")) !=
                             nu.contains(QStringLiteral("children-display"));
    it.value() = nu;
    QList<Postnycklar> borta;
    if (!s.borta.isEmpty())
        borta.append({id, s.borta});
    Q_EMIT egenskaperAndrade({{id, s.andrade}}, borta);
    if (nyUndermeny)
        layoutSenare(id);
}

bool Menyexport::eventFilter(QObject* o, QEvent* e) {
    auto* m = qobject_cast<QMenu*>(o);
    if (!m)
        return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved: {
        const auto* h = static_cast<QActionEvent*>(e);
        if (h->action()->property("nedrakning").toBool())
            break;
        // A menu whose own action has no id falls back to the root, which makes hosts read
        // everything again.
        int foralder = 0;
        if (m != meny_) {
            const QAction* agare = m->menuAction();
            foralder = agare ? idn_.value(const_cast<QAction*>(agare), 0) : 0;
        }
        layoutSenare(foralder);
        break;
    }
    case QEvent::ActionChanged: {
        QAction* a = static_cast<QActionEvent*>(e)->action();
        auto it = idn_.constFind(a);
        // An action without an id has not been listed for a host, so there is nothing to correct.
        if (it != idn_.constEnd() && !a->property("nedrakning").toBool())
            skickaOmAndrad(it.value());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

#include "menyexport.moc"
