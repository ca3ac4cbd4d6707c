#include "platform/notisikon.h"
#include "platform/riktiga.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {

const QString kVaktare = QStringLiteral("org.kde.StatusNotifierWatcher");

// A StatusNotifierItem host is registered on the session bus: Qt then makes the icon an item.
bool vardFinns() {
    QDBusMessage fraga = QDBusMessage::createMethodCall(kVaktare, QStringLiteral("/StatusNotifierWatcher"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
    fraga << kVaktare << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage svar = QDBusConnection::sessionBus().call(fraga, QDBus::Block, 1000);
    return svar.type() == QDBusMessage::ReplyMessage && !svar.arguments().isEmpty() &&
           svar.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

// Qt's tray icon. A pointer resting on the icon arrives as a tooltip event: that is the move event,
// handled before the tooltip is shown so that it can be refreshed.
//
// Qt decides once per process, when the first icon is made, between a StatusNotifierItem and an
// XEmbed icon. Off X11 there is no XEmbed, so where no host is there yet the icon is made when one
// registers; on X11 it is made at once and docks in whichever XEmbed tray appears.
class Systemfaltsikon : public QObject, public Notisikon {
    Q_OBJECT
public:
    Systemfaltsikon() {
        if (x11_ || vardFinns()) {
            skapa();
            return;
        }
        QDBusConnection buss = QDBusConnection::sessionBus();
        auto* vakt = new QDBusServiceWatcher(kVaktare, buss, QDBusServiceWatcher::WatchForRegistration, this);
        connect(vakt, &QDBusServiceWatcher::serviceRegistered, this, &Systemfaltsikon::vardKanske);
        buss.connect(kVaktare, QStringLiteral("/StatusNotifierWatcher"), kVaktare,
                     QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(vardKanske()));
    }

    void laggTill(const QIcon& ikon, const QString& tips) override {
        synlig_ = true;
        byt(ikon, tips);
        if (ikon_)
            ikon_->show();
    }
    void byt(const QIcon& ikon, const QString& tips) override {
        bild_ = ikon;
        tips_ = tips;
        if (!ikon_)
            return;
        if (ikon.cacheKey() != ikon_->icon().cacheKey())
            ikon_->setIcon(ikon);
        if (tips != ikon_->toolTip())
            ikon_->setToolTip(tips);
    }
    void taBort() override {
        synlig_ = false;
        if (ikon_)
            ikon_->hide();
    }
    void sattMeny(QMenu* meny) override {
        meny_ = meny;
        if (ikon_ && exporterad_)
            ikon_->setContextMenu(meny);
    }
    bool exporterad() const override { return exporterad_; }
    bool iSystemfalt() const override {
        if (!ikon_)
            return false;
        return exporterad_ ? vardFinns() : QSystemTrayIcon::isSystemTrayAvailable();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == ikon_.get() && e->type() == QEvent::ToolTip)
            handelse(Ikonhandelse::Rorelse);
        return QObject::eventFilter(o, e);
    }

private Q_SLOTS:
    void vardKanske() {
        if (!ikon_ && vardFinns())
            skapa();
    }

private:
    void skapa() {
        exporterad_ = vardFinns();
        ikon_ = std::make_unique<QSystemTrayIcon>();
        ikon_->installEventFilter(this);
        connect(ikon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            switch (r) {
            case QSystemTrayIcon::Trigger:
                // Off X11 a menu of our own at the pointer has no window to hang on, and the
                // compositor would end the connection: there the host's menu is the menu.
                handelse(exporterad_ && !x11_ ? Ikonhandelse::Annan : Ikonhandelse::VansterNer);
                break;
            case QSystemTrayIcon::Context:
                // A host shows the exported menu itself on the right button.
                handelse(exporterad_ ? Ikonhandelse::Annan : Ikonhandelse::HogerNer);
                break;
            default:
                handelse(Ikonhandelse::Annan);
                break;
            }
        });
        if (meny_)
            sattMeny(meny_);
        byt(bild_, tips_);
        if (synlig_)
            ikon_->show();
    }

    std::unique_ptr<QSystemTrayIcon> ikon_;
    QPointer<QMenu> meny_;
    QIcon bild_;
    QString tips_;
    bool synlig_ = false;
    bool exporterad_ = false;
    const bool x11_ = QGuiApplication::platformName() == QLatin1String("xcb");
};

} // namespace

std::unique_ptr<Notisikon> skapaSystemfaltsikon() {
    return std::make_unique<Systemfaltsikon>();
}

#include "notisikon_qt.moc"
