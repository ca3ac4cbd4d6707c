/* A steady flood of input through the XTEST extension, as a user who moves the mouse and types:
 * pointer moves to and fro inside a rectangle and presses of one key, each at its own even rate.
 *
 *   rastino-flod <moves per second> <key presses per second> <seconds> <x> <y> <width> <height> */
#define _GNU_SOURCE
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double nu_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void sov_till(double t) {
    struct timespec ts = {(time_t)t, (long)((t - floor(t)) * 1e9)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL);
}

int main(int argc, char** argv) {
    if (argc != 8) {
        fprintf(stderr, "bruk: %s <rörelser/s> <tangenttryck/s> <sekunder> <x> <y> <bredd> <höjd>\n",
                argv[0]);
        return 2;
    }
    const double rorelser = atof(argv[1]), tryck = atof(argv[2]), sekunder = atof(argv[3]);
    const int x = atoi(argv[4]), y = atoi(argv[5]), b = atoi(argv[6]), h = atoi(argv[7]);
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c) || b < 2 || h < 2)
        return 1;
    const xcb_window_t rot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    /* "a" (on the usual keymap), which the other window takes: not a modifier, whose changes of
     * state every client of the keyboard extension would hear of. */
    const xcb_keycode_t tangent = 38;
    const double borjan = nu_s();
    double nasta_rorelse = borjan, nasta_tryck = borjan;
    long n_rorelser = 0, n_tryck = 0;
    while (nu_s() - borjan < sekunder) {
        const double t = nasta_rorelse < nasta_tryck || tryck <= 0 ? nasta_rorelse : nasta_tryck;
        sov_till(t);
        if (t == nasta_rorelse && rorelser > 0) {
            const long i = n_rorelser++;
            const int px = x + (int)(i * 7 % (2 * b - 2)), py = y + (int)(i * 3 % (2 * h - 2));
            xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, rot,
                                (int16_t)(px < x + b ? px : 2 * (x + b) - px - 2),
                                (int16_t)(py < y + h ? py : 2 * (y + h) - py - 2), 0);
            nasta_rorelse += 1.0 / rorelser;
        } else {
            ++n_tryck;
            xcb_test_fake_input(c, XCB_KEY_PRESS, tangent, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_KEY_RELEASE, tangent, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            nasta_tryck += 1.0 / tryck;
        }
        xcb_flush(c);
    }
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    const double s = nu_s() - borjan;
    printf("%ld pekarrörelser och %ld tangenttryck på %.1f s (%.0f/s och %.0f/s)\n", n_rorelser, n_tryck, s,
           n_rorelser / s, n_tryck / s);
    xcb_disconnect(c);
    return 0;
}
