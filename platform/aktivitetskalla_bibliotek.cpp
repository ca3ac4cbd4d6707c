#include "core/aktivitetskalla.h"
#include "platform/aktivitetskallor.h"

#include "hooks/rastextras.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(RASTINO_XCB)
#include <xcb/xcb.h>
#endif

namespace {

#if defined(RASTINO_XCB)
// The offscreen platform also answers as an X11 application, but without a connection.
xcb_connection_t* x11Anslutning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

// The library's messages arrive at the main window's native window; this filter takes them off the
// event stream and hands them on.
class Aktivitetsbibliotek : public Aktivitetskalla, public QAbstractNativeEventFilter {
public:
    Aktivitetsbibliotek() {
#if defined(RASTINO_XCB)
        // Only an X11 window can take the library's ClientMessages: on another platform (Wayland,
        // offscreen) winId() is no X window and the library is not started.
        if (xcb_connection_t* c = x11Anslutning()) {
            const char namn[] = RASTEXTRAS_ATOM;
            xcb_intern_atom_reply_t* svar =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof namn - 1, namn), nullptr);
            if (svar) {
                atom_ = svar->atom;
                free(svar);
            }
        }
#endif
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installNativeEventFilter(this);
    }
    ~Aktivitetsbibliotek() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    void startaMus(std::uintptr_t fonster, int meddelande) override {
        fonster_ = fonster;
        mus_ = meddelande;
        if (kanTaEmot())
            MouseHook_Start(fonster, static_cast<unsigned>(meddelande));
    }
    void startaTangentbord(std::uintptr_t fonster, int meddelande) override {
        fonster_ = fonster;
        tangent_ = meddelande;
        if (kanTaEmot())
            KeyboardHook_Start(fonster, static_cast<unsigned>(meddelande));
    }
    void stoppaMus() override {
        MouseHook_Stop();
    }
    void stoppaTangentbord() override {
        KeyboardHook_Stop();
    }
    std::optional<qint64> sedanMs(Inmatning slag) override {
        const int64_t ms = slag == Inmatning::Mus ? MouseHook_LastInputAge() : KeyboardHook_LastInputAge();
        return ms >= 0 ? std::optional<qint64>(ms) : std::nullopt;
    }

    bool nativeEventFilter(const QByteArray& typ, void* meddelande, qintptr* resultat) override {
        Q_UNUSED(resultat);
#if defined(Q_OS_WIN)
        if (typ != "windows_generic_MSG")
            return false;
        const MSG* m = static_cast<const MSG*>(meddelande);
        if (reinterpret_cast<std::uintptr_t>(m->hwnd) != fonster_ || !vart(static_cast<int>(m->message)))
            return false;
        leverera(static_cast<int>(m->message), static_cast<long>(m->wParam), static_cast<qint64>(m->lParam));
        return true;
#elif defined(RASTINO_XCB)
        if (typ != "xcb_generic_event_t" || atom_ == 0)
            return false;
        const auto* h = static_cast<const xcb_generic_event_t*>(meddelande);
        if ((h->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* cm = static_cast<const xcb_client_message_event_t*>(meddelande);
        if (cm->type != atom_ || cm->format != 32 || cm->window != fonster_)
            return false;
        const int nummer = static_cast<int>(cm->data.data32[0]);
        if (!vart(nummer))
            return false;
        // A library without ages leaves the field 0: the input came as the notification did.
        const auto alder = static_cast<int32_t>(cm->data.data32[2]);
        leverera(nummer, static_cast<long>(static_cast<int32_t>(cm->data.data32[1])), alder > 0 ? alder : 0);
        return true;
#else
        Q_UNUSED(typ);
        Q_UNUSED(meddelande);
        return false;
#endif
    }

private:
    // The same one line as the library's when it cannot read the activity itself.
    bool kanTaEmot() {
#if defined(Q_OS_WIN)
        return true;
#elif defined(RASTINO_XCB)
        if (atom_ != 0)
            return true;
#endif
        if (!meddelat_) {
            meddelat_ = true;
            std::fputs(RASTEXTRAS_OTILLGANGLIG "\n", stderr);
        }
        return false;
    }

    bool vart(int nummer) const {
        return nummer != 0 && (nummer == mus_ || nummer == tangent_);
    }

    std::uintptr_t fonster_ = 0;
    int mus_ = 0;
    int tangent_ = 0;
    bool meddelat_ = false;
#if defined(RASTINO_XCB)
    xcb_atom_t atom_ = 0;
#endif
};

} // namespace

std::unique_ptr<Aktivitetskalla> skapaAktivitetsbibliotek() {
#if defined(RASTINO_XCB)
    if (!x11Anslutning())
        return nullptr;
#endif
    return std::make_unique<Aktivitetsbibliotek>();
}
