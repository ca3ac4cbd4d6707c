/* A left click at a point of a wlroots compositor's output through its virtual pointer protocol: a
 * headless sway has no pointer of its own, and without one no client is told of any click.
 *
 *   rastino-sway-pekare <x> <y> <width> <height> <seconds>
 *
 * Prints "klickat" after the click and keeps the pointer for the given seconds: a menu that the
 * click opened closes when the pointer goes away. */
#include "sway-pekare-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

enum { vanster = 0x110 }; /* BTN_LEFT */

static struct zwlr_virtual_pointer_manager_v1* hanterare;

static void global(void* data, struct wl_registry* r, uint32_t namn, const char* granssnitt,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(granssnitt, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        hanterare = wl_registry_bind(r, namn, &zwlr_virtual_pointer_manager_v1_interface, 1);
}
static void globalBort(void* data, struct wl_registry* r, uint32_t namn) {
    (void)data;
    (void)r;
    (void)namn;
}

static uint32_t msNu(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static void vila(long ms) {
    const struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

int main(int argc, char** argv) {
    if (argc != 6)
        return 2;
    const uint32_t x = (uint32_t)atol(argv[1]), y = (uint32_t)atol(argv[2]);
    const uint32_t bredd = (uint32_t)atol(argv[3]), hojd = (uint32_t)atol(argv[4]);
    const unsigned sekunder = (unsigned)atol(argv[5]);
    struct wl_display* skarm = wl_display_connect(NULL);
    if (!skarm) {
        fputs("ingen Wayland-anslutning\n", stderr);
        return 1;
    }
    static const struct wl_registry_listener lyssnare = {global, globalBort};
    wl_registry_add_listener(wl_display_get_registry(skarm), &lyssnare, NULL);
    wl_display_roundtrip(skarm);
    if (!hanterare) {
        fputs("kompositorn erbjuder inte zwlr_virtual_pointer_manager_v1\n", stderr);
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pekare =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(hanterare, NULL);
    /* The clients learn of the new pointer from the seat first; a move before they bound it is lost. */
    wl_display_roundtrip(skarm);
    vila(500);
    zwlr_virtual_pointer_v1_motion_absolute(pekare, msNu(), x, y, bredd, hojd);
    zwlr_virtual_pointer_v1_frame(pekare);
    wl_display_roundtrip(skarm);
    vila(300);
    zwlr_virtual_pointer_v1_button(pekare, msNu(), vanster, 1);
    zwlr_virtual_pointer_v1_frame(pekare);
    wl_display_roundtrip(skarm);
    vila(80);
    zwlr_virtual_pointer_v1_button(pekare, msNu(), vanster, 0);
    zwlr_virtual_pointer_v1_frame(pekare);
    if (wl_display_roundtrip(skarm) < 0) {
        fputs("kompositorn gick bort\n", stderr);
        return 1;
    }
    puts("klickat");
    fflush(stdout);
    sleep(sekunder);
    wl_display_disconnect(skarm);
    return 0;
}
