/* A reference for the activity benchmark: a thread that only wakes up, at a given rate, for a
 * given time, and says what that cost on this machine. Virtual machines charge a wake-up very
 * differently from run to run; set beside it, the library thread's figure can be read. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "bruk: %s <väckningar per sekund> <sekunder>\n", argv[0]);
        return 2;
    }
    const double takt = atof(argv[1]);
    const double sekunder = atof(argv[2]);
    if (takt <= 0 || sekunder <= 0)
        return 2;
    const long steg_ns = (long)(1e9 / takt);
    const long antal = (long)(takt * sekunder);
    struct timespec nasta, cpu0, cpu1;
    clock_gettime(CLOCK_MONOTONIC, &nasta);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    for (long i = 0; i < antal; ++i) {
        nasta.tv_nsec += steg_ns;
        while (nasta.tv_nsec >= 1000000000L) {
            nasta.tv_nsec -= 1000000000L;
            nasta.tv_sec += 1;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &nasta, NULL);
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double ns = (double)(cpu1.tv_sec - cpu0.tv_sec) * 1e9 + (double)(cpu1.tv_nsec - cpu0.tv_nsec);
    printf("referens: %ld väckningar på %.0f s, %.1f µs per väckning, %.4f %% av en kärna\n", antal, sekunder,
           ns / 1e3 / (double)antal, 100.0 * ns / 1e9 / sekunder);
    return 0;
}
