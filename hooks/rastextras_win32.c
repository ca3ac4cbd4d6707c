/* The Win32 activity source: low-level mouse and keyboard hooks on a thread of the library with its
 * own message loop; each notification is a posted message to the program's window. The hook
 * procedures read only the message they are called with, never the key or the pointer position. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "hooks/rastextras.h"
#include "hooks/rastextras_regler.h"

#include <stdio.h>

enum { MUS = 0, TANGENT = 1, SLAG = 2 };

/* Asks the thread to install or remove its hooks as the targets now say; wParam is an event that
 * the thread sets when done. */
#define RX_TILLAMPA (WM_APP + 1)

typedef struct mal {
    int aktiv;
    HWND fonster;
    UINT meddelande;
    rx_strypning strypning;
    int sett; /* an input of the kind came since its start, at senast (GetTickCount64) */
    ULONGLONG senast;
} mal;

/* One public call at a time. */
static SRWLOCK styrning = SRWLOCK_INIT;
/* The targets and their throttles, read by the hook procedures on the thread. */
static SRWLOCK lage = SRWLOCK_INIT;
static mal mal_[SLAG];

static HANDLE trad_;
static DWORD trad_id_;
static HANDLE klar_;
static int krokar_ok_; /* the hooks asked for last could be installed; read after klar_ or the event */
static int meddelat_;

/* Touched only on the thread. */
static HHOOK krokar_[SLAG];

/* The hooks see each input as it comes: a notification goes out at once (its age, the last
 * parameter, is 0), and the newest input is kept for the question between notifications. */
static void meddela(int slag, long parameter) {
    const ULONGLONG nu = GetTickCount64();
    AcquireSRWLockExclusive(&lage);
    mal* m = &mal_[slag];
    if (m->aktiv) {
        m->sett = 1;
        m->senast = nu;
    }
    const int ok = m->aktiv && rx_slapp_igenom(&m->strypning, nu);
    const HWND fonster = m->fonster;
    const UINT meddelande = m->meddelande;
    ReleaseSRWLockExclusive(&lage);
    if (ok)
        PostMessageW(fonster, meddelande, (WPARAM)parameter, 0);
}

static LRESULT CALLBACK musproc(int kod, WPARAM w, LPARAM l) {
    if (kod == HC_ACTION) {
        const rx_notis n = rx_tolka_musmeddelande((unsigned)w);
        if (n.slag == RX_MUS)
            meddela(MUS, n.parameter);
    }
    return CallNextHookEx(NULL, kod, w, l);
}

static LRESULT CALLBACK tangentproc(int kod, WPARAM w, LPARAM l) {
    if (kod == HC_ACTION) {
        const rx_notis n = rx_tolka_tangentmeddelande((unsigned)w);
        if (n.slag == RX_TANGENT)
            meddela(TANGENT, n.parameter);
    }
    return CallNextHookEx(NULL, kod, w, l);
}

/* Installs the hooks of the started kinds and removes the others; 1 when all asked for are in. */
static int tillampa(void) {
    static const int typer[SLAG] = {WH_MOUSE_LL, WH_KEYBOARD_LL};
    static const HOOKPROC procs[SLAG] = {musproc, tangentproc};
    HMODULE modul = NULL;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCWSTR)(const void*)&mal_, &modul);
    int ok = 1;
    for (int i = 0; i < SLAG; ++i) {
        AcquireSRWLockShared(&lage);
        const int aktiv = mal_[i].aktiv;
        ReleaseSRWLockShared(&lage);
        if (aktiv && !krokar_[i]) {
            krokar_[i] = SetWindowsHookExW(typer[i], procs[i], modul, 0);
            ok = ok && krokar_[i] != NULL;
        } else if (!aktiv && krokar_[i]) {
            UnhookWindowsHookEx(krokar_[i]);
            krokar_[i] = NULL;
        }
    }
    return ok;
}

static DWORD WINAPI slinga(LPVOID arg) {
    (void)arg;
    MSG m;
    /* Makes the thread's message queue before anyone posts to it. */
    PeekMessageW(&m, NULL, WM_USER, WM_USER, PM_NOREMOVE);
    krokar_ok_ = tillampa();
    SetEvent(klar_);
    while (GetMessageW(&m, NULL, 0, 0) > 0) {
        if (m.hwnd == NULL && m.message == RX_TILLAMPA) {
            krokar_ok_ = tillampa();
            SetEvent((HANDLE)m.wParam);
        }
    }
    for (int i = 0; i < SLAG; ++i) {
        if (krokar_[i])
            UnhookWindowsHookEx(krokar_[i]);
        krokar_[i] = NULL;
    }
    return 0;
}

static void avsluta_trad(void) {
    PostThreadMessageW(trad_id_, WM_QUIT, 0, 0);
    WaitForSingleObject(trad_, INFINITE);
    CloseHandle(trad_);
    trad_ = NULL;
    trad_id_ = 0;
}

/* Has the thread bring its hooks in line with the targets and waits for it; 1 when all are in. */
static int begar_tillampning(void) {
    HANDLE klar = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (!klar)
        return 0;
    int ok = 0;
    if (PostThreadMessageW(trad_id_, RX_TILLAMPA, (WPARAM)klar, 0)) {
        WaitForSingleObject(klar, INFINITE);
        ok = krokar_ok_;
    }
    CloseHandle(klar);
    return ok;
}

static void otillganglig(void) {
    if (!meddelat_) {
        meddelat_ = 1;
        fputs(RASTEXTRAS_OTILLGANGLIG "\n", stderr);
        fflush(stderr);
    }
}

static int starta(int slag, uintptr_t fonster, unsigned int meddelande) {
    AcquireSRWLockExclusive(&styrning);
    AcquireSRWLockExclusive(&lage);
    mal* m = &mal_[slag];
    if (!m->aktiv) {
        rx_nollstall(&m->strypning);
        m->sett = 0;
    }
    m->aktiv = 1;
    m->fonster = (HWND)fonster;
    m->meddelande = meddelande;
    ReleaseSRWLockExclusive(&lage);
    int ok = 0;
    if (trad_) {
        ok = begar_tillampning();
    } else {
        klar_ = CreateEventW(NULL, TRUE, FALSE, NULL);
        trad_ = klar_ ? CreateThread(NULL, 0, slinga, NULL, 0, &trad_id_) : NULL;
        if (trad_) {
            WaitForSingleObject(klar_, INFINITE);
            ok = krokar_ok_;
        }
        if (klar_)
            CloseHandle(klar_);
        klar_ = NULL;
    }
    if (!ok) {
        AcquireSRWLockExclusive(&lage);
        m->aktiv = 0;
        const int nagon = mal_[MUS].aktiv || mal_[TANGENT].aktiv;
        ReleaseSRWLockExclusive(&lage);
        if (trad_ && nagon)
            begar_tillampning();
        else if (trad_)
            avsluta_trad();
        otillganglig();
    }
    ReleaseSRWLockExclusive(&styrning);
    return ok;
}

static int stoppa(int slag) {
    AcquireSRWLockExclusive(&styrning);
    AcquireSRWLockExclusive(&lage);
    mal_[slag].aktiv = 0;
    int nagon = 0;
    for (int i = 0; i < SLAG; ++i)
        nagon |= mal_[i].aktiv;
    ReleaseSRWLockExclusive(&lage);
    if (trad_) {
        if (nagon)
            begar_tillampning();
        else
            avsluta_trad();
    }
    ReleaseSRWLockExclusive(&styrning);
    return 0;
}

int RASTEXTRAS_CALL MouseHook_Start(uintptr_t window, unsigned int message) {
    return starta(MUS, window, message);
}
int RASTEXTRAS_CALL KeyboardHook_Start(uintptr_t window, unsigned int message) {
    return starta(TANGENT, window, message);
}
int RASTEXTRAS_CALL MouseHook_Stop(void) {
    return stoppa(MUS);
}
int RASTEXTRAS_CALL KeyboardHook_Stop(void) {
    return stoppa(TANGENT);
}

static int64_t senaste(int slag) {
    int64_t svar = -1;
    AcquireSRWLockShared(&lage);
    if (mal_[slag].aktiv && mal_[slag].sett)
        svar = (int64_t)(GetTickCount64() - mal_[slag].senast);
    ReleaseSRWLockShared(&lage);
    return svar;
}

int64_t RASTEXTRAS_CALL MouseHook_LastInputAge(void) {
    return senaste(MUS);
}
int64_t RASTEXTRAS_CALL KeyboardHook_LastInputAge(void) {
    return senaste(TANGENT);
}
