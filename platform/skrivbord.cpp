#include "platform/skrivbord.h"

#include "core/tjanster.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#ifdef RASTINO_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace {

#ifdef RASTINO_DBUS
// One property or setting over the session bus, with a short wait: it is asked on the user-interface
// thread, only when a break is due. Nothing when no one answers.
QVariant fragaBussen(const QString& tjanst, const QString& sokvag, const QString& granssnitt,
                     const QString& metod, const QVariantList& argument) {
    QDBusConnection buss = QDBusConnection::sessionBus();
    if (!buss.isConnected())
        return {};
    QDBusMessage m = QDBusMessage::createMethodCall(tjanst, sokvag, granssnitt, metod);
    m.setArguments(argument);
    const QDBusMessage svar = buss.call(m, QDBus::Block, 300);
    if (svar.type() != QDBusMessage::ReplyMessage || svar.arguments().isEmpty())
        return {};
    QVariant v = svar.arguments().constFirst();
    // Properties and portal settings come wrapped in one or two variants.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
#endif

// GNOME keeps its switch in the show-banners setting, which the settings portal also hands out.
bool gnomeTystad() {
    if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return false;
#ifdef RASTINO_DBUS
    const QVariant v = fragaBussen(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"),
        {QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")});
    if (v.userType() == QMetaType::Bool)
        return !v.toBool();
#endif
    QProcess p;
    p.start(QStringLiteral("gsettings"),
            {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.notifications"),
             QStringLiteral("show-banners")});
    if (!p.waitForFinished(500)) {
        p.kill();
        p.waitForFinished(100);
        return false;
    }
    return p.exitCode() == 0 && p.readAllStandardOutput().trimmed() == "false";
}

// True only when the bus answers true: a switch that no one reports is off.
bool bussenSager(const QString& tjanst, const QString& sokvag, const QString& granssnitt,
                 const QString& metod, const QVariantList& argument) {
#ifdef RASTINO_DBUS
    const QVariant v = fragaBussen(tjanst, sokvag, granssnitt, metod, argument);
    return v.userType() == QMetaType::Bool && v.toBool();
#else
    Q_UNUSED(tjanst);
    Q_UNUSED(sokvag);
    Q_UNUSED(granssnitt);
    Q_UNUSED(metod);
    Q_UNUSED(argument);
    return false;
#endif
}

// KDE Plasma and other notification servers tell it in the Inhibited property.
bool notiserSparrade() {
    return bussenSager(QStringLiteral("org.freedesktop.Notifications"),
                       QStringLiteral("/org/freedesktop/Notifications"),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited")});
}

// XFCE's notification daemon keeps its switch in xfconf, channel xfce4-notifyd.
bool xfceTystad() {
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("XFCE"), Qt::CaseInsensitive) &&
           bussenSager(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                       QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"),
                       {QStringLiteral("xfce4-notifyd"), QStringLiteral("/do-not-disturb")});
}

class QtSkrivbord : public Skrivbord {
public:
    Bildskarm pekarensSkarm() const override {
        QScreen* s = QGuiApplication::screenAt(QCursor::pos());
        if (!s)
            s = QGuiApplication::primaryScreen();
        if (!s)
            return {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)};
        return {s->geometry(), s->availableGeometry()};
    }
    bool helskarm() override { return false; }
    bool storEj() override { return notiserSparrade() || gnomeTystad() || xfceTystad(); }
    bool blandar() override {
        // The offscreen and minimal platforms of the tests compose nothing; Windows and Wayland
        // always compose.
        const QString plattform = QGuiApplication::platformName();
        return plattform != QLatin1String("offscreen") && plattform != QLatin1String("minimal");
    }
    QPixmap bakom(const QRect& yta) override {
        QScreen* s = QGuiApplication::screenAt(yta.center());
        if (!s)
            s = QGuiApplication::primaryScreen();
        if (!s)
            return {};
        const QPoint plats = yta.topLeft() - s->geometry().topLeft();
        return s->grabWindow(0, plats.x(), plats.y(), yta.width(), yta.height());
    }
    void tillatMinimering(QWidget*) override {}
    void sattBradskande(QWidget*, bool) override {}
    void aktivera(QWidget* fonster) override { fonster->activateWindow(); }
};

} // namespace

std::unique_ptr<Skrivbord> skapaQtSkrivbord() {
    return std::make_unique<QtSkrivbord>();
}

Skrivbord& skrivbord() {
    if (Skrivbord* s = tjanster().skrivbord)
        return *s;
    static const std::unique_ptr<Skrivbord> reserv = skapaQtSkrivbord();
    return *reserv;
}

QPoint centrerad(const QRect& yta, const QSize& storlek) {
    return yta.center() - QPoint(storlek.width() / 2, storlek.height() / 2);
}

void centreraVidPekaren(QWidget* fonster, bool ledig) {
    const Bildskarm s = skrivbord().pekarensSkarm();
    fonster->move(centrerad(ledig ? s.ledig : s.yta, fonster->size()));
}
