#pragma once

#include <cstddef>

// Counts the C++ allocations of the test program while counting is on, and the largest single
// request among them (defined in display_allocations.cpp, which replaces the global operator
// new).
namespace display_test {
void countAllocations(bool on);
long allocationCount();
std::size_t largestAllocation();
// While counting, a request above this many bytes ends the program with a message instead of
// being served, so that a runaway reader fails at once; 0 (the start) serves any request.
void refuseAllocationsAbove(std::size_t bytes);
}   // namespace display_test
