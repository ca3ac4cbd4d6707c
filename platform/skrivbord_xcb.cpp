#include "platform/skrivbord.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#ifdef RASTINO_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* namn, bool finnsRedan) {
    xcb_intern_atom_reply_t* svar = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, finnsRedan ? 1 : 0, static_cast<uint16_t>(strlen(namn)), namn), nullptr);
    if (!svar)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = svar->atom;
    free(svar);
    return a;
}

// Up to n 32-bit values of a window property; fewer (none) when it is missing or of another format.
int lasEgenskap(xcb_connection_t* c, xcb_window_t fonster, xcb_atom_t namn, xcb_atom_t typ, quint32* ut,
                int n) {
    xcb_get_property_reply_t* svar = xcb_get_property_reply(
        c, xcb_get_property(c, 0, fonster, namn, typ, 0, static_cast<uint32_t>(n)), nullptr);
    if (!svar)
        return 0;
    int antal = 0;
    if (svar->format == 32) {
        antal = std::min(n, xcb_get_property_value_length(svar) / 4);
        memcpy(ut, xcb_get_property_value(svar), static_cast<size_t>(antal) * 4);
    }
    free(svar);
    return antal;
}

// The X server's time now, from a property change on a window of a connection of our own, so that
// the event never passes through Qt's queue; the current time of the protocol when the server cannot
// be reached.
xcb_timestamp_t servertid() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_timestamp_t tid = XCB_CURRENT_TIME;
    const xcb_screen_t* skarm =
        xcb_connection_has_error(c) ? nullptr : xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (skarm) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t handelser = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, skarm->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &handelser);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        // None when the connection breaks.
        while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
            const bool andrad = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (andrad)
                tid = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
            free(e);
            if (andrad)
                break;
        }
    }
    xcb_disconnect(c);
    return tid;
}

// The window manager's view of the desktop (EWMH) and the hints that Qt leaves out. Everything is read
// when asked; only the window manager's offers of the focus are watched.
class XcbSkrivbord : public Skrivbord, private QAbstractNativeEventFilter {
public:
    explicit XcbSkrivbord(xcb_connection_t* c, xcb_window_t rot)
        : c_(c)
        , rot_(rot)
        , protokoll_(atom(c, "WM_PROTOCOLS", false))
        , taFokus_(atom(c, "WM_TAKE_FOCUS", false)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XcbSkrivbord() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    Bildskarm pekarensSkarm() const override { return qt_->pekarensSkarm(); }
    bool storEj() override { return qt_->storEj(); }
    QPixmap bakom(const QRect& yta) override { return qt_->bakom(yta); }

    bool helskarm() override {
        const quint32 fonster = aktivt();
        if (fonster == XCB_NONE)
            return false;
        quint32 lagen[32];
        const int n = lasEgenskap(c_, fonster, tillstand_, XCB_ATOM_ATOM, lagen, 32);
        return std::find(lagen, lagen + n, helskarm_) != lagen + n;
    }

    // Per-pixel translucency needs a compositor; one runs when the _NET_WM_CM_S0 selection has an
    // owner.
    bool blandar() override {
        const xcb_atom_t a = atom(c_, "_NET_WM_CM_S0", true);
        if (a == XCB_ATOM_NONE)
            return false;
        xcb_get_selection_owner_reply_t* agare =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, a), nullptr);
        const bool finns = agare && agare->owner != XCB_NONE;
        free(agare);
        return finns;
    }

    // A window manager refuses to minimize a window whose Motif hints leave out the minimize
    // function, which Qt does for a window without a minimize button: the function is put back, the
    // button stays away.
    void tillatMinimering(QWidget* fonster) override {
        const xcb_atom_t a = atom(c_, "_MOTIF_WM_HINTS", false);
        if (a == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(fonster->winId());
        // flags, functions, decorations, input mode, status
        quint32 tips[5] = {0, 0, 0, 0, 0};
        if (lasEgenskap(c_, id, a, a, tips, 5) < 3)
            return;
        constexpr quint32 kFunktioner = 1, kAlla = 1, kMinimera = 8;
        if ((tips[0] & kFunktioner) == 0 || (tips[1] & kAlla))
            return; // every function is allowed already
        tips[1] |= kMinimera;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, a, a, 32, 5, tips);
        xcb_flush(c_);
    }

    // The urgency hint of ICCCM WM_HINTS: window managers flash the taskbar button of an urgent
    // window. Qt's own alert does not reach every one of them (icewm leaves a minimized window
    // unflashed), the hint does.
    void sattBradskande(QWidget* fonster, bool bradskande) override {
        if (!fonster->testAttribute(Qt::WA_WState_Created))
            return;
        const auto id = static_cast<xcb_window_t>(fonster->winId());
        // flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask, group
        quint32 tips[9] = {};
        lasEgenskap(c_, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, tips, 9);
        constexpr quint32 kBradskande = 1u << 8;
        const quint32 flaggor = bradskande ? tips[0] | kBradskande : tips[0] & ~kBradskande;
        if (flaggor == tips[0])
            return;
        tips[0] = flaggor;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, tips);
        xcb_flush(c_);
    }

    // Qt asks for a modal window's activation as it maps it, and the window managers (KWin, Mutter,
    // xfwm4, icewm) offer it the focus with WM_TAKE_FOCUS, which the window, shown without taking the
    // keyboard, lets pass. To KWin it then has the focus already, and it ignores every later request
    // for it. So an offer is taken up now, as a window of the globally active input model does;
    // without one the window manager is asked, with the server's time now (Qt's is that of the last
    // event it saw, older than the keys typed into another program since) and the window that is
    // really active.
    void aktivera(QWidget* fonster) override {
        if (!fonster->testAttribute(Qt::WA_WState_Created))
            return;
        const auto id = static_cast<xcb_window_t>(fonster->window()->winId());
        const xcb_timestamp_t nu = servertid();
        if (erbjuden_ == id) {
            erbjuden_ = XCB_NONE;
            xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, id, nu);
        } else {
            const quint32 nuAktivt = aktivt(); // interns the atom on first use
            xcb_client_message_event_t m = {};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = id;
            m.type = aktiv_;
            m.data.data32[0] = 1; // from an application
            m.data.data32[1] = nu;
            m.data.data32[2] = nuAktivt;
            xcb_send_event(c_, 0, rot_,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
        }
        xcb_flush(c_);
    }

private:
    // The window that the window manager calls active; none when it names none.
    quint32 aktivt() {
        if (aktiv_ == XCB_ATOM_NONE) {
            aktiv_ = atom(c_, "_NET_ACTIVE_WINDOW", false);
            tillstand_ = atom(c_, "_NET_WM_STATE", false);
            helskarm_ = atom(c_, "_NET_WM_STATE_FULLSCREEN", false);
        }
        quint32 fonster = XCB_NONE;
        if (lasEgenskap(c_, rot_, aktiv_, XCB_ATOM_WINDOW, &fonster, 1) != 1)
            return XCB_NONE;
        return fonster;
    }

    // The last window of ours that the window manager offered the focus; Qt handles the offer as well.
    bool nativeEventFilter(const QByteArray& typ, void* meddelande, qintptr*) override {
        if (typ != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(meddelande);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->format == 32 && m->type == protokoll_ && m->data.data32[0] == taFokus_)
            erbjuden_ = m->window;
        return false;
    }

    xcb_connection_t* c_;
    xcb_window_t rot_;
    const xcb_atom_t protokoll_;
    const xcb_atom_t taFokus_;
    xcb_window_t erbjuden_ = XCB_NONE;
    std::unique_ptr<Skrivbord> qt_ = skapaQtSkrivbord();
    xcb_atom_t aktiv_ = XCB_ATOM_NONE;
    xcb_atom_t tillstand_ = XCB_ATOM_NONE;
    xcb_atom_t helskarm_ = XCB_ATOM_NONE;
};

} // namespace
#endif

std::unique_ptr<Skrivbord> skapaSkrivbord() {
#ifdef RASTINO_XCB
    // The offscreen platform has an X11 interface without a server behind it.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* c = x11->connection();
            if (const xcb_setup_t* oppning = c ? xcb_get_setup(c) : nullptr) {
                const xcb_screen_t* skarm = xcb_setup_roots_iterator(oppning).data;
                if (skarm)
                    return std::make_unique<XcbSkrivbord>(c, skarm->root);
            }
        }
    }
#endif
    // Wayland tells no program about another's fullscreen state.
    return skapaQtSkrivbord();
}
