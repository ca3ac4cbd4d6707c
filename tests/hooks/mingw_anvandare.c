/* A program that links rastextras.dll through its header, as the program does on Windows. */
#include "hooks/rastextras.h"

int main(void) {
    int svar = 0;
    if (MouseHook_Start(0, 1025) && KeyboardHook_Start(0, 1026)) {
        svar = MouseHook_LastInputAge() < -1 || KeyboardHook_LastInputAge() < -1;
        KeyboardHook_Stop();
        MouseHook_Stop();
    }
    return svar;
}
