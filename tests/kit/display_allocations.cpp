#include "tests/kit/display_allocations.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// Every allocation of the test program goes through here.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    void* p = std::malloc(size ? size : 1);
    if (!p) std::abort();   // running out of memory ends the program
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace display_test {

void countAllocations(bool on) {
    if (on) allocations = 0;
    counting = on;
}

long allocationCount() { return allocations; }

}  // namespace display_test
