/*
 * Measures idle time by listening to a Wayland compositor on a separate client connection. oppna
 * connects, collects the globals, asks for idle events and hands the socket to a QSocketNotifier.
 * From then on las dispatches what arrives, and vilar and tillbaka start and invalidate the clock
 * that tomgangMs reads. A lost connection removes the notifier, after which tomgangMs gives no
 * value. Without RASTINO_WAYLAND both factories return null.
 */
#include "platform/aktivitetskallor.h"

#if defined(RASTINO_WAYLAND)

#include "ext-idle-notify-v1-client-protocol.h"
#if defined(RASTINO_KDE_IDLE)
#include "kde-idle-client-protocol.h"
#endif

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstring>
#include <wayland-client.h>

namespace {

// Used both as the limit asked of the compositor and as the time added in tomgangMs; the two must
// stay the same, or the idle time is wrong by the difference.
constexpr int kGransMs = 1000;

// The compositor's idle notification on a connection of our own, whatever platform the windows use:
// it says "idled" after a second without input and "resumed" at the next input. The idle time is
// counted from the idled event; its events arrive through the event loop like any socket's, so
// nothing wakes the program on a timer. The two protocols say the same in other words: the standard
// ext-idle-notify-v1, and org_kde_kwin_idle where the compositor predates it.
class WaylandTomgang : public Tomgangskalla {
public:
    explicit WaylandTomgang(Kalltyp protokoll)
        : protokoll_(protokoll) {}

    // The notifier goes first, so that nothing reads the socket during the teardown. The display
    // goes last, because the other objects live on its connection. The pointers are tested since
    // oppna may have stopped halfway.
    ~WaylandTomgang() override {
        lasare_.reset();
        if (notis_)
            ext_idle_notification_v1_destroy(notis_);
        if (notifierare_)
            ext_idle_notifier_v1_destroy(notifierare_);
#if defined(RASTINO_KDE_IDLE)
        if (kdeTidsgrans_)
            org_kde_kwin_idle_timeout_release(kdeTidsgrans_);
        if (kdeIdle_)
            org_kde_kwin_idle_destroy(kdeIdle_);
#endif
        if (plats_)
            wl_seat_destroy(plats_);
        if (register_)
            wl_registry_destroy(register_);
        if (skarm_)
            wl_display_disconnect(skarm_);
    }

    bool oppna() {
        skarm_ = wl_display_connect(nullptr);
        if (!skarm_)
            return false;
        register_ = wl_display_get_registry(skarm_);
        // libwayland keeps the pointer to the listener and does not copy it, so the struct must
        // outlive this call; hence static.
        static const wl_registry_listener lyssnare = {&WaylandTomgang::global, &WaylandTomgang::globalBort};
        wl_registry_add_listener(register_, &lyssnare, this);
        // The first round trip runs the global callback, which sets plats_ and the protocol's
        // object; bevaka needs both, so it cannot come earlier.
        if (wl_display_roundtrip(skarm_) < 0 || !plats_ || !bevaka())
            return false;
        // The second round trip sends the request made in bevaka and waits until the compositor
        // has handled it, so a refusal shows here and not after the source has been chosen.
        if (wl_display_roundtrip(skarm_) < 0)
            return false;
        lasare_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(skarm_), QSocketNotifier::Read);
        QObject::connect(lasare_.get(), &QSocketNotifier::activated, lasare_.get(), [this] { las(); });
        return true;
    }

    std::optional<qint64> tomgangMs() override {
        if (!lasare_)
            return std::nullopt; // the compositor went away
        // The idled event comes kGransMs after the last input, so 2500 ms on the clock means 3500
        // ms of idle time. Until that event the answer is 0, even if part of a second has gone by
        // without input.
        return sedan_.isValid() ? sedan_.elapsed() + kGransMs : 0;
    }

private:
    // Asks for the idle events in the chosen protocol; false where the compositor does not offer it.
    bool bevaka() {
        if (notifierare_) {
            notis_ = ext_idle_notifier_v1_get_idle_notification(notifierare_, kGransMs, plats_);
            static const ext_idle_notification_v1_listener l = {
                &WaylandTomgang::vilar<ext_idle_notification_v1>,
                &WaylandTomgang::tillbaka<ext_idle_notification_v1>};
            ext_idle_notification_v1_add_listener(notis_, &l, this);
            return true;
        }
#if defined(RASTINO_KDE_IDLE)
        if (kdeIdle_) {
            kdeTidsgrans_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, plats_, kGransMs);
            static const org_kde_kwin_idle_timeout_listener l = {
                &WaylandTomgang::vilar<org_kde_kwin_idle_timeout>,
                &WaylandTomgang::tillbaka<org_kde_kwin_idle_timeout>};
            org_kde_kwin_idle_timeout_add_listener(kdeTidsgrans_, &l, this);
            return true;
        }
#endif
        return false;
    }

    void las() {
        if (wl_display_dispatch(skarm_) < 0)
            lasare_.reset();
    }

    // Called for each object the compositor announces. The first seat is kept and later ones are
    // ignored. Only the protocol chosen in the constructor is bound; if it is not offered its
    // pointer stays null and bevaka returns false. Version 1 is asked for because any compositor
    // with the interface has it.
    static void global(void* data, wl_registry* r, uint32_t namn, const char* granssnitt, uint32_t) {
        auto* s = static_cast<WaylandTomgang*>(data);
        if (!s->plats_ && std::strcmp(granssnitt, wl_seat_interface.name) == 0)
            s->plats_ = static_cast<wl_seat*>(wl_registry_bind(r, namn, &wl_seat_interface, 1));
        else if (s->protokoll_ == Kalltyp::IdleNotify &&
                 std::strcmp(granssnitt, ext_idle_notifier_v1_interface.name) == 0)
            s->notifierare_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(r, namn, &ext_idle_notifier_v1_interface, 1));
#if defined(RASTINO_KDE_IDLE)
        else if (s->protokoll_ == Kalltyp::KdeIdle &&
                 std::strcmp(granssnitt, org_kde_kwin_idle_interface.name) == 0)
            s->kdeIdle_ =
                static_cast<org_kde_kwin_idle*>(wl_registry_bind(r, namn, &org_kde_kwin_idle_interface, 1));
#endif
    }
    // Nothing is done when an object disappears, but the listener must have a function for the
    // event.
    static void globalBort(void*, wl_registry*, uint32_t) {}
    // The type parameter only gives the callback the signature that each protocol's listener
    // expects; the work is the same for both.
    template <typename T> static void vilar(void* data, T*) {
        static_cast<WaylandTomgang*>(data)->sedan_.start();
    }
    template <typename T> static void tillbaka(void* data, T*) {
        // An invalid clock is how tomgangMs knows that the user is active.
        static_cast<WaylandTomgang*>(data)->sedan_.invalidate();
    }

    Kalltyp protokoll_;
    wl_display* skarm_ = nullptr;
    wl_registry* register_ = nullptr;
    wl_seat* plats_ = nullptr;
    ext_idle_notifier_v1* notifierare_ = nullptr;
    ext_idle_notification_v1* notis_ = nullptr;
#if defined(RASTINO_KDE_IDLE)
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTidsgrans_ = nullptr;
#endif
    std::unique_ptr<QSocketNotifier> lasare_;
    QElapsedTimer sedan_; // valid while the user is idle
};

std::unique_ptr<Aktivitetskalla> oppnad(Kalltyp protokoll) {
    auto k = std::make_unique<WaylandTomgang>(protokoll);
    // After a failure k is destroyed on return, and its destructor releases what oppna had time to
    // create.
    if (!k->oppna())
        return nullptr;
    return k;
}

} // namespace

std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang() {
    return oppnad(Kalltyp::IdleNotify);
}

std::unique_ptr<Aktivitetskalla> skapaKdeTomgang() {
#if defined(RASTINO_KDE_IDLE)
    return oppnad(Kalltyp::KdeIdle);
#else
    // Null makes this protocol look like one the compositor does not offer.
    return nullptr;
#endif
}

#else

std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang() {
    return nullptr;
}

std::unique_ptr<Aktivitetskalla> skapaKdeTomgang() {
    return nullptr;
}

#endif
