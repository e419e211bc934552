#pragma once
// Time as core sees it. Every fixed wait of the system (1 ms .. 2 s) goes through Sleep, so that tests
// run with FakeClock at full speed.

#include <cstdint>

namespace zepa {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick count.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The real clock: steady time, real sleeping.
class SteadyClock final : public Clock {
public:
    uint32_t TickCount() override;
    void Sleep(uint32_t milliseconds) override;
};

// Test clock: Sleep advances time at once; Advance moves it by hand.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t start = 0) : now_(start) {}
    uint32_t TickCount() override { return now_; }
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; slept_ += milliseconds; }
    void Advance(uint32_t milliseconds) { now_ += milliseconds; }
    uint64_t TotalSlept() const { return slept_; }

private:
    uint32_t now_;
    uint64_t slept_ = 0;
};

}  // namespace zepa
