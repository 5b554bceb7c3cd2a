#pragma once

#include <cstdint>

namespace Velorix::Benchmarks
{
// Heap allocations made through operator new by every thread of the
// benchmark program since it started (the program replaces the global
// operator new to count them).
uint64_t allocationCount();
} // namespace Velorix::Benchmarks
