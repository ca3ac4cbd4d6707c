/* A small Windows host for rastextras.dll, run under wine: starts the hooks on a window of its own,
 * sends input with SendInput and counts the messages that arrive. Exit code 0 when every check
 * holds; each check prints one line. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "hooks/rastextras.h"
#include "hooks/rastextras_regler.h"

#include <stdio.h>

enum { MUSMEDDELANDE = 1025, TANGENTMEDDELANDE = 1026 };

static HWND fonster_;
static int mus_, tangent_;
static int fel_;

/* Takes the window's messages for ms milliseconds and counts the two kinds. */
static void pumpa(DWORD ms) {
    const ULONGLONG slut = GetTickCount64() + ms;
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, NULL, 0, 0, PM_REMOVE)) {
            if (m.hwnd == fonster_ && m.message == MUSMEDDELANDE)
                ++mus_;
            else if (m.hwnd == fonster_ && m.message == TANGENTMEDDELANDE)
                ++tangent_;
            else
                DispatchMessageW(&m);
        }
        const ULONGLONG nu = GetTickCount64();
        if (nu >= slut)
            return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)(slut - nu), QS_ALLINPUT);
    }
}

static void nollstall(void) {
    mus_ = tangent_ = 0;
}

/* Waits out the throttle so that the next input is reported, and forgets what came. */
static void vila(void) {
    pumpa(RX_STRYPNING_MS + 150);
    nollstall();
}

static void mus(DWORD flaggor, LONG dx, LONG dy) {
    INPUT in = {0};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flaggor;
    in.mi.dx = dx;
    in.mi.dy = dy;
    SendInput(1, &in, sizeof in);
}

static void klick(void) {
    mus(MOUSEEVENTF_LEFTDOWN, 0, 0);
    mus(MOUSEEVENTF_LEFTUP, 0, 0);
}

static void tangent(void) {
    INPUT in[2] = {{0}, {0}};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = 'A';
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
}

static void kontroll(int ok, const char* text, int mus, int tangent) {
    printf("%s: %s (mus %d, tangent %d)\n", ok ? "ok" : "FEL", text, mus, tangent);
    fflush(stdout);
    if (!ok)
        fel_ = 1;
}

int main(void) {
    WNDCLASSW klass = {0};
    klass.lpfnWndProc = DefWindowProcW;
    klass.hInstance = GetModuleHandleW(NULL);
    klass.lpszClassName = L"RastinoVard";
    RegisterClassW(&klass);
    fonster_ = CreateWindowExW(0, klass.lpszClassName, L"vard", 0, 0, 0, 10, 10, HWND_MESSAGE, NULL,
                               klass.hInstance, NULL);
    if (!fonster_) {
        printf("FEL: inget fönster\n");
        return 1;
    }
    const int startad = MouseHook_Start((uintptr_t)fonster_, MUSMEDDELANDE) &&
                        KeyboardHook_Start((uintptr_t)fonster_, TANGENTMEDDELANDE);
    kontroll(startad, "krokarna startar", 0, 0);
    if (!startad)
        return 1;
    vila();

    klick();
    pumpa(300);
    kontroll(mus_ == 1 && tangent_ == 0, "ett klick ger ett meddelande", mus_, tangent_);
    vila();

    tangent();
    pumpa(300);
    kontroll(mus_ == 0 && tangent_ == 1, "en tangenttryckning ger ett meddelande", mus_, tangent_);
    /* Asked between notifications, the library tells how long ago the key came. */
    const int64_t alder = KeyboardHook_LastInputAge();
    printf("tangentens ålder: %d ms efter 300 ms\n", (int)alder);
    kontroll(alder >= 250 && alder < 300 + RX_STRYPNING_MS, "tangentens ålder", mus_, tangent_);
    vila();

    for (int i = 0; i < 50; ++i) {
        mus(MOUSEEVENTF_MOVE, (i % 2) ? 3 : -3, 1);
        pumpa(5);
    }
    pumpa(300);
    kontroll(mus_ == 0 && tangent_ == 0, "rörelser ger inget", mus_, tangent_);
    vila();

    /* A burst of clicks and keys for three throttle periods: at most one of each per period. */
    const ULONGLONG borjan = GetTickCount64();
    int skickat = 0;
    while (GetTickCount64() - borjan < 3 * RX_STRYPNING_MS) {
        klick();
        tangent();
        ++skickat;
        pumpa(10);
    }
    const ULONGLONG varaktighet = GetTickCount64() - borjan;
    pumpa(100);
    const int hogst = (int)(varaktighet / RX_STRYPNING_MS) + 1;
    printf("skur: %d klick och tangenter på %d ms, strypning %d ms\n", skickat, (int)varaktighet,
           RX_STRYPNING_MS);
    kontroll(mus_ >= 1 && mus_ <= hogst && tangent_ >= 1 && tangent_ <= hogst,
             "en skur ger högst ett meddelande per strypning", mus_, tangent_);
    vila();

    KeyboardHook_Stop();
    MouseHook_Stop();
    klick();
    tangent();
    pumpa(RX_STRYPNING_MS + 300);
    kontroll(mus_ == 0 && tangent_ == 0, "inget efter stopp", mus_, tangent_);
    kontroll(MouseHook_LastInputAge() == -1 && KeyboardHook_LastInputAge() == -1, "ingen ålder efter stopp",
             mus_, tangent_);
    DestroyWindow(fonster_);
    return fel_;
}
