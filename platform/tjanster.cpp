/*
 * Holds the program's one Tjanster, built at the first call and shared by all callers.
 */
#include "platform/tjanster.h"

Tjanster& tjanster() {
    static Tjanster t;
    return t;
}
