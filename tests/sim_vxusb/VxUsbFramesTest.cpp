// Frames over USB: control writes, status reads, data and word writes, RdDebug, the fast program
// write, the fast trace read and the fast RdDebug batch, with a PIC16F628 target in the VX Beta.

#include "VxUsbRig.h"

#include "core/device/ProcessorIndexes.h"
#include "sim/vx/VxFrame.h"
#include "sim/vxusb/VxUsbUnit.h"

#include <gtest/gtest.h>

namespace vxusbtest {
namespace {

using zepa::sim::VxFrameKind;

// Eleven address bits cover the 2048 program words (2^11 = 2048); the same width is used for PC
// reads and ProgramRead.
constexpr int kAddressBits = 11;  // PIC16F628
constexpr std::size_t kProgramWords = 2048;
// Bit 15 of an uploaded program word; the trace test sets it on the incf and the goto only and
// then expects records for just those two addresses.
constexpr uint16_t kTraceAttribute = 0x8000;

// Each test starts from a rig already brought up for a PIC16F628; Status0 reads 9 bits of status
// register 0 and yields 0xFFFF when no answer arrives.
class VxUsbFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.BringUp(zepa::Proc::PIC16F628)); }

    zepa::sim::VxUsbFirmware& Firmware() { return rig.usb.Unit(0)->Firmware(); }
    uint16_t Status0() { return rig.host.StatusRead(0, 9).value_or(0xFFFF); }

    VxUsbRig rig;
    // Declared after rig, so the reference binds to an already constructed member.
    VxUsbHost& host = rig.host;
};

TEST_F(VxUsbFrames, ControlWriteAndStatusRead)
{
    EXPECT_EQ(Status0() & 0x02, 0x02);  // halted
    host.ClearLog();
    host.ControlWrite(0, 1);  // run
    ASSERT_EQ(host.Sent().size(), 1u);
    // Value 1 in one bit gives 0x09, register 0 in six bits gives six 0x08, then the fixed 0x09
    // 0x09 0x0A tail from ControlWrite.
    EXPECT_EQ(host.Sent()[0], (Bytes{0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x09, 0x09, 0x0A}));
    EXPECT_EQ(Status0() & 0x02, 0);
    EXPECT_TRUE(rig.Box().Emulation().Running());

    host.ClearLog();
    const auto fpga = host.StatusRead(3, 6);
    ASSERT_EQ(host.Sent().size(), 1u);
    // Register 3 in five bits, least significant first, is 1,1,0,0,0 (09 09 08 08 08); then 09 08
    // 0A, the count byte 0x0F + 6 = 0x15 and 0x0D.
    EXPECT_EQ(host.Sent()[0], (Bytes{0x09, 0x09, 0x08, 0x08, 0x08, 0x09, 0x08, 0x0A, 0x15, 0x0D}));
    ASSERT_TRUE(fpga);
    // Bits 5..4 equal to 2 is the same test FpgaConfigured uses.
    EXPECT_EQ(*fpga & 0x30, 0x20);

    // A 16-bit register: the processor setup word as the box took it.
    host.ControlWrite(28, 0x0074, 16);
    EXPECT_EQ(rig.Box().Emulation().ProcessorSetup(), 0x0074);
}

TEST_F(VxUsbFrames, DataWordWriteAndRdDebug)
{
    host.DataWrite(0x20, 0xA5);
    host.ClearLog();
    const auto r = host.RdDebug(0x20, 8);
    ASSERT_EQ(host.Sent().size(), 1u);
    Bytes expected;
    VxUsbHost::AppendBits(expected, 0x20, 10);
    // After the ten address bits come fixed bytes and the count byte 0x0F + 8 = 0x17.
    expected.insert(expected.end(), {0x09, 0x09, 0x08, 0x06, 0x0B, 0x07, 0x17, 0x0D});
    EXPECT_EQ(host.Sent()[0], expected);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->timeout, 0);
    EXPECT_EQ(r->value, 0xA5);

    // WordWrite sends the high byte before the low byte, so reading 11 bits back at address 2
    // checks the byte order.
    host.WordWrite(2, 0x0123);  // the whole PC
    const auto pc = host.RdDebug(2, kAddressBits);
    ASSERT_TRUE(pc);
    EXPECT_EQ(pc->value, 0x0123);
    EXPECT_EQ(rig.Box().Emulation().Core()->Pc(), 0x0123);
}

TEST_F(VxUsbFrames, RdDebugTimeOutIsReportedInTheFirstByte)
{
    // The reply's first byte carries the time-out flag instead of the call failing, and the
    // firmware counts one time-out.
    rig.Box().SetHandshakeDelay(200000);  // longer than the firmware waits
    const auto r = host.RdDebug(0x20, 8);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->timeout, 1);
    EXPECT_EQ(Firmware().HandshakeTimeouts(), 1u);

    // With a short delay the next write and read succeed, so one time-out leaves no lasting state
    // behind.
    rig.Box().SetHandshakeDelay(1);
    host.DataWrite(0x21, 0x3C);
    const auto again = host.RdDebug(0x21, 8);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->timeout, 0);
    EXPECT_EQ(again->value, 0x3C);
}

TEST_F(VxUsbFrames, FastProgramWriteLoadsTheProgramMemory)
{
    std::string log;
    const auto program = AssembleProgram("16f628", R"(
    org 0
    movlw 0x5A
    movwf 0x20
loop: incf 0x21, f
    goto loop
    org 0x7FF
    retlw 0x42
)", kProgramWords, &log);
    // The assembler log is printed only when the size check fails.
    ASSERT_EQ(program.size(), kProgramWords) << log;

    host.ClearLog();
    host.Upload(program);
    EXPECT_EQ(rig.Box().FramesOf(VxFrameKind::ProgramWrite), kProgramWords);
    // Eight bytes a word, sent once more than 128 are buffered.
    const auto& blocks = host.Sent();
    // A buffer is sent once it exceeds 128 bytes, that is at 17 words (136 bytes); 2048 = 120 × 17
    // + 8, so the last block holds 8 words = 64 bytes.
    ASSERT_EQ(blocks.size(), 121u);  // 120 blocks of 17 words and the last 8
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end() - 1, [](const Bytes& b) { return b.size() == 136; }));
    EXPECT_EQ(blocks.back().size(), 64u);
    Bytes first;
    VxUsbHost::AppendFastProgramWrite(first, 0, program[0]);
    EXPECT_EQ(Bytes(blocks[0].begin(), blocks[0].begin() + 8), first);
    // 0x305A in nibbles, least significant first, is A,5,0,3 → 0x4A 0x45 0x40 0x43; address 0
    // gives 0x40 0x40 0x30; flag off gives 0x54.
    EXPECT_EQ(first, (Bytes{0x4A, 0x45, 0x40, 0x43, 0x40, 0x40, 0x30, 0x54}));  // movlw 0x5A = 0x305A

    for (uint16_t a : {0, 1, 2, 3, 4, 0x7FF}) {
        EXPECT_EQ(host.ProgramRead(a, kAddressBits), std::optional<uint16_t>(program[a])) << a;
    }
    // retlw 0x42 at the last address assembles to 0x3442.
    EXPECT_EQ(rig.Box().Emulation().Core()->ProgramWord(0x7FF), 0x3442);

    // Flag 1 makes the same frame a trace memory write.
    Bytes b;
    // With the flag the last byte is 0x55, so the box counts a trace write and leaves the
    // program-write count unchanged.
    VxUsbHost::AppendFastProgramWrite(b, 0x10, 0x1234, true);
    host.Send(b);
    EXPECT_EQ(rig.Box().FramesOf(VxFrameKind::TraceWrite), 1u);
    EXPECT_EQ(rig.Box().FramesOf(VxFrameKind::ProgramWrite), kProgramWords);
}

TEST_F(VxUsbFrames, ProgramRunsAndItsTraceIsReadInOneRequest)
{
    const auto program = AssembleProgram("16f628", R"(
    org 0
    movlw 0x5A
    movwf 0x20
loop: incf 0x21, f
    goto loop
)", kProgramWords);
    ASSERT_EQ(program.size(), kProgramWords);
    std::vector<uint16_t> words = program;
    words[2] |= kTraceAttribute;  // incf
    words[3] |= kTraceAttribute;  // goto
    host.Upload(words);
    host.Reset();
    host.ClearBreak();
    // A 1-then-0 pulse on control register 2.
    host.ControlWrite(2, 1);  // clear the stopwatch
    host.ControlWrite(2, 0);
    host.Run();
    rig.clock.Advance(1);     // 1000 instruction cycles at 4 MHz
    host.Halt();

    // Reads 0x20, 0x21, the 11-bit PC and address 512, which the checks below treat as W.
    const auto values = host.ReadDebugBatch({{0x20, 8}, {0x21, 8}, {2, kAddressBits}, {512, 8}});
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0], 0x5A);
    EXPECT_EQ((*values)[1], rig.Box().Emulation().Core()->ReadRegister(0x21));
    EXPECT_GT((*values)[1], 0);
    // Halted inside the two-instruction loop, the PC can only be at the incf (2) or the goto (3).
    EXPECT_TRUE((*values)[2] == 2 || (*values)[2] == 3);
    EXPECT_EQ((*values)[3], 0x5A);  // W

    // The ten-bit value of status register 7 is the start address passed to ReadTrace.
    const auto pointer = host.StatusRead(7, 10);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(Status0() & 0x100, 0x100);  // 1000 cycles of records overflowed the 1024 words
    host.ClearLog();
    const auto trace = host.ReadTrace(*pointer);
    ASSERT_TRUE(trace);
    ASSERT_EQ(host.Sent().size(), 1u);
    // Each fast trace read is six bytes, all 1024 sent in one buffer.
    EXPECT_EQ(host.Sent()[0].size(), 1024u * 6);
    const auto& memory = rig.Box().Emulation().Trace();
    for (uint16_t i = 0; i < 1024; ++i) {
        // Word i of the answer is memory word (pointer + i) mod 1024, so the read wraps past the
        // end.
        ASSERT_EQ((*trace)[i], memory.Read(uint16_t((*pointer + i) % 1024))) << i;
    }
    // Records alternate between the incf at 2 and the goto at 3; each holds the address after its own
    // instruction (3 and 4), whatever the goto jumped to.
    for (std::size_t r = 0; r + 4 <= trace->size(); r += 4) {
        // Records are taken as groups of four words whose second word holds the next address in
        // its low byte.
        const uint16_t next = (*trace)[r + 1] & 0xFF;
        ASSERT_TRUE(next == 3 || next == 4) << r;
        if (r >= 4) {
            // Neighbouring records must differ, which proves the two instructions alternate.
            EXPECT_NE(next, (*trace)[r - 3] & 0xFF);
        }
    }
}

TEST_F(VxUsbFrames, FastRdDebugTimeOutsLeaveTheirAnswersOut)
{
    host.DataWrite(0x22, 0x11);
    host.DataWrite(0x23, 0x22);
    const auto both = host.ReadDebugBatch({{0x22, 8}, {0x23, 8}});
    ASSERT_TRUE(both);
    EXPECT_EQ(*both, (std::vector<uint16_t>{0x11, 0x22}));

    rig.Box().SetHandshakeDelay(200000);
    const uint32_t before = rig.clock.TickCount();
    // With the answers of timed-out reads left out, fewer than 4 bytes arrive, so Receive waits
    // past its 3000 ms limit and returns nullopt.
    EXPECT_FALSE(host.ReadDebugBatch({{0x22, 8}, {0x23, 8}}));
    EXPECT_GT(rig.clock.TickCount() - before, VxUsbHost::kReceiveTimeoutMs);
    // Nothing arrives after the time-out either, and each of the two reads counts as a time-out.
    EXPECT_EQ(host.QueuedBytes(), 0u);
    EXPECT_EQ(Firmware().HandshakeTimeouts(), 2u);
}

// Packed bytes carry the same bits as single-bit bytes, least significant first.
TEST_F(VxUsbFrames, PackedBitsEqualSingleBits)
{
    // Each case packs the same 21-bit frame with a different cycle of bits per byte.
    struct Case {
        const char* what;
        std::vector<int> chunks;  // bits per byte, repeated
    };
    const Case cases[] = {
        {"single", {1}}, {"pairs", {2}}, {"triples", {3}}, {"nibbles", {4}}, {"mixed", {4, 3, 2, 1, 2, 4}},
    };
    uint8_t value = 0x35;
    uint16_t address = 0x30;
    for (const Case& c : cases) {
        // Data write: value (8), address (10), 1, 1, 1, then the handshake.
        const uint32_t frame = value | (uint32_t(address) << 8) | (7u << 18);
        int sent = 0;
        Bytes b;
        for (std::size_t i = 0; sent < 21; ++i) {
            // The chunk pattern repeats, and the last chunk is clipped to the bits left, so
            // exactly 21 bits go out.
            const int n = std::min(c.chunks[i % c.chunks.size()], 21 - sent);
            const uint8_t bits = uint8_t((frame >> sent) & ((1u << n) - 1));
            // One bit is 0x08|b, two bits 0x20+b, three bits 0x30+b, four bits 0x40+b; for example
            // the nibble 5 is 0x45.
            b.push_back(n == 1 ? uint8_t(0x08 | bits) : uint8_t((n == 2 ? 0x20 : n == 3 ? 0x30 : 0x40) + bits));
            sent += n;
        }
        // 0x0B is the same handshake byte that ends DataWrite.
        b.push_back(0x0B);
        host.Send(b);
        const auto r = host.RdDebug(address, 8);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->value, value) << c.what;
        // Every case writes a new value to a new address, so a result left over from an earlier
        // case cannot pass.
        ++value;
        ++address;
    }
    EXPECT_EQ(Firmware().UnknownCommands(), 0u);
}

TEST_F(VxUsbFrames, UnknownCommandBytesAreIgnored)
{
    // Each of the nine bytes is counted as unknown; none produces an answer, changes the halted
    // state or reaches the box as a frame.
    host.Send({0x0C, 0x0F, 0x24, 0x38, 0x50, 0x52, 0x5C, 0x80, 0xFF});
    EXPECT_EQ(Firmware().UnknownCommands(), 9u);
    EXPECT_EQ(host.QueuedBytes(), 0u);
    EXPECT_EQ(Status0() & 0x02, 0x02);
    EXPECT_EQ(rig.Box().RejectedFrames(), 0u);
}

}  // namespace
}  // namespace vxusbtest
