/* The activity hook library: reports keyboard and mouse activity to a window as window messages.
 * On X11 each notification is a ClientMessage of type RASTEXTRAS_ATOM, format 32, with data.l[0] the
 * message number and data.l[1] the first parameter, sent to the given X window. On Windows it is a
 * posted message. The results are not used by the program. */
#ifndef RASTEXTRAS_H
#define RASTEXTRAS_H

#include <stdint.h>

#if defined(_WIN32)
#define RASTEXTRAS_API __declspec(dllexport) __stdcall
#else
#define RASTEXTRAS_API __attribute__((visibility("default")))
#endif

#define RASTEXTRAS_ATOM "RASTINO_AKTIVITET"
/* First parameter of a mouse notification: 512 a plain move (never sent here), otherwise the
 * button message. */
#define RASTEXTRAS_MUS_RORELSE 512
#define RASTEXTRAS_MUS_KNAPP 513

#ifdef __cplusplus
extern "C" {
#endif

int RASTEXTRAS_API MouseHook_Start(uintptr_t window, unsigned int message);
int RASTEXTRAS_API KeyboardHook_Start(uintptr_t window, unsigned int message);
int RASTEXTRAS_API MouseHook_Stop(void);
int RASTEXTRAS_API KeyboardHook_Stop(void);

#ifdef __cplusplus
}
#endif

#endif
