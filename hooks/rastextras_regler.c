#include "hooks/rastextras_regler.h"

#include "hooks/rastextras.h"

/* Window message numbers, fixed by the Win32 API; spelt out so that the rules build anywhere. */
enum {
    RX_WM_KEYDOWN = 0x0100,
    RX_WM_SYSKEYDOWN = 0x0104,
    RX_WM_LBUTTONDOWN = 0x0201,
    RX_WM_RBUTTONDOWN = 0x0204,
    RX_WM_MBUTTONDOWN = 0x0207,
    RX_WM_MOUSEWHEEL = 0x020A,
    RX_WM_XBUTTONDOWN = 0x020B,
    RX_WM_MOUSEHWHEEL = 0x020E
};

void rx_nollstall(rx_strypning* s) {
    s->har_slappt = 0;
    s->senast_ms = 0;
}

int rx_slapp_igenom(rx_strypning* s, uint64_t nu_ms) {
    /* A clock that went back (it should not) lets the next one through rather than blocking all
     * notifications until it has caught up again. */
    if (s->har_slappt && nu_ms >= s->senast_ms && nu_ms - s->senast_ms < RX_STRYPNING_MS)
        return 0;
    s->har_slappt = 1;
    s->senast_ms = nu_ms;
    return 1;
}

static rx_notis notis(rx_slag slag, long parameter) {
    rx_notis n;
    n.slag = slag;
    n.parameter = parameter;
    return n;
}

rx_notis rx_tolka_xi(int xi_typ) {
    switch (xi_typ) {
    case RX_XI_RAW_KEY_PRESS:
        return notis(RX_TANGENT, 0);
    case RX_XI_RAW_BUTTON_PRESS:
        return notis(RX_MUS, RASTEXTRAS_MUS_KNAPP);
    default:
        return notis(RX_INGET, 0);
    }
}

rx_notis rx_tolka_musmeddelande(unsigned meddelande) {
    switch (meddelande) {
    case RX_WM_LBUTTONDOWN:
    case RX_WM_RBUTTONDOWN:
    case RX_WM_MBUTTONDOWN:
    case RX_WM_MOUSEWHEEL:
    case RX_WM_XBUTTONDOWN:
    case RX_WM_MOUSEHWHEEL:
        return notis(RX_MUS, (long)meddelande);
    default:
        return notis(RX_INGET, 0);
    }
}

rx_notis rx_tolka_tangentmeddelande(unsigned meddelande) {
    if (meddelande == RX_WM_KEYDOWN || meddelande == RX_WM_SYSKEYDOWN)
        return notis(RX_TANGENT, 0);
    return notis(RX_INGET, 0);
}
