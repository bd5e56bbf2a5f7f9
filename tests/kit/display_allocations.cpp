#include "tests/kit/display_allocations.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
std::size_t largest = 0;
std::size_t refusedAbove = 0;

void count(std::size_t size) {
    if (!counting) return;
    ++allocations;
    if (size > largest) largest = size;
    if (refusedAbove != 0 && size > refusedAbove) {
        std::fprintf(stderr, "an allocation of %zu bytes, above the test's bound of %zu\n", size, refusedAbove);
        std::abort();
    }
}
}   // namespace

// Every allocation of the test program goes through here, in all the forms a library may use,
// so that whatever one form allocates another can free.
void* operator new(std::size_t size) {
    count(size);
    void* p = std::malloc(size ? size : 1);
    if (!p) std::abort();   // running out of memory ends the program
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    count(size);
    const std::size_t a = static_cast<std::size_t>(align);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) std::abort();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace display_test {

void countAllocations(bool on) {
    if (on) {
        allocations = 0;
        largest = 0;
    }
    counting = on;
}

long allocationCount() { return allocations; }

std::size_t largestAllocation() { return largest; }

void refuseAllocationsAbove(std::size_t bytes) { refusedAbove = bytes; }

}   // namespace display_test
