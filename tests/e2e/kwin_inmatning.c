/* Key presses into a KWin session through its fake-input protocol, as a user typing: one key (evdev
 * "a") every interval, for the given seconds. KWin lets a client use the protocol only when its
 * permission checks are off (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in the compositor's environment).
 *
 *   rastino-kwin-inmatning <seconds> <interval-ms>
 *
 * Prints "klar" once the protocol is bound. */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* inmatning;

static void global(void* data, struct wl_registry* r, uint32_t namn, const char* granssnitt,
                   uint32_t version) {
    (void)data;
    if (strcmp(granssnitt, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        inmatning = wl_registry_bind(r, namn, &org_kde_kwin_fake_input_interface, 4);
}
static void globalBort(void* data, struct wl_registry* r, uint32_t namn) {
    (void)data;
    (void)r;
    (void)namn;
}

static double sekunderNu(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const double sekunder = atof(argv[1]);
    const long mellanrum = atol(argv[2]);
    struct wl_display* skarm = wl_display_connect(NULL);
    if (!skarm) {
        fputs("ingen Wayland-anslutning\n", stderr);
        return 1;
    }
    static const struct wl_registry_listener lyssnare = {global, globalBort};
    wl_registry_add_listener(wl_display_get_registry(skarm), &lyssnare, NULL);
    wl_display_roundtrip(skarm);
    if (!inmatning) {
        fputs("kompositorn erbjuder inte org_kde_kwin_fake_input version 4\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(inmatning, "Rastinos test", "skriver som en användare");
    if (wl_display_roundtrip(skarm) < 0)
        return 1;
    puts("klar");
    fflush(stdout);
    const double slut = sekunderNu() + sekunder;
    const struct timespec paus = {mellanrum / 1000, (mellanrum % 1000) * 1000000L};
    while (sekunderNu() < slut) {
        org_kde_kwin_fake_input_keyboard_key(inmatning, 30, 1);
        org_kde_kwin_fake_input_keyboard_key(inmatning, 30, 0);
        if (wl_display_roundtrip(skarm) < 0) {
            fputs("kompositorn gick bort\n", stderr);
            return 1;
        }
        nanosleep(&paus, NULL);
    }
    wl_display_disconnect(skarm);
    return 0;
}
