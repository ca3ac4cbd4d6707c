/*
 * Picks the source that tells whether the user is active. skapaAktivitetskalla goes through the
 * candidates of kallordning in order and keeps the first whose factory returns an object; the two
 * D-Bus factories do so only after a trial question has been answered. If none does, one line goes
 * to stderr and an IngenAktivitet is returned, so the result is not null.
 */
#include "platform/aktivitetskallor.h"
#include "platform/plattformsval.h"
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
    // The question is built once and sent again at each check; msPerEnhet is the number of
    // milliseconds in one unit of the answer.
    DbusTomgang(QString tjanst, QString sokvag, QString granssnitt, QString metod, int msPerEnhet)
        : fraga_(QDBusMessage::createMethodCall(tjanst, sokvag, granssnitt, metod))
        , msPerEnhet_(msPerEnhet) {}

    std::optional<qint64> tomgangMs() override {
        // QDBus::Block waits without running the event loop, so a silent service holds up the
        // calling thread for as long as 1000 ms.
        const QDBusMessage svar = QDBusConnection::sessionBus().call(fraga_, QDBus::Block, 1000);
        if (svar.type() != QDBusMessage::ReplyMessage || svar.arguments().isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint64 varde = svar.arguments().constFirst().toLongLong(&ok);
        if (!ok || varde < 0)
            return std::nullopt;
        // An answer of 42 with 1000 ms per unit gives 42000; one that is negative or no number has
        // already been turned away.
        return varde * msPerEnhet_;
    }

    bool svarar() { return tomgangMs().has_value(); }

private:
    QDBusMessage fraga_;
    int msPerEnhet_;
};

std::unique_ptr<Aktivitetskalla> omSvarar(std::unique_ptr<DbusTomgang> k) {
    // The connection is tested first, so no question is put to a missing bus. On a null return k
    // is destroyed here.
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

std::vector<Kalltyp> kallordning(bool waylandsession) {
    std::vector<Kalltyp> ordning = {Kalltyp::IdleNotify, Kalltyp::KdeIdle, Kalltyp::Mutter,
                                    Kalltyp::Skarmslackare};
    // Outside a Wayland session the library is tried first and the idle sources remain as
    // fallbacks; in one it is left out altogether.
    if (!waylandsession)
        ordning.insert(ordning.begin(), Kalltyp::Bibliotek);
    return ordning;
}

std::unique_ptr<Aktivitetskalla> skapaAktivitetskalla() {
    for (Kalltyp typ : kallordning(Startlage::franMiljon(0, nullptr).waylandsession())) {
        std::unique_ptr<Aktivitetskalla> k;
        switch (typ) {
        case Kalltyp::Bibliotek:
            k = skapaAktivitetsbibliotek();
            break;
        case Kalltyp::IdleNotify:
            k = skapaWaylandTomgang();
            break;
        case Kalltyp::KdeIdle:
            k = skapaKdeTomgang();
            break;
        case Kalltyp::Mutter:
            k = skapaMutterTomgang();
            break;
        case Kalltyp::Skarmslackare:
            k = skapaSkarmslackareTomgang();
            break;
        }
        if (k)
            return k;
    }
    std::fputs(RASTEXTRAS_OTILLGANGLIG "\n", stderr);
    return std::make_unique<IngenAktivitet>();
}
