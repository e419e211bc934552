#pragma once
// The trace memory window's lines: the emulator records four 16-bit words for every traced
// instruction; the window shows the last 256 records, one line each, with the cycle number, the port
// bytes, the bank, trigger and carry bits and the executed address with its source line.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"
#include "core/image/ProgramImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

constexpr int kTraceRecords = 256;
constexpr int kTraceRecordWords = 4;
constexpr int kTraceMemoryWords = kTraceRecords * kTraceRecordWords;  // 1024
// The trace pointer is taken at a record boundary.
constexpr uint16_t kTracePointerMask = 0x3FC;

// w0..w3 of one record.
using TraceWords = std::array<uint16_t, kTraceRecordWords>;

struct TraceRecord {
    bool marker = false;       // first record after the target was started from a halt
    uint32_t cycle = 0;        // 31 bits
    uint8_t input = 0;         // I: the input byte
    uint8_t output = 0;        // O: the output byte
    uint8_t bank = 0;          // B: one bit, or 0-3 on the 16C5x
    bool trigger = false;      // T
    bool carry = false;        // C
    uint16_t nextAddress = 0;  // the address after the traced instruction
    bool operator==(const TraceRecord&) const = default;
};

// The trace memory as read from the equipment: the pointer (before masking) and the 1024 words in the
// order the equipment returned them, the word at the pointer first. Missing words read as 0.
struct TraceMemory {
    uint16_t pointer = 0;
    std::vector<uint16_t> words;
};

TraceRecord DecodeTraceRecord(const TraceWords& words, const ProcessorDescriptor& processor);

// The address the record's instruction ran from: the next address - 1, the last program address when
// the next address is 0.
int ExecutedAddress(const TraceRecord& record, const ProcessorDescriptor& processor);

// The 256 records, oldest first: the first at the pointer masked to a record boundary.
std::vector<TraceWords> TraceRecordsOf(const TraceMemory& memory);

// The line above the list, naming the columns.
std::string TraceHeaderLine();

// Line `number` (1..256) for one record.
std::string TraceLine(int number, const TraceRecord& record, const ProgramImage& image, const DebugInfo& info,
                      const ProcessorDescriptor& processor);

// All 256 lines, numbered from 1.
std::vector<std::string> TraceLines(const TraceMemory& memory, const ProgramImage& image, const DebugInfo& info,
                                    const ProcessorDescriptor& processor);

// Reads the trace memory from the equipment (the equipment layer, or a stand-in in tests): capture off
// while reading, so no record is written under the reader, then on again.
template <class Equipment>
TraceMemory ReadTrace(Equipment& equipment)
{
    equipment.SetTraceCapture(false);
    TraceMemory memory;
    memory.pointer = equipment.ReadTracePointer();
    memory.words = equipment.ReadTraceMemory();
    equipment.SetTraceCapture(true);
    return memory;
}

}  // namespace zepa
