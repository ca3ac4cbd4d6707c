#include "platform/aktivitetskallor.h"
#include "platform/riktiga.h"

#include "hooks/rastextras.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <cstdio>
#include <vector>

namespace {

// Where the activity cannot be read: nothing is started, and the program counts by the clock.
class IngenAktivitet : public Tomgangskalla {
public:
    Aktivitetssort sort() const override { return Aktivitetssort::Ingen; }
};

// A desktop's idle time in milliseconds over the session bus, asked at each check. A bus that does
// not answer within a second counts as no news: the stamps stay as they were.
class DbusTomgang : public Tomgangskalla {
public:
    DbusTomgang(QString tjanst, QString sokvag, QString granssnitt, QString metod, int msPerEnhet)
        : fraga_(QDBusMessage::createMethodCall(tjanst, sokvag, granssnitt, metod))
        , msPerEnhet_(msPerEnhet) {}

    std::optional<qint64> tomgangMs() override {
        const QDBusMessage svar = QDBusConnection::sessionBus().call(fraga_, QDBus::Block, 1000);
        if (svar.type() != QDBusMessage::ReplyMessage || svar.arguments().isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint64 varde = svar.arguments().constFirst().toLongLong(&ok);
        if (!ok || varde < 0)
            return std::nullopt;
        return varde * msPerEnhet_;
    }

    bool svarar() { return tomgangMs().has_value(); }

private:
    QDBusMessage fraga_;
    int msPerEnhet_;
};

std::unique_ptr<Aktivitetskalla> omSvarar(std::unique_ptr<DbusTomgang> k) {
    if (!QDBusConnection::sessionBus().isConnected() || !k->svarar())
        return nullptr;
    return k;
}

} // namespace

std::unique_ptr<Aktivitetskalla> skapaMutterTomgang() {
    return omSvarar(std::make_unique<DbusTomgang>(
        QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
        QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"), 1));
}

// The freedesktop interface gives whole seconds.
std::unique_ptr<Aktivitetskalla> skapaSkarmslackareTomgang() {
    return omSvarar(std::make_unique<DbusTomgang>(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"), 1000));
}

std::unique_ptr<Aktivitetskalla> skapaAktivitetskalla() {
    using Skapare = std::unique_ptr<Aktivitetskalla> (*)();
    std::vector<Skapare> ordning = {skapaWaylandTomgang, skapaMutterTomgang, skapaSkarmslackareTomgang};
    // Under Xwayland the library sees only the input that goes to X windows: in a Wayland session
    // the desktop's idle information comes first, the library after it.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        ordning.push_back(skapaAktivitetsbibliotek);
    else
        ordning.insert(ordning.begin(), skapaAktivitetsbibliotek);
    for (Skapare skapa : ordning) {
        if (auto k = skapa())
            return k;
    }
    std::fputs(RASTEXTRAS_OTILLGANGLIG "\n", stderr);
    return std::make_unique<IngenAktivitet>();
}
