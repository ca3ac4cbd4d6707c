/* Pure rules shared by the X11 and the Win32 activity source: what an input event is reported as,
 * and the throttle. No system headers, so that both sources and the tests use the same code. */
#ifndef RASTEXTRAS_REGLER_H
#define RASTEXTRAS_REGLER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* At most one notification of a kind in this many milliseconds. */
#define RX_STRYPNING_MS 250
/* X11: after a notification the activity thread sleeps this much longer than the throttle before it
 * reads again, so that under steady input the next event is already there when it wakes (one wake-up
 * per notification); a notification of the other kind waits at most as long. */
#define RX_EFTERSLAP_MS 50
/* X11: when that reading finds the input went on all through the throttle, the thread sleeps this
 * long before the next one, and a notification of the other kind may wait as long. Under steady
 * input a notification then comes every two seconds with the age of the newest input, and a question
 * in between reads what is queued; a single press after a quiet moment still goes out at once. */
#define RX_STADIG_MS 2000

typedef struct rx_strypning {
    int har_slappt;     /* a notification has passed since the last reset */
    uint64_t senast_ms; /* when it passed, on a monotonic clock */
} rx_strypning;

void rx_nollstall(rx_strypning* s);
/* 1 when a notification at nu_ms may be sent (and remembers it), 0 when it is swallowed. */
int rx_slapp_igenom(rx_strypning* s, uint64_t nu_ms);

typedef enum rx_slag { RX_INGET = 0, RX_MUS = 1, RX_TANGENT = 2 } rx_slag;

typedef struct rx_notis {
    rx_slag slag;
    long parameter; /* first parameter of the message */
} rx_notis;

/* XInput2 raw event types (the values of XI2.h, checked where that header is used). */
#define RX_XI_RAW_KEY_PRESS 13
#define RX_XI_RAW_KEY_RELEASE 14
#define RX_XI_RAW_BUTTON_PRESS 15
#define RX_XI_RAW_BUTTON_RELEASE 16
#define RX_XI_RAW_MOTION 17

/* X11: a key press is a keyboard notification, a button press (wheel turns are buttons 4 to 7) a
 * mouse notification with RASTEXTRAS_MUS_KNAPP; everything else nothing. */
rx_notis rx_tolka_xi(int xi_typ);

/* Win32: the message that a low-level mouse or keyboard hook is called with. Button presses and
 * wheel turns pass on their message; moves, releases and key releases are nothing. */
rx_notis rx_tolka_musmeddelande(unsigned meddelande);
rx_notis rx_tolka_tangentmeddelande(unsigned meddelande);

#ifdef __cplusplus
}
#endif

#endif
