/*
 * Packs each trace entry into four words and stores them at the wrapping pointer. Read and Write
 * reach any word directly, so only Record keeps the four-word alignment and raises the overflow
 * flag.
 */
#include "sim/vx/VxTraceMemory.h"

namespace zepa::sim {

std::array<uint16_t, 4> EncodeTraceEntry(const VxTraceEntry& e)
{
    const uint32_t c = e.cycle & 0x7FFFFFFFu;
    // 16C5x entries put both bank bits at bits 3-4, so bank 3 gives 0x18; other entries put bank
    // bit 0 at bit 4, so bank 1 gives 0x10.
    uint16_t bank = e.bankIsNumber ? uint16_t((e.bank & 3) << 3) : uint16_t((e.bank & 1) << 4);
    std::array<uint16_t, 4> w{};
    w[0] = uint16_t(e.input | ((c & 0xFF) << 8));
    w[1] = uint16_t((e.nextAddress & 0xFF) | (((c >> 8) & 0xFF) << 8));
    w[2] = uint16_t(((e.nextAddress >> 8) & 0x07) | bank | (e.trigger ? 0x20 : 0) | (e.carry ? 0x80 : 0) |
                    (((c >> 16) & 0xFF) << 8));
    w[3] = uint16_t(e.output | (((c >> 24) & 0x7F) << 8) | (e.marker ? 0x8000 : 0));
    return w;
}

void VxTraceMemory::Clear()
{
    words_.fill(0);
    pointer_ = 0;
    overflow_ = false;
}

bool VxTraceMemory::Record(const VxTraceEntry& e)
{
    const auto w = EncodeTraceEntry(e);
    // Records stay aligned to four words, the way the trace window reads them back.
    pointer_ &= uint16_t(kPointerMask & ~3u);
    for (uint16_t i = 0; i < 4; ++i) words_[(pointer_ + i) & kPointerMask] = w[i];
    pointer_ = uint16_t((pointer_ + 4) & kPointerMask);
    // The pointer comes back to 0 after 256 records.
    if (pointer_ == 0) {
        overflow_ = true;
        return true;
    }
    return false;
}

}  // namespace zepa::sim
