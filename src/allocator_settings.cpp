// jemalloc's settings for the program, which jemalloc reads before main runs; the environment's
// MALLOC_CONF still has the last word.
//
// A copy keeps touching fresh memory (every block read, the caches filling, the output
// buffers), and a page fault is dear on a virtual machine: with transparent huge pages a convert
// of 20,000 items takes a quarter of the page faults, half the system time and about 9 % less
// time in all, for some 10 MB more at its peak (bench/README.md).

extern "C" {
__attribute__((used)) const char* malloc_conf = "thp:always";
}
