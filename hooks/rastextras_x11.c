/* The X11 activity source: one thread with its own connection to the X server watches XInput2 raw
 * key and button presses on the root window and sends each notification as a ClientMessage to the
 * program's window.
 *
 * xcb rather than Xlib: Xlib reports a failed request (a window that has gone) through one
 * process-wide error handler whose default ends the process, and the program's toolkit has its own.
 * With xcb the errors of our requests come back on our own connection, where they are dropped.
 *
 * The thread blocks in poll() on the connection and on an eventfd for the public calls, so it does
 * not run without input. */
#define _GNU_SOURCE
#include "hooks/rastextras.h"
#include "hooks/rastextras_regler.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

_Static_assert(XCB_INPUT_RAW_KEY_PRESS == RX_XI_RAW_KEY_PRESS, "XI raw key press");
_Static_assert(XCB_INPUT_RAW_BUTTON_PRESS == RX_XI_RAW_BUTTON_PRESS, "XI raw button press");
_Static_assert(XCB_INPUT_RAW_MOTION == RX_XI_RAW_MOTION, "XI raw motion");

enum { MUS = 0, TANGENT = 1, SLAG = 2 };

static const uint32_t masker[SLAG] = {XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS,
                                      XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};

typedef struct mal {
    int aktiv;
    xcb_window_t fonster;
    uint32_t meddelande;
    rx_strypning strypning;
} mal;

/* One public call at a time. */
static pthread_mutex_t styrning = PTHREAD_MUTEX_INITIALIZER;
/* What the thread reads while it runs: the targets, their throttles and the request to end. */
static pthread_mutex_t lage = PTHREAD_MUTEX_INITIALIZER;
static mal mal_[SLAG];
static int sluta_;
static int trad_slut_; /* the thread has left its loop */
/* A public call that changed the targets waits until the thread has the new selection in force at
 * the server, so that input right after a start call is seen, and none after a stop call. */
static pthread_cond_t utfort_andrat = PTHREAD_COND_INITIALIZER;
static unsigned begard_, utford_;

/* Set up by the public calls before the thread starts and released by them after it has ended. */
static int tradar_;
static pthread_t trad_;
static xcb_connection_t* anslutning_;
static int vacka_fd_ = -1;
static xcb_window_t rot_;
static uint8_t xi_opkod_;
static xcb_atom_t atom_;
static int meddelat_;

static uint64_t klocka_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u;
}

static void valj(xcb_connection_t* c, xcb_window_t rot, uint32_t bitar) {
    struct {
        xcb_input_event_mask_t huvud;
        uint32_t bitar;
    } m;
    m.huvud.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    m.huvud.mask_len = 1;
    m.bitar = bitar;
    xcb_input_xi_select_events(c, rot, 1, &m.huvud);
}

/* The server's event time, carried past the wrap of its 32 bits (every 49 days). */
static uint64_t servertid(uint32_t t) {
    static uint32_t forra;
    static uint64_t varv;
    if (t < forra && forra - t > 0x80000000u)
        varv += (uint64_t)1 << 32;
    forra = t;
    return varv + t;
}

/* Sends the notification unless its kind is stopped or throttled; 1 when sent. The throttle runs on
 * the server's time of the event, so that events read late, after a sleep, are judged by when they
 * happened. */
static int skicka(xcb_connection_t* c, int slag, long parameter, uint64_t tid) {
    pthread_mutex_lock(&lage);
    mal* m = &mal_[slag];
    const int ok = m->aktiv && rx_slapp_igenom(&m->strypning, tid);
    const xcb_window_t fonster = m->fonster;
    const uint32_t meddelande = m->meddelande;
    pthread_mutex_unlock(&lage);
    if (!ok)
        return 0;
    xcb_client_message_event_t cm;
    memset(&cm, 0, sizeof cm);
    cm.response_type = XCB_CLIENT_MESSAGE;
    cm.format = 32;
    cm.window = fonster;
    cm.type = atom_;
    cm.data.data32[0] = meddelande;
    cm.data.data32[1] = (uint32_t)parameter;
    xcb_send_event(c, 0, fonster, XCB_EVENT_MASK_NO_EVENT, (const char*)&cm);
    xcb_flush(c);
    return 1;
}

/* After a notification the thread does not read the connection at all until the throttle has run
 * out, and a little longer: under steady input the next event is then already queued when it wakes,
 * so what came inside the throttle is read and dropped in one go, with no requests to the server.
 * A notification from such a reading means the input is steady: the kind then sleeps longer, and
 * unselected, so that the server neither queues nor sends what it would drop; it counts as steady
 * again when its next event comes within a throttle of its selection. */
static void* slinga(void* arg) {
    (void)arg;
    xcb_connection_t* c = anslutning_;
    const int xfd = xcb_get_file_descriptor(c);
    uint32_t valda = 0;
    uint64_t vakna[SLAG] = {0, 0};    /* while a kind is throttled: when to read again */
    int stadig[SLAG] = {0, 0};        /* that sleep is the long one, unselected */
    int utsovd[SLAG] = {0, 0};        /* a short sleep ran out since the last reading */
    uint64_t atervald[SLAG] = {0, 0}; /* when a long sleep ran out and the kind was selected again */
    unsigned utford = utford_;
    int fortsatt = 1;
    while (fortsatt) {
        int aktiv[SLAG];
        pthread_mutex_lock(&lage);
        const int sluta = sluta_;
        const unsigned begard = begard_;
        for (int i = 0; i < SLAG; ++i)
            aktiv[i] = mal_[i].aktiv;
        pthread_mutex_unlock(&lage);
        if (sluta)
            break;

        const uint64_t nu = klocka_ms();
        uint32_t bitar = 0;
        int vantan = -1;
        for (int i = 0; i < SLAG; ++i) {
            if (vakna[i] != 0 && (!aktiv[i] || nu >= vakna[i])) {
                vakna[i] = 0;
                utsovd[i] = aktiv[i] && !stadig[i];
                atervald[i] = aktiv[i] && stadig[i] ? nu : 0;
                stadig[i] = 0;
            }
            if (vakna[i] != 0) {
                const int kvar = (int)(vakna[i] - nu);
                if (vantan < 0 || kvar < vantan)
                    vantan = kvar;
            }
            if (aktiv[i] && !stadig[i])
                bitar |= masker[i];
        }
        if (bitar != valda) {
            valj(c, rot_, bitar);
            xcb_flush(c);
            valda = bitar;
        }
        if (begard != utford) {
            /* A round trip: the server has taken the selection once its reply is here. */
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
            utford = begard;
            pthread_mutex_lock(&lage);
            utford_ = utford;
            pthread_cond_broadcast(&utfort_andrat);
            pthread_mutex_unlock(&lage);
        }

        struct pollfd p[2] = {{vacka_fd_, POLLIN, 0}, {xfd, POLLIN, 0}};
        int antal_fd = 1;
        if (vantan < 0) {
            int skickat[SLAG] = {0, 0};
            xcb_generic_event_t* h;
            while ((h = xcb_poll_for_event(c)) != NULL) {
                /* Errors (type 0) of our sends to a window that has gone are dropped here. Only the
                 * event's type and time are read: never its key, button or position. */
                if ((h->response_type & 0x7f) == XCB_GE_GENERIC &&
                    ((xcb_ge_generic_event_t*)h)->extension == xi_opkod_) {
                    const xcb_input_raw_key_press_event_t* r = (const xcb_input_raw_key_press_event_t*)h;
                    const rx_notis n = rx_tolka_xi(r->event_type);
                    const int slag = n.slag == RX_MUS ? MUS : TANGENT;
                    const uint64_t tid = servertid(r->time);
                    /* One send of a kind per reading, however long the queue. */
                    if (n.slag != RX_INGET && !skickat[slag] && skicka(c, slag, n.parameter, tid)) {
                        const uint64_t nu_ms = klocka_ms();
                        skickat[slag] = 1;
                        stadig[slag] =
                            utsovd[slag] || (atervald[slag] != 0 && nu_ms - atervald[slag] < RX_STRYPNING_MS);
                        atervald[slag] = 0;
                        vakna[slag] =
                            nu_ms + (stadig[slag] ? RX_STADIG_MS : RX_STRYPNING_MS + RX_EFTERSLAP_MS);
                    }
                }
                free(h);
            }
            utsovd[MUS] = utsovd[TANGENT] = 0;
            if (xcb_connection_has_error(c))
                break;
            if (skickat[MUS] || skickat[TANGENT])
                continue; /* sleep out the throttle without reading */
            antal_fd = 2;
        }
        if (poll(p, antal_fd, vantan) < 0 && errno != EINTR)
            fortsatt = 0;
        if (p[0].revents & POLLIN) {
            uint64_t v;
            if (read(vacka_fd_, &v, sizeof v) < 0 && errno != EAGAIN)
                fortsatt = 0;
        }
    }
    pthread_mutex_lock(&lage);
    trad_slut_ = 1;
    pthread_cond_broadcast(&utfort_andrat);
    pthread_mutex_unlock(&lage);
    return NULL;
}

static void vacka(void) {
    const uint64_t ett = 1;
    if (write(vacka_fd_, &ett, sizeof ett) < 0) {
        /* The counter cannot overflow with the few calls made; nothing else can fail here. */
    }
}

/* Hands the changed targets to the thread and waits until they are in force. */
static void andra_och_vanta(void) {
    pthread_mutex_lock(&lage);
    const unsigned mitt = ++begard_;
    pthread_mutex_unlock(&lage);
    vacka();
    pthread_mutex_lock(&lage);
    while ((int)(utford_ - mitt) < 0 && !trad_slut_)
        pthread_cond_wait(&utfort_andrat, &lage);
    pthread_mutex_unlock(&lage);
}

static void stang_anslutning(void) {
    if (vacka_fd_ >= 0)
        close(vacka_fd_);
    vacka_fd_ = -1;
    if (anslutning_)
        xcb_disconnect(anslutning_);
    anslutning_ = NULL;
}

/* Connects and checks for XInput2; 0 when the activity cannot be read through this display. */
static int oppna(void) {
    int skarm = 0;
    xcb_connection_t* c = xcb_connect(NULL, &skarm);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 0;
    }
    anslutning_ = c;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    if (!ext || !ext->present) {
        stang_anslutning();
        return 0;
    }
    xi_opkod_ = ext->major_opcode;
    xcb_input_xi_query_version_reply_t* v =
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), NULL);
    const int xi2 = v && v->major_version >= 2;
    free(v);
    if (!xi2) {
        stang_anslutning();
        return 0;
    }
    xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < skarm && s.rem > 1; ++i)
        xcb_screen_next(&s);
    rot_ = s.data->root;
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof RASTEXTRAS_ATOM - 1, RASTEXTRAS_ATOM), NULL);
    atom_ = a ? a->atom : XCB_ATOM_NONE;
    free(a);
    vacka_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (atom_ == XCB_ATOM_NONE || vacka_fd_ < 0) {
        stang_anslutning();
        return 0;
    }
    return 1;
}

static int starta_trad(void) {
    sluta_ = 0;
    trad_slut_ = 0;
    /* Signals stay with the program's own threads. */
    sigset_t alla, forra;
    sigfillset(&alla);
    pthread_sigmask(SIG_SETMASK, &alla, &forra);
    const int fel = pthread_create(&trad_, NULL, slinga, NULL);
    pthread_sigmask(SIG_SETMASK, &forra, NULL);
    if (fel != 0)
        return 0;
    pthread_setname_np(trad_, "rastextras");
    tradar_ = 1;
    return 1;
}

static void avsluta_trad(void) {
    pthread_mutex_lock(&lage);
    sluta_ = 1;
    pthread_mutex_unlock(&lage);
    vacka();
    pthread_join(trad_, NULL);
    tradar_ = 0;
    stang_anslutning();
}

static int starta(int slag, uintptr_t fonster, unsigned int meddelande) {
    pthread_mutex_lock(&styrning);
    if (tradar_) {
        pthread_mutex_lock(&lage);
        const int slut = trad_slut_;
        pthread_mutex_unlock(&lage);
        if (slut)
            avsluta_trad(); /* the connection broke: start again on a new one */
    }
    int ok = tradar_ || oppna();
    if (ok) {
        pthread_mutex_lock(&lage);
        mal* m = &mal_[slag];
        if (!m->aktiv)
            rx_nollstall(&m->strypning);
        m->aktiv = 1;
        m->fonster = (xcb_window_t)fonster;
        m->meddelande = meddelande;
        pthread_mutex_unlock(&lage);
        if (tradar_ || starta_trad()) {
            andra_och_vanta();
        } else {
            pthread_mutex_lock(&lage);
            m->aktiv = 0;
            pthread_mutex_unlock(&lage);
            stang_anslutning();
            ok = 0;
        }
    } else if (!meddelat_) {
        meddelat_ = 1;
        fputs(RASTEXTRAS_OTILLGANGLIG "\n", stderr);
        fflush(stderr);
    }
    pthread_mutex_unlock(&styrning);
    return ok;
}

static int stoppa(int slag) {
    pthread_mutex_lock(&styrning);
    pthread_mutex_lock(&lage);
    mal_[slag].aktiv = 0;
    int nagon = 0;
    for (int i = 0; i < SLAG; ++i)
        nagon |= mal_[i].aktiv;
    pthread_mutex_unlock(&lage);
    if (tradar_) {
        if (nagon)
            andra_och_vanta();
        else
            avsluta_trad();
    }
    pthread_mutex_unlock(&styrning);
    return 0;
}

int MouseHook_Start(uintptr_t window, unsigned int message) {
    return starta(MUS, window, message);
}
int KeyboardHook_Start(uintptr_t window, unsigned int message) {
    return starta(TANGENT, window, message);
}
int MouseHook_Stop(void) {
    return stoppa(MUS);
}
int KeyboardHook_Stop(void) {
    return stoppa(TANGENT);
}
