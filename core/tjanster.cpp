/*
 * The set is created at the first call, every pointer null.
 */
#include "core/tjanster.h"

Tjanster& tjanster() {
    static Tjanster t;
    return t;
}
