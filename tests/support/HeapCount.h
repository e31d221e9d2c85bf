#pragma once
// A count of the process's heap allocations, for the benchmarks and tests that show a steady frame
// allocates nothing. HeapCount.cpp replaces the global operator new and delete: link it into an
// executable that uses this header, and into no executable that replaces them itself.
#include <cstdint>

namespace heapcount {

// Allocations made so far by every thread of the process.
uint64_t Allocations();
// While watching, each allocation also passes FrameAllocation() (`break FrameAllocation` in gdb
// stops at each one).
void Watch(bool on);

}  // namespace heapcount

extern "C" void FrameAllocation();
