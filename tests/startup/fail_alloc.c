/* Loaded with LD_PRELOAD: makes every malloc of exactly FAIL_ALLOC_SIZE bytes fail, so a
   test can see what the game does when one particular bitmap cannot be had. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

void* malloc(size_t size) {
    static void* (*real_malloc)(size_t);
    static long fail_size = -2;
    if (!real_malloc) real_malloc = (void* (*)(size_t))dlsym(RTLD_NEXT, "malloc");
    if (fail_size == -2) {
        const char* text = getenv("FAIL_ALLOC_SIZE");
        fail_size = text ? atol(text) : -1;
    }
    if ((long)size == fail_size) return NULL;
    return real_malloc(size);
}
