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
    /* The newest input of the kind read since its start, on the server's clock. */
    int sett;
    uint64_t senast;
    long parameter;
    int nytt; /* it came after the last notification */
} mal;

/* One public call at a time. */
static pthread_mutex_t styrning = PTHREAD_MUTEX_INITIALIZER;
/* What the thread and the public calls share while it runs: the targets, their newest input, the
 * request to end, and whether the thread leaves the connection unread (only then does a question
 * read it). Whoever reads the connection holds it. */
static pthread_mutex_t lage = PTHREAD_MUTEX_INITIALIZER;
static mal mal_[SLAG];
static int sluta_;
static int trad_slut_; /* the thread has left its loop */
static int olast_;
/* The least difference seen between our clock and the server's time of an event: the server's
 * clock on ours, as near as the promptest delivery shows it. */
static int har_forskjutning_;
static int64_t forskjutning_;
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

/* The server's event time, carried past the wrap of its 32 bits (every 49 days). Per connection. */
static uint32_t forra_servertid_;
static uint64_t varv_;
static uint64_t servertid(uint32_t t) {
    if (t < forra_servertid_ && forra_servertid_ - t > 0x80000000u)
        varv_ += (uint64_t)1 << 32;
    forra_servertid_ = t;
    return varv_ + t;
}

/* Milliseconds from an event at server time t to now on our clock; with lage held. */
static int64_t alder_ms(uint64_t t, uint64_t nu) {
    const int64_t a = (int64_t)nu - ((int64_t)t + forskjutning_);
    return a > 0 ? a : 0;
}

/* Reads everything the connection holds and keeps of each kind its newest input; with lage held.
 * Only the event's type and time are read: never its key, button or position. Errors (type 0) of
 * our sends to a window that has gone are dropped here. */
static void las_in(xcb_connection_t* c) {
    xcb_generic_event_t* h;
    int last = 0;
    uint64_t nyast = 0;
    while ((h = xcb_poll_for_event(c)) != NULL) {
        if ((h->response_type & 0x7f) == XCB_GE_GENERIC &&
            ((xcb_ge_generic_event_t*)h)->extension == xi_opkod_) {
            const xcb_input_raw_key_press_event_t* r = (const xcb_input_raw_key_press_event_t*)h;
            const rx_notis n = rx_tolka_xi(r->event_type);
            const uint64_t tid = servertid(r->time);
            last = 1;
            nyast = tid > nyast ? tid : nyast;
            if (n.slag != RX_INGET) {
                mal* m = &mal_[n.slag == RX_MUS ? MUS : TANGENT];
                if (m->aktiv && (!m->sett || tid >= m->senast)) {
                    m->sett = 1;
                    m->senast = tid;
                    m->parameter = n.parameter;
                    m->nytt = 1;
                }
            }
        }
        free(h);
    }
    /* The newest event read is the one that waited least; one look at the clock per reading. */
    if (last) {
        const int64_t skillnad = (int64_t)klocka_ms() - (int64_t)nyast;
        if (!har_forskjutning_ || skillnad < forskjutning_) {
            har_forskjutning_ = 1;
            forskjutning_ = skillnad;
        }
    }
}

/* Reports a kind's newest input, with its age, unless it was reported or the throttle swallows it.
 * The throttle runs on the server's time of the input, so that input read late, after a sleep, is
 * judged by when it happened. 1 when the kind had new input. */
static int rapportera(xcb_connection_t* c, int slag) {
    pthread_mutex_lock(&lage);
    mal* m = &mal_[slag];
    const int nytt = m->aktiv && m->nytt;
    const int ok = nytt && rx_slapp_igenom(&m->strypning, m->senast);
    m->nytt = 0;
    const xcb_window_t fonster = m->fonster;
    const uint32_t meddelande = m->meddelande;
    const long parameter = m->parameter;
    const int64_t alder = ok ? alder_ms(m->senast, klocka_ms()) : 0;
    pthread_mutex_unlock(&lage);
    if (!ok)
        return nytt;
    xcb_client_message_event_t cm;
    memset(&cm, 0, sizeof cm);
    cm.response_type = XCB_CLIENT_MESSAGE;
    cm.format = 32;
    cm.window = fonster;
    cm.type = atom_;
    cm.data.data32[0] = meddelande;
    cm.data.data32[1] = (uint32_t)parameter;
    cm.data.data32[2] = (uint32_t)(alder < INT32_MAX ? alder : INT32_MAX);
    xcb_send_event(c, 0, fonster, XCB_EVENT_MASK_NO_EVENT, (const char*)&cm);
    xcb_flush(c);
    return 1;
}

/* After a notification the thread does not read the connection at all until the throttle has run
 * out, and a little longer: under steady input the next events are then already queued when it
 * wakes, and are read in one go, with no requests to the server. New input of the kind in that
 * reading means the input is steady: the kind then sleeps longer before the next. The selection
 * stays as the start and stop calls set it, so that what came while the thread slept is in the
 * queue: each notification tells the age of the newest input, and a question in between reads the
 * queue itself. */
static void* slinga(void* arg) {
    (void)arg;
    xcb_connection_t* c = anslutning_;
    const int xfd = xcb_get_file_descriptor(c);
    uint32_t valda = 0;
    uint64_t vakna[SLAG] = {0, 0}; /* while a kind sleeps: when to read again */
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

        uint32_t bitar = 0;
        for (int i = 0; i < SLAG; ++i) {
            if (aktiv[i])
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

        const uint64_t nu = klocka_ms();
        int utsovd[SLAG] = {0, 0}; /* the kind's sleep ran out just now */
        int sover = 0;
        for (int i = 0; i < SLAG; ++i) {
            if (vakna[i] != 0 && (!aktiv[i] || nu >= vakna[i])) {
                vakna[i] = 0;
                utsovd[i] = aktiv[i];
            }
            sover |= vakna[i] != 0;
        }
        if (!sover || utsovd[MUS] || utsovd[TANGENT]) {
            pthread_mutex_lock(&lage);
            las_in(c);
            pthread_mutex_unlock(&lage);
            if (xcb_connection_has_error(c))
                break;
            sover = 0;
            for (int i = 0; i < SLAG; ++i) {
                if (vakna[i] == 0 && aktiv[i] && rapportera(c, i))
                    vakna[i] = klocka_ms() + (utsovd[i] ? RX_STADIG_MS : RX_STRYPNING_MS + RX_EFTERSLAP_MS);
                sover |= vakna[i] != 0;
            }
        }
        pthread_mutex_lock(&lage);
        olast_ = sover;
        pthread_mutex_unlock(&lage);

        const uint64_t efter = klocka_ms();
        int vantan = -1;
        for (int i = 0; i < SLAG; ++i) {
            if (vakna[i] != 0) {
                const int kvar = vakna[i] > efter ? (int)(vakna[i] - efter) : 0;
                if (vantan < 0 || kvar < vantan)
                    vantan = kvar;
            }
        }
        /* While a kind sleeps the connection is left unread: sleep out the throttle. */
        struct pollfd p[2] = {{vacka_fd_, POLLIN, 0}, {xfd, POLLIN, 0}};
        if (poll(p, sover ? 1 : 2, vantan) < 0 && errno != EINTR)
            fortsatt = 0;
        if (p[0].revents & POLLIN) {
            uint64_t v;
            if (read(vacka_fd_, &v, sizeof v) < 0 && errno != EAGAIN)
                fortsatt = 0;
        }
    }
    pthread_mutex_lock(&lage);
    trad_slut_ = 1;
    olast_ = 0;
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
    har_forskjutning_ = 0;
    forra_servertid_ = 0;
    varv_ = 0;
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
        if (!m->aktiv) {
            rx_nollstall(&m->strypning);
            m->sett = 0;
            m->nytt = 0;
        }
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

/* While the thread leaves the connection unread the question reads it, so that the answer is as
 * fresh as the input; what it reads is reported when the thread wakes. */
static int64_t senaste(int slag) {
    pthread_mutex_lock(&styrning);
    int64_t svar = -1;
    if (tradar_) {
        pthread_mutex_lock(&lage);
        if (!trad_slut_ && mal_[slag].aktiv) {
            if (olast_)
                las_in(anslutning_);
            if (mal_[slag].sett)
                svar = alder_ms(mal_[slag].senast, klocka_ms());
        }
        pthread_mutex_unlock(&lage);
    }
    pthread_mutex_unlock(&styrning);
    return svar;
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
int64_t MouseHook_LastInputAge(void) {
    return senaste(MUS);
}
int64_t KeyboardHook_LastInputAge(void) {
    return senaste(TANGENT);
}
