/* A program that links rastextras.dll through its header, as the program does on Windows. */
#include "hooks/rastextras.h"

int main(void) {
    if (MouseHook_Start(0, 1025) && KeyboardHook_Start(0, 1026)) {
        KeyboardHook_Stop();
        MouseHook_Stop();
    }
    return 0;
}
