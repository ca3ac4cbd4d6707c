/* The activity hook library: reports keyboard and mouse activity to a window as window messages.
 *
 * After MouseHook_Start(window, message) every button press or wheel turn, and after
 * KeyboardHook_Start(window, message) every key press, is reported to the window as that message,
 * at most one notification of a kind per 250 ms. Plain pointer moves are not reported. Which key or
 * button was pressed and where the pointer is are never stored or passed on.
 *
 * Under steady input a notification may come up to two seconds after its input; each one therefore
 * carries the age of the newest input it reports, in milliseconds when it was sent, and
 * MouseHook_LastInputAge() and KeyboardHook_LastInputAge() tell at any moment how long ago the
 * newest input of the kind came (within the 250 ms of the throttle), or -1 when none came since its
 * start call or the kind is not watched.
 *
 * On X11 each notification is a ClientMessage of type RASTEXTRAS_ATOM, format 32, with data.l[0]
 * the message number, data.l[1] the first parameter and data.l[2] the age, sent to the given X
 * window. On Windows it is PostMessage(window, message, first parameter, age).
 *
 * The start calls return 1 when the activity is watched and 0 when it cannot be read here (then one
 * line on standard error says so, once per process). The stop calls return when the watching has
 * ended; every order of calls is harmless. The program does not use the results. */
#ifndef RASTEXTRAS_H
#define RASTEXTRAS_H

#include <stdint.h>

#if defined(_WIN32)
#define RASTEXTRAS_CALL __stdcall
#if defined(RASTEXTRAS_BUILD)
#define RASTEXTRAS_EXPORT __declspec(dllexport)
#else
#define RASTEXTRAS_EXPORT __declspec(dllimport)
#endif
#else
#define RASTEXTRAS_CALL
#define RASTEXTRAS_EXPORT __attribute__((visibility("default")))
#endif

#define RASTEXTRAS_ATOM "RASTINO_AKTIVITET"
/* First parameter of a mouse notification: 512 a plain move (never sent), otherwise the button
 * message (on X11 always RASTEXTRAS_MUS_KNAPP; on Windows the mouse message, e.g. 513, 516, 522). */
#define RASTEXTRAS_MUS_RORELSE 512
#define RASTEXTRAS_MUS_KNAPP 513
/* The line on standard error when the activity cannot be read. */
#define RASTEXTRAS_OTILLGANGLIG "Rastino: tangentbords- och musaktivitet kan inte avläsas här"

#ifdef __cplusplus
extern "C" {
#endif

RASTEXTRAS_EXPORT int RASTEXTRAS_CALL MouseHook_Start(uintptr_t window, unsigned int message);
RASTEXTRAS_EXPORT int RASTEXTRAS_CALL KeyboardHook_Start(uintptr_t window, unsigned int message);
RASTEXTRAS_EXPORT int RASTEXTRAS_CALL MouseHook_Stop(void);
RASTEXTRAS_EXPORT int RASTEXTRAS_CALL KeyboardHook_Stop(void);
RASTEXTRAS_EXPORT int64_t RASTEXTRAS_CALL MouseHook_LastInputAge(void);
RASTEXTRAS_EXPORT int64_t RASTEXTRAS_CALL KeyboardHook_LastInputAge(void);

#ifdef __cplusplus
}
#endif

#endif
