/* Starts a program and reports how long it took until its icon sits in the tray: the time from just
 * before the start to the moment the tray maps the icon's window inside its embedder, from the X
 * server's own events rather than a poll. Prints "<pid> <ms>" and leaves the program running.
 *
 *   rastino-ikonvakt <seconds to wait> <program> [arguments...] */
#define _GNU_SOURCE
#include <xcb/xcb.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double nu_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void lyssna(xcb_connection_t* c, xcb_window_t w, uint32_t mask) {
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

static int ar_inbaddare(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 16), NULL);
    const char namn[] = "YXTrayEmbedder";
    const int ja = p && xcb_get_property_value_length(p) == (int)sizeof namn - 1 &&
                   memcmp(xcb_get_property_value(p), namn, sizeof namn - 1) == 0;
    free(p);
    return ja;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "bruk: %s <sekunder> <program> [argument...]\n", argv[0]);
        return 2;
    }
    const double grans = atof(argv[1]) * 1e3;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "ingen X-skärm\n");
        return 1;
    }
    const xcb_window_t rot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    /* A tray icon's window is made at the root and reparented by the tray into an embedder of its
     * own (icewm's YXTrayEmbedder): the reparenting is seen at the root, the mapping that follows
     * at the window itself. */
    lyssna(c, rot, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));

    const double borjan = nu_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(2, 1); /* the program speaks on our standard error, never into the caller's pipe */
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    xcb_window_t ikon = XCB_WINDOW_NONE;
    const int fd = xcb_get_file_descriptor(c);
    for (;;) {
        xcb_generic_event_t* h = xcb_poll_for_event(c);
        if (!h) {
            const double kvar = grans - (nu_ms() - borjan);
            if (kvar <= 0 || xcb_connection_has_error(c))
                break;
            struct pollfd p = {fd, POLLIN, 0};
            poll(&p, 1, (int)kvar + 1);
            continue;
        }
        const uint8_t typ = h->response_type & 0x7f;
        int inne = 0;
        if (typ == XCB_REPARENT_NOTIFY && ikon == XCB_WINDOW_NONE) {
            const xcb_reparent_notify_event_t* e = (const xcb_reparent_notify_event_t*)h;
            if (ar_inbaddare(c, e->parent)) {
                ikon = e->window;
                lyssna(c, ikon, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                /* It may have been mapped before the watch was in place. */
                xcb_get_window_attributes_reply_t* wa =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, ikon), NULL);
                inne = wa && wa->map_state != XCB_MAP_STATE_UNMAPPED;
                free(wa);
            }
        } else if (typ == XCB_MAP_NOTIFY && ikon != XCB_WINDOW_NONE) {
            inne = ((const xcb_map_notify_event_t*)h)->window == ikon;
        }
        free(h);
        if (inne) {
            printf("%d %.1f\n", (int)pid, nu_ms() - borjan);
            return 0;
        }
    }
    printf("%d -1\n", (int)pid);
    return 1;
}
