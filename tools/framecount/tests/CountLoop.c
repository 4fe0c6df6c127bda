/* A program for the emulator whose instruction counts between marks are
   known: each turn of spin's loop is two instructions, and hostSpin (whose
   range the test declares as the host's) is the same loop. */

__attribute__((noinline)) void frameProfileMark(void) { __asm__ volatile("" ::: "memory"); }

__attribute__((noinline)) void spin(unsigned n)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b" : "+r"(n) : : "cc");
}

__attribute__((noinline)) void hostSpin(unsigned n)
{
    __asm__ volatile("1: subs %0, %0, #1\n\tbne 1b" : "+r"(n) : : "cc");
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
    return 0;
}
