#include "platform/skrivbord.h"
#include "tests/support/egen_buss.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

const EgenBuss buss;

// The two switches a desktop offers, served from a thread of their own: the program asks with a
// blocking call.
class Notiser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    bool inhibited() const { return sparrad; }
    // Read by the bus as the property Inhibited; true means that notifications are held back.
    bool sparrad = false;
};

class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public Q_SLOTS:
    QDBusVariant Read(const QString& granssnitt, const QString& nyckel) {
        if (granssnitt != QLatin1String("org.gnome.desktop.notifications") ||
            nyckel != QLatin1String("show-banners"))
            return QDBusVariant(QVariant());
        // A variant inside a variant, as the portal's Read wraps its values: a caller has to
        // unwrap twice to reach the bool.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(visaBanderoller)));
    }

public:
    // The polarity is the reverse of the other two flags: false is what makes GNOME count as do
    // not disturb.
    bool visaBanderoller = true;
};

class Xfconf : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")
public Q_SLOTS:
    QDBusVariant GetProperty(const QString& kanal, const QString& egenskap) {
        if (kanal != QLatin1String("xfce4-notifyd") || egenskap != QLatin1String("/do-not-disturb"))
            return QDBusVariant(QVariant());
        // Wrapped once, unlike the answer of Portal::Read.
        return QDBusVariant(tyst);
    }

public:
    bool tyst = false;
};

class StorEj : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(buss.adress.isEmpty()) << "dbus-daemon did not start";
        trad.start();
        // QtDBus delivers a call in the thread the object lives in. Left in the test thread, the
        // objects could not answer while storEj() blocks that thread.
        notiser.moveToThread(&trad);
        portal.moveToThread(&trad);
        xfconf.moveToThread(&trad);
        tjanst = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(buss.adress, "tjanst"));
        ASSERT_TRUE(tjanst->isConnected());
        // Exporting an object does not claim a bus name. These paths stay registered for the whole
        // test, and the rows switch only the names.
        tjanst->registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notiser,
                               QDBusConnection::ExportAllProperties);
        tjanst->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                               QDBusConnection::ExportAllSlots);
        tjanst->registerObject(QStringLiteral("/org/xfce/Xfconf"), &xfconf, QDBusConnection::ExportAllSlots);
    }
    void TearDown() override {
        for (const char* namn :
             {"org.freedesktop.Notifications", "org.freedesktop.portal.Desktop", "org.xfce.Xfconf"})
            tjanst->unregisterService(QString::fromLatin1(namn));
        // The handle goes before the connection is closed by name, since a connection stays open
        // as long as a QDBusConnection still refers to it.
        tjanst.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("tjanst"));
        // The thread runs an event loop, so wait() without quit() would never return. It must have
        // ended before the objects in it and the QThread itself are destroyed.
        trad.quit();
        trad.wait();
    }

    QThread trad;
    Notiser notiser;
    Portal portal;
    Xfconf xfconf;
    std::unique_ptr<QDBusConnection> tjanst;
};

TEST_F(StorEj, NotificationServerGnomeAndXfceSettingsAreRead) {
    struct Fall {
        const char* skrivbord;
        bool notisserver, portaltjanst, xfconftjanst;
        bool sparrad, banderoller, xfcetyst;
        bool vantat;
    } const fall[] = {
        {"KDE", true, false, false, true, true, false, true},
        {"KDE", true, false, false, false, true, false, false},
        {"GNOME", true, true, false, false, false, false, true},
        {"GNOME", true, true, false, false, true, false, false},
        {"KDE", false, true, false, false, false, false, false}, // GNOME's setting counts only on GNOME
        {"XFCE", false, false, true, false, true, true, true},
        {"XFCE", false, false, true, false, true, false, false},
        {"KDE", false, false, true, false, true, true, false},    // XFCE's only on XFCE
        {"KDE", false, false, false, false, false, false, false}, // no one answers
        {"XFCE", false, false, false, false, true, true, false},
    };
    // One object serves all rows, so an answer remembered from an earlier row shows up as an
    // error: the first two rows differ only in the inhibited flag and expect true, then false.
    const auto skrivbord = skapaQtSkrivbord();
    for (const Fall& c : fall) {
        qputenv("XDG_CURRENT_DESKTOP", c.skrivbord);
        notiser.sparrad = c.sparrad;
        portal.visaBanderoller = c.banderoller;
        xfconf.tyst = c.xfcetyst;
        // The result is ignored: giving up a name that was not held, as in the first row, just
        // returns false.
        const auto tjanstPa = [&](const char* namn, bool pa) {
            pa ? tjanst->registerService(QString::fromLatin1(namn))
               : tjanst->unregisterService(QString::fromLatin1(namn));
        };
        tjanstPa("org.freedesktop.Notifications", c.notisserver);
        tjanstPa("org.freedesktop.portal.Desktop", c.portaltjanst);
        tjanstPa("org.xfce.Xfconf", c.xfconftjanst);
        EXPECT_EQ(skrivbord->storEj(), c.vantat)
            << c.skrivbord << " server " << c.notisserver << " portal " << c.portaltjanst << " inhibited "
            << c.sparrad << " banners " << c.banderoller << " xfconf " << c.xfconftjanst << " dnd "
            << c.xfcetyst;
    }
}

} // namespace

#include "test_stor_ej.moc"
