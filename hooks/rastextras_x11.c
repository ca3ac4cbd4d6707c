/* Placeholder until the X11 activity source lands: the calls do nothing. */
#include "hooks/rastextras.h"

int MouseHook_Start(uintptr_t window, unsigned int message) {
    (void)window;
    (void)message;
    return 0;
}
int KeyboardHook_Start(uintptr_t window, unsigned int message) {
    (void)window;
    (void)message;
    return 0;
}
int MouseHook_Stop(void) { return 0; }
int KeyboardHook_Stop(void) { return 0; }
