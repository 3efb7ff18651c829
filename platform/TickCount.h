// Milliseconds of a monotonic clock (GetTickCount): never goes back when the
// wall clock is set. The 32-bit form wraps after about 49.7 days, as on Windows.
#pragma once

#include <cstdint>

namespace diradev {

std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();

} // namespace diradev
