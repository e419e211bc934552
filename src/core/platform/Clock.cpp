/*
 * Implements the Clock interface on std::chrono::steady_clock and std::this_thread, for real time
 * outside tests.
 */
#include "core/platform/Clock.h"

#include <chrono>
#include <thread>

namespace zepa {

uint32_t SteadyClock::TickCount()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The 64-bit millisecond count is truncated to 32 bits, so the tick count wraps about every
    // 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SteadyClock::Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zepa
