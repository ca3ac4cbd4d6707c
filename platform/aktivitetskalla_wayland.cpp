#include "platform/aktivitetskallor.h"

#if defined(RASTINO_WAYLAND)

#include "ext-idle-notify-v1-client-protocol.h"

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <cstring>
#include <wayland-client.h>

namespace {

constexpr int kGransMs = 1000;

// The compositor's ext-idle-notify-v1 on a connection of our own: it says "idled" after a second
// without input and "resumed" at the next input. The idle time is counted from the idled event; its
// events arrive through the event loop like any socket's, so nothing wakes the program on a timer.
class WaylandTomgang : public Tomgangskalla {
public:
    ~WaylandTomgang() override {
        lasare_.reset();
        if (notis_)
            ext_idle_notification_v1_destroy(notis_);
        if (notifierare_)
            ext_idle_notifier_v1_destroy(notifierare_);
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
        static const wl_registry_listener lyssnare = {&WaylandTomgang::global, &WaylandTomgang::globalBort};
        wl_registry_add_listener(register_, &lyssnare, this);
        if (wl_display_roundtrip(skarm_) < 0 || !plats_ || !notifierare_)
            return false;
        notis_ = ext_idle_notifier_v1_get_idle_notification(notifierare_, kGransMs, plats_);
        static const ext_idle_notification_v1_listener notislyssnare = {&WaylandTomgang::vilar,
                                                                        &WaylandTomgang::tillbaka};
        ext_idle_notification_v1_add_listener(notis_, &notislyssnare, this);
        if (wl_display_roundtrip(skarm_) < 0)
            return false;
        lasare_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(skarm_), QSocketNotifier::Read);
        QObject::connect(lasare_.get(), &QSocketNotifier::activated, lasare_.get(), [this] { las(); });
        return true;
    }

    std::optional<qint64> tomgangMs() override {
        if (!lasare_)
            return std::nullopt; // the compositor went away
        return sedan_.isValid() ? sedan_.elapsed() + kGransMs : 0;
    }

private:
    void las() {
        if (wl_display_dispatch(skarm_) < 0)
            lasare_.reset();
    }

    static void global(void* data, wl_registry* r, uint32_t namn, const char* granssnitt, uint32_t) {
        auto* s = static_cast<WaylandTomgang*>(data);
        if (!s->plats_ && std::strcmp(granssnitt, wl_seat_interface.name) == 0)
            s->plats_ = static_cast<wl_seat*>(wl_registry_bind(r, namn, &wl_seat_interface, 1));
        else if (std::strcmp(granssnitt, ext_idle_notifier_v1_interface.name) == 0)
            s->notifierare_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(r, namn, &ext_idle_notifier_v1_interface, 1));
    }
    static void globalBort(void*, wl_registry*, uint32_t) {}
    static void vilar(void* data, ext_idle_notification_v1*) {
        static_cast<WaylandTomgang*>(data)->sedan_.start();
    }
    static void tillbaka(void* data, ext_idle_notification_v1*) {
        static_cast<WaylandTomgang*>(data)->sedan_.invalidate();
    }

    wl_display* skarm_ = nullptr;
    wl_registry* register_ = nullptr;
    wl_seat* plats_ = nullptr;
    ext_idle_notifier_v1* notifierare_ = nullptr;
    ext_idle_notification_v1* notis_ = nullptr;
    std::unique_ptr<QSocketNotifier> lasare_;
    QElapsedTimer sedan_; // valid while the user is idle
};

} // namespace

std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang() {
    auto k = std::make_unique<WaylandTomgang>();
    if (!k->oppna())
        return nullptr;
    return k;
}

#else

std::unique_ptr<Aktivitetskalla> skapaWaylandTomgang() {
    return nullptr;
}

#endif
