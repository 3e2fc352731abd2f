/* present_log.c - an LD_PRELOAD shim that appends the wall-clock time of every SDL_RenderPresent
 * to the file named by PRESENT_LOG, one line of nanoseconds each, so a script can find the
 * longest gap between two presented frames of the real program without touching it. Wall-clock
 * time, so that a script can compare it with `date +%s%N`. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*present_fn)(void*);

void SDL_RenderPresent(void* renderer) {
    static present_fn real = NULL;
    static FILE* log = NULL;
    static int opened = 0;
    if (!real) real = (present_fn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!opened) {
        const char* path = getenv("PRESENT_LOG");
        log = path ? fopen(path, "w") : NULL;
        opened = 1;
    }
    real(renderer);
    if (log) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        fprintf(log, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fflush(log);
    }
}
