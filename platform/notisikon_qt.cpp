#include "platform/notisikon.h"
#include "platform/riktiga.h"
#include "platform/systemfalt/menyexport.h"
#include "platform/systemfalt/statuspost.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

#ifdef RASTINO_XCB
#include <xcb/xcb.h>
#endif

namespace {

const QString kVaktare = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kVaktarsokvag = QStringLiteral("/StatusNotifierWatcher");
const QString kPostsokvag = QStringLiteral("/StatusNotifierItem");
const QString kMenysokvag = QStringLiteral("/MenuBar");

// Asks the watcher whether a StatusNotifierItem host is registered. Never a blocking call: a host
// may be calling the item at the same moment and wait for its answer.
QDBusPendingCall fragaVard(const QDBusConnection& buss) {
    QDBusMessage fraga = QDBusMessage::createMethodCall(
        kVaktare, kVaktarsokvag, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    fraga << kVaktare << QStringLiteral("IsStatusNotifierHostRegistered");
    return buss.asyncCall(fraga, 5000);
}

bool svaretJa(const QDBusMessage& svar) {
    return svar.type() == QDBusMessage::ReplyMessage && !svar.arguments().isEmpty() &&
           svar.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// An XEmbed tray: the selection of the screen's system tray has an owner. Asked of the X server
// ourselves, since Qt's static check would decide Qt's own choice of tray for good.
bool xembedFalt() {
#ifdef RASTINO_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const QByteArray visning = qgetenv("DISPLAY");
    const qsizetype punkt = visning.lastIndexOf('.');
    const qsizetype kolon = visning.lastIndexOf(':');
    const int skarm = punkt > kolon ? visning.mid(punkt + 1).toInt() : 0;
    const QByteArray namn = "_NET_SYSTEM_TRAY_S" + QByteArray::number(skarm);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(namn.size()), namn.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t a = atom->atom;
    free(atom);
    if (a == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* agare =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a), nullptr);
    const bool finns = agare && agare->owner != XCB_WINDOW_NONE;
    free(agare);
    return finns;
#else
    return false;
#endif
}

// The tray icon: our own StatusNotifierItem with its exported menu while a host is registered, else
// on X11 Qt's XEmbed icon, which docks in whichever XEmbed tray there is and follows it when the
// tray comes or goes. Hosts and watchers are followed through the bus's signals, nothing polls.
//
// Qt chooses once per process, at its first tray icon or its static tray check, between its own
// StatusNotifierItem and XEmbed; so its icon is made only while no host is registered, kept from
// then on, and the static check is never called.
class Systemfaltsikon : public QObject, public Notisikon {
    Q_OBJECT
public:
    Systemfaltsikon()
        : buss_(QDBusConnection::sessionBus()) {
        if (buss_.isConnected()) {
            post_ = new Statuspost(QDBusObjectPath(kMenysokvag), this);
            meny_ = new Menyexport(this);
            meny_->sattForeVisning([this] { handelse(Ikonhandelse::Rorelse); });
            meny_->exportera(buss_, kMenysokvag);
            post_->exportera(buss_, kPostsokvag);
            // After the reply: the menu that a click opens runs a loop of its own.
            connect(post_, &Statuspost::aktiverad, this,
                    [this](int x, int y) { senare(Ikonhandelse::VansterNer, QPoint(x, y)); });
            connect(post_, &Statuspost::kontextmeny, this,
                    [this](int x, int y) { senare(Ikonhandelse::HogerNer, QPoint(x, y)); });
            connect(post_, &Statuspost::sekundart, this, [this] { senare(Ikonhandelse::Annan, {}); });

            auto* vakt =
                new QDBusServiceWatcher(kVaktare, buss_, QDBusServiceWatcher::WatchForOwnerChange, this);
            connect(vakt, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
                nyVaktare_ = true;
                omprova();
            });
            buss_.connect(kVaktare, kVaktarsokvag, kVaktare, QStringLiteral("StatusNotifierHostRegistered"),
                          this, SLOT(omprova()));
            buss_.connect(kVaktare, kVaktarsokvag, kVaktare, QStringLiteral("StatusNotifierHostUnregistered"),
                          this, SLOT(omprova()));
            buss_.connect(kVaktare, kVaktarsokvag, kVaktare, QStringLiteral("StatusNotifierItemUnregistered"),
                          this, SLOT(tappad(QString)));
            igen_.setSingleShot(true);
            connect(&igen_, &QTimer::timeout, this, [this] {
                if (lage_ == Lage::Post && namnAgt_)
                    registrera();
            });
        }
        omprova();
    }
    ~Systemfaltsikon() override { slappNamn(); }

    void laggTill(const QIcon& ikon, const QString& tips) override {
        synlig_ = true;
        byt(ikon, tips);
        if (besvarad_)
            tillamp();
    }
    void byt(const QIcon& ikon, const QString& tips) override {
        bild_ = ikon;
        tips_ = tips;
        if (ikon_) {
            if (ikon.cacheKey() != ikon_->icon().cacheKey())
                ikon_->setIcon(ikon);
            if (tips != ikon_->toolTip())
                ikon_->setToolTip(tips);
        }
        visaIPost();
    }
    void taBort() override {
        synlig_ = false;
        if (ikon_)
            ikon_->hide();
        slappNamn();
    }
    void sattMeny(QMenu* meny) override {
        if (meny_)
            meny_->sattMeny(meny);
    }
    void sattUppmarksamhet(bool pa, const QIcon& bild) override {
        uppmarksamhet_ = pa;
        if (pa)
            uppmarksamhetsbild_ = bild;
        visaIPost();
    }
    bool exporterad() const override { return lage_ == Lage::Post; }
    std::optional<QPoint> klickpunkt() const override { return punkt_; }
    bool iSystemfalt() const override {
        switch (lage_) {
        case Lage::Post:
            return true;
        case Lage::XEmbed:
            return xembedFalt();
        default:
            return false;
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ikon_.get() && e->type() == QEvent::ToolTip)
            handelse(Ikonhandelse::Rorelse);
        return QObject::eventFilter(o, e);
    }

private Q_SLOTS:
    // A host may drop a live item: GNOME's extension does when it reads the item while it registers,
    // on a busy machine. Registered again after a wait that doubles, so that a host that keeps
    // dropping it costs next to nothing; a new watcher starts the waits anew.
    void tappad(const QString& post) {
        const bool var = post == namn_ || post.startsWith(namn_ + QLatin1Char('/')) ||
                         post == buss_.baseService() ||
                         post.startsWith(buss_.baseService() + QLatin1Char('/'));
        if (lage_ != Lage::Post || !namnAgt_ || !var || igen_.isActive())
            return;
        igen_.start(vantan_);
        vantan_ = std::min(vantan_ * 2, 60'000);
    }
    // A host or a watcher came or went: ask the watcher, then follow its answer.
    void omprova() {
        if (!buss_.isConnected()) {
            vard_ = false;
            besvarad_ = true;
            tillamp();
            return;
        }
        const int nr = ++fragor_;
        auto* svar = new QDBusPendingCallWatcher(fragaVard(buss_), this);
        connect(svar, &QDBusPendingCallWatcher::finished, this, [this, nr](QDBusPendingCallWatcher* s) {
            s->deleteLater();
            // Only the latest question tells how things stand.
            if (nr != fragor_)
                return;
            vard_ = svaretJa(s->reply());
            besvarad_ = true;
            tillamp();
        });
    }

private:
    enum class Lage { Inget, Post, XEmbed };

    // The item where a host is, else XEmbed where there is X11.
    void tillamp() {
        if (vard_) {
            if (ikon_)
                ikon_->hide();
            if (nyVaktare_)
                vantan_ = 1000;
            if (synlig_ && (lage_ != Lage::Post || nyVaktare_ || !namnAgt_))
                registrera();
            lage_ = Lage::Post;
        } else {
            slappNamn();
            lage_ = Lage::Inget;
            if (x11_) {
                if (!ikon_)
                    skapaXembed();
                if (synlig_)
                    ikon_->show();
                lage_ = Lage::XEmbed;
            }
        }
        nyVaktare_ = false;
    }

    void senare(Ikonhandelse h, QPoint punkt) {
        // Off X11 a menu of our own at the pointer has no window to hang on, and the compositor
        // would end the connection: there the host's menu is the menu.
        if (!x11_ && h != Ikonhandelse::Annan)
            h = Ikonhandelse::Annan;
        QTimer::singleShot(0, this, [this, h, punkt] {
            // Some hosts send 0, 0 or a point of their own surface: only a point on a screen counts.
            if (punkt != QPoint(0, 0) && QGuiApplication::screenAt(punkt))
                punkt_ = punkt;
            handelse(h);
            punkt_.reset();
        });
    }

    void registrera() {
        if (!namnAgt_) {
            namn_ = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
            namnAgt_ = buss_.registerService(namn_);
        }
        QDBusMessage m = QDBusMessage::createMethodCall(kVaktare, kVaktarsokvag, kVaktare,
                                                        QStringLiteral("RegisterStatusNotifierItem"));
        m << (namnAgt_ ? namn_ : buss_.baseService());
        buss_.asyncCall(m);
    }

    // Without the name the watcher drops the item at once.
    void slappNamn() {
        igen_.stop();
        if (namnAgt_)
            buss_.unregisterService(namn_);
        namnAgt_ = false;
    }

    const Ikonbilder& bilder(const QIcon& ikon) {
        auto it = bilder_.constFind(ikon.cacheKey());
        if (it != bilder_.constEnd())
            return it.value();
        // The program has a handful of icons; a bound in case a caller makes new ones.
        if (bilder_.size() >= 16)
            bilder_.clear();
        return bilder_.insert(ikon.cacheKey(), systemfalt::ikonbilder(ikon)).value();
    }

    void visaIPost() {
        if (!post_)
            return;
        systemfalt::Ikonvisning v;
        v.ikon = bilder(bild_);
        if (!uppmarksamhetsbild_.isNull())
            v.uppmarksamhet = bilder(uppmarksamhetsbild_);
        v.blinkar = uppmarksamhet_;
        v.ikonenArUppmarksamhet =
            !uppmarksamhetsbild_.isNull() && bild_.cacheKey() == uppmarksamhetsbild_.cacheKey();
        v.tips = tips_;
        post_->satt(systemfalt::nyttLage(post_->lage(), v));
        meny_->sattNedrakning(tips_);
    }

    void skapaXembed() {
        ikon_ = std::make_unique<QSystemTrayIcon>();
        ikon_->installEventFilter(this);
        connect(ikon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::Trigger:
                handelse(Ikonhandelse::VansterNer);
                break;
            case QSystemTrayIcon::Context:
                handelse(Ikonhandelse::HogerNer);
                break;
            default:
                handelse(Ikonhandelse::Annan);
                break;
            }
        });
        ikon_->setIcon(bild_);
        ikon_->setToolTip(tips_);
    }

    QDBusConnection buss_;
    Statuspost* post_ = nullptr;
    Menyexport* meny_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> ikon_;
    QHash<qint64, Ikonbilder> bilder_;
    QIcon bild_;
    QIcon uppmarksamhetsbild_;
    QString tips_;
    QString namn_;
    std::optional<QPoint> punkt_;
    QTimer igen_;
    int vantan_ = 1000;
    Lage lage_ = Lage::Inget;
    int fragor_ = 0;
    bool vard_ = false;
    bool besvarad_ = false;
    bool synlig_ = false;
    bool uppmarksamhet_ = false;
    bool namnAgt_ = false;
    bool nyVaktare_ = false;
    const bool x11_ = QGuiApplication::platformName() == QLatin1String("xcb");
};

} // namespace

std::unique_ptr<Notisikon> skapaSystemfaltsikon() {
    return std::make_unique<Systemfaltsikon>();
}

#include "notisikon_qt.moc"
