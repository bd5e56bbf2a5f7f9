#pragma once

// Counts the C++ allocations of the test program while counting is on (defined in
// display_allocations.cpp, which replaces the global operator new).
namespace display_test {
void countAllocations(bool on);
long allocationCount();
}  // namespace display_test
