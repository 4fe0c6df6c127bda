/* A program for the emulator whose instruction counts between marks are
   known: each turn of spin's loop is two instructions, and hostSpin (whose
   range the test declares as the host's) and sharedSpin (declared as shared
   code, counting for its caller) are the same loop. The last stretch runs
   spin on two threads at once. */

#include <pthread.h>

__attribute__((noinline)) void frameProfileMark(void) { __asm__ volatile("" ::: "memory"); }

__attribute__((noinline)) void spin(unsigned n)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b" : "+r"(n) : : "cc");
}

__attribute__((noinline)) void hostSpin(unsigned n)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b" : "+r"(n) : : "cc");
}

__attribute__((noinline)) void sharedSpin(unsigned n)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b" : "+r"(n) : : "cc");
}

/* The host's caller of the shared code: its own few instructions and the
   call are the host's. */
__attribute__((noinline)) void hostCallsShared(unsigned n)
{
    sharedSpin(n);
    __asm__ volatile("" ::: "memory");
}

static void* spinThread(void* turns)
{
    spin((unsigned)(unsigned long)turns);
    return 0;
}

int main(void)
{
    frameProfileMark();
    spin(1000);
    frameProfileMark();
    spin(5000);
    frameProfileMark();
    hostSpin(3000);
    frameProfileMark();
    sharedSpin(4000);
    frameProfileMark();
    hostCallsShared(7000);
    frameProfileMark();
    pthread_t other;
    if (pthread_create(&other, 0, spinThread, (void*)3000000ul) != 0)
        return 1;
    spin(3000000);
    pthread_join(other, 0);
    frameProfileMark();
    return 0;
}
