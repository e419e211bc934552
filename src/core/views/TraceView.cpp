/*
 * Turns the raw trace memory into the trace window's lines. TraceRecordsOf rotates the words so
 * that records start at the pointer's record boundary and groups them in fours. DecodeTraceRecord
 * unpacks the bit fields of one record, and ExecutedAddress steps back from the next address to
 * the one that ran. TraceLine formats the columns, each behind its colour tag, and appends that
 * address's source text. The same tags head the columns in TraceHeaderLine, so the header and the
 * lines share colours.
 */
#include "core/views/TraceView.h"

#include "core/base/NumberFormat.h"
#include "core/views/SourceText.h"

#include <cstdio>

namespace zepa {

namespace {

// Column colours, shared by the header and the lines.
constexpr const char* kTagLine = "<C:$008000>";
constexpr const char* kTagMarker = "<C:$0000E0>";
constexpr const char* kTagCycle = "<C:$666666>";
constexpr const char* kTagInput = "<C:$990000>";
constexpr const char* kTagOutput = "<C:$008080>";
constexpr const char* kTagBank = "<C:$009900>";
constexpr const char* kTagTrigger = "<C:$999900>";
constexpr const char* kTagCarry = "<C:$806680>";
constexpr const char* kTagPc = "<C:$006699>";
constexpr const char* kTagSource = "<C:$000000>";

constexpr const char* kMarkerSet = "* ";
constexpr const char* kMarkerClear = "  ";
constexpr const char* kCarrySet = "| ";
constexpr const char* kCarryClear = "\xD7 ";  // multiplication sign in Windows-1250
constexpr const char* kNoBank = "- ";

constexpr uint8_t k16C5xFamily = 3;
// 16C5x memory map with register banks (the larger register file): its bank is a number 0-3.
constexpr uint16_t kBankedMap = 0x10;
// Program memories of this size or more keep three high bits of the next address.
constexpr int kWideAddressWords = 1024;

constexpr uint16_t kLowByte = 0xFF;
constexpr uint16_t kMarkerBit = 0x8000;
constexpr uint16_t kCycleTopBits = 0x7F;  // w3 bits 8-14
constexpr uint16_t kBankBit = 0x10;       // w2 bit 4
constexpr uint16_t kBankBits = 0x18;      // w2 bits 3-4
constexpr uint16_t kTriggerBit = 0x20;    // w2 bit 5
constexpr uint16_t kCarryBit = 0x80;      // w2 bit 7

uint32_t HighByte(uint16_t word) { return static_cast<uint32_t>(word >> 8) & kLowByte; }

std::string Bit(bool set) { return set ? "1 " : "0 "; }

}  // namespace

TraceRecord DecodeTraceRecord(const TraceWords& w, const ProcessorDescriptor& processor)
{
    TraceRecord r;
    r.marker = (w[3] & kMarkerBit) != 0;
    // Cycle: w3 bits 8-14 become bits 24-30, and the high bytes of w2, w1 and w0 become bits
    // 16-23, 8-15 and 0-7. For example, w3 = 0x0245, w2 = 0x0000, w1 = 0x0100 and w0 = 0x1000 give
    // 0x02000110.
    r.cycle = ((static_cast<uint32_t>(w[3] >> 8) & kCycleTopBits) << 24) | (HighByte(w[2]) << 16) |
              (HighByte(w[1]) << 8) | HighByte(w[0]);
    r.input = static_cast<uint8_t>(w[0] & kLowByte);
    r.output = static_cast<uint8_t>(w[3] & kLowByte);
    // On the 16C5x family the bank is two bits, w2 bits 3-4 (0-3); on other families it is the
    // single w2 bit 4.
    r.bank = processor.coreFamily == k16C5xFamily ? static_cast<uint8_t>((w[2] & kBankBits) >> 3)
                                                   : static_cast<uint8_t>((w[2] & kBankBit) != 0 ? 1 : 0);
    r.trigger = (w[2] & kTriggerBit) != 0;
    r.carry = (w[2] & kCarryBit) != 0;
    // The memory size is programTop + 1. A top of 0x3FF (1024 words) takes three high bits from
    // w2, giving addresses up to 0x7FF; a top of 0x1FF takes two.
    const uint16_t highBits = static_cast<int>(processor.programTop) + 1 >= kWideAddressWords ? 0x07 : 0x03;
    r.nextAddress = static_cast<uint16_t>(((w[2] & highBits) << 8) | (w[1] & kLowByte));
    return r;
}

int ExecutedAddress(const TraceRecord& record, const ProcessorDescriptor& processor)
{
    // A next address of 0 means the last address ran before the wrap. Otherwise, a next address of
    // 0x100 with a top of 0x1FF gives 0xFF.
    if (record.nextAddress == 0)
        return processor.programTop;
    // An address beyond program memory cannot have run; keep the line inside it.
    return (record.nextAddress - 1) & processor.programTop;
}

std::vector<TraceWords> TraceRecordsOf(const TraceMemory& memory)
{
    const int start = memory.pointer & kTracePointerMask;
    // words[i] holds the word at (pointer + i) mod 1024.
    auto wordAt = [&](int address) -> uint16_t {
        // The words start at the unmasked pointer, so a record address maps to index (address -
        // pointer) mod 1024, kept non-negative by the second modulo. With pointer 0x3FE and start
        // 0x3FC, the first word has index 1022.
        const int index = ((address - memory.pointer) % kTraceMemoryWords + kTraceMemoryWords) % kTraceMemoryWords;
        return static_cast<std::size_t>(index) < memory.words.size() ? memory.words[static_cast<std::size_t>(index)]
                                                                     : uint16_t{0};
    };
    std::vector<TraceWords> records(kTraceRecords);
    for (int n = 0; n < kTraceRecords; ++n)
        for (int i = 0; i < kTraceRecordWords; ++i)
            records[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)] =
                wordAt(start + n * kTraceRecordWords + i);
    return records;
}

std::string TraceHeaderLine()
{
    // Each header label is as wide as its column in TraceLine. "Line    " equals the six
    // characters of "0001: " plus the two-character marker, and "Cycle      " matches the 10-digit
    // count and its blank.
    return std::string(kTagLine) + "Line    " + kTagCycle + "Cycle      " + kTagInput + "I  " + kTagOutput + "O  " +
           kTagBank + "B " + kTagTrigger + "T " + kTagCarry + "C " + kTagPc + "PC           " + kTagSource +
           "Source code";
}

std::string TraceLine(int number, const TraceRecord& record, const ProgramImage& image, const DebugInfo& info,
                      const ProcessorDescriptor& processor)
{
    char numberText[16];
    std::snprintf(numberText, sizeof numberText, "%04d: ", number);
    char cycleText[16];
    std::snprintf(cycleText, sizeof cycleText, "%10u ", static_cast<unsigned>(record.cycle));

    std::string bank;
    // Bank column: one bit outside the 16C5x family, a hex digit on a 16C5x with banked registers,
    // and a dash otherwise.
    if (processor.coreFamily != k16C5xFamily)
        bank = Bit(record.bank != 0);
    else if (processor.hwMapCode & kBankedMap)
        bank = HexDigit(record.bank) + " ";
    else
        bank = kNoBank;

    // The PC column and the source text show the executed address, not the recorded next address.
    const int executed = ExecutedAddress(record, processor);
    return std::string(kTagLine) + numberText + kTagMarker + (record.marker ? kMarkerSet : kMarkerClear) + kTagCycle +
           cycleText + kTagInput + HexByte(record.input) + " " + kTagOutput + HexByte(record.output) + " " + kTagBank +
           bank + kTagTrigger + Bit(record.trigger) + kTagCarry + (record.carry ? kCarrySet : kCarryClear) + kTagPc +
           HexWord(static_cast<uint32_t>(executed)) + " " + kTagSource +
           AddressLineText(info, image, processor, executed);
}

std::vector<std::string> TraceLines(const TraceMemory& memory, const ProgramImage& image, const DebugInfo& info,
                                    const ProcessorDescriptor& processor)
{
    const std::vector<TraceWords> records = TraceRecordsOf(memory);
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (std::size_t n = 0; n < records.size(); ++n)
        lines.push_back(TraceLine(static_cast<int>(n) + 1, DecodeTraceRecord(records[n], processor), image, info,
                                  processor));
    return lines;
}

}  // namespace zepa
