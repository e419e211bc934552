// One test per frame kind: the PC side sends the frame bit by bit over the port, the box must
// decode it exactly and answer through its read cells.

#include "VxRig.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

using namespace zepa::sim;
using namespace vxtest;

namespace {

class VxFrame628 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.BringUpBeta(zepa::Proc::PIC16F628)); }
    VxBox& Box() { return rig.ports->Beta(); }
    PicCore& Core() { return *Box().Emulation().Core(); }
    VxRig rig;
    VxHostWire& wire = rig.beta;
};

}  // namespace

TEST_F(VxFrame628, ControlWriteTakesTheRegistersOwnWidth)
{
    struct Case {
        unsigned reg;
        uint32_t value;
        int width;
    };
    const Case cases[] = {{24, 0x01A5, 16}, {25, 0x0123, 16}, {30, 0xF00F, 16}, {26, 0x5, 3}, {27, 0x2A, 6}, {4, 1, 1}};
    for (const Case& c : cases) {
        wire.ControlWrite(c.reg, c.value, c.width);
        EXPECT_EQ(Box().ControlValue(c.reg), c.value) << "register " << c.reg;
    }
    EXPECT_EQ(Box().Emulation().Breaks().enables, 0x01A5);
    EXPECT_EQ(Box().Emulation().Breaks().address, 0x0123);
    EXPECT_EQ(Box().Emulation().Breaks().value, 0x0F);
    EXPECT_EQ(Box().Emulation().Breaks().mask, 0xF0);
    EXPECT_EQ(Box().Kit().Register(), 0x2A);
    EXPECT_EQ(Box().RejectedFrames(), 0u);
}

TEST_F(VxFrame628, StatusReadAnswersEachRegisterInItsWidth)
{
    Core().SetPrescaler(0xA7);
    const uint32_t before = Box().FramesOf(VxFrameKind::StatusRead);
    EXPECT_EQ(wire.StatusRead(0, 9), 0x002u);         // halted, nothing else
    EXPECT_EQ(wire.StatusRead(1, 8), 0x21u);          // -MCLR high, step ready
    EXPECT_EQ(wire.StatusRead(2, 8), 0u);
    EXPECT_EQ(wire.StatusRead(3, 6), 0x20u);          // configured and running, stack pointer 0
    EXPECT_EQ(wire.StatusRead(4, 8), 0xA7u);
    EXPECT_EQ(wire.StatusRead(7, 10), 0u);
    // A read of more cells than the register has shows zeros above it.
    EXPECT_EQ(wire.StatusRead(3, 16), 0x20u);
    EXPECT_EQ(Box().FramesOf(VxFrameKind::StatusRead) - before, 7u);
}

TEST_F(VxFrame628, ProgramWordsKeepTheirAttributeBitsAboveTheWordMask)
{
    const uint16_t plain = VxHostWire::EmulatorWord(0x3FFF, 0x01, true);
    const uint16_t brk = VxHostWire::EmulatorWord(0x2805, 0x41, true);
    const uint16_t trc = VxHostWire::EmulatorWord(0x1683, 0x80, true);
    wire.ProgramWrite(0x000, plain, 11);
    wire.ProgramWrite(0x7FF, brk, 11);
    wire.ProgramWrite(0x400, trc, 11);
    EXPECT_EQ(wire.ProgramRead(0x000, 11), 0x3FFF);
    EXPECT_EQ(wire.ProgramRead(0x7FF, 11), 0x6805);
    EXPECT_EQ(wire.ProgramRead(0x400, 11), 0x9683);
    EXPECT_EQ(Core().ProgramWord(0x7FF), 0x2805);
    EXPECT_EQ(Core().Attributes(0x7FF), AddressAttr::Break);
    EXPECT_EQ(Core().Attributes(0x400), AddressAttr::Trace);
    EXPECT_EQ(Core().Attributes(0x000), 0);
}

TEST_F(VxFrame628, TraceMemoryFramesUseTenAddressBits)
{
    wire.ProgramWrite(0x3FF, 0xBEEF, 10, true);   // flag 1: the trace memory
    EXPECT_EQ(wire.TraceRead(0x3FF), 0xBEEF);
    EXPECT_EQ(wire.TraceRead(0x000), 0x0000);
    EXPECT_EQ(Box().Emulation().ReadProgram(0x3FF), 0x0000);
}

TEST_F(VxFrame628, DataWritesReachRegistersWLatchesAndEeprom)
{
    EXPECT_TRUE(wire.DataWrite(0x20, 0x5A));
    EXPECT_TRUE(wire.DataWrite(0xA0, 0x6B));       // bank 1 general purpose register
    EXPECT_TRUE(wire.DataWrite(512, 0x7C));
    EXPECT_TRUE(wire.DataWrite(545, 0x81));        // latch of port B
    EXPECT_TRUE(wire.DataWrite(768 + 127, 0x42));  // last EEPROM byte
    EXPECT_EQ(Core().ReadRegister(0x20), 0x5A);
    EXPECT_EQ(Core().ReadRegister(0xA0), 0x6B);
    EXPECT_EQ(Core().W(), 0x7C);
    EXPECT_EQ(Core().Latch(1), 0x81);
    EXPECT_EQ(Core().Eeprom(127), 0x42);
    EXPECT_EQ(Box().FramesOf(VxFrameKind::DataWrite), 5u);
}

TEST_F(VxFrame628, WordWriteSetsTheWholePcAndADataWriteOnlyPcl)
{
    EXPECT_TRUE(wire.WordWrite(2, 0x0634));
    EXPECT_EQ(Core().Pc(), 0x634);
    EXPECT_EQ(Box().FramesOf(VxFrameKind::WordWrite), 1u);
    EXPECT_TRUE(wire.DataWrite(2, 0x12));
    EXPECT_EQ(Core().Pc(), 0x612);
    EXPECT_TRUE(wire.WordWrite(2, 0x0001));
    EXPECT_EQ(Core().Pc(), 0x001);
}

TEST_F(VxFrame628, FramesAfterAReadCutShortStillDecode)
{
    // The PC takes only 4 of the 9 result bits; the next frame begins with zero bits.
    const uint32_t before = Box().FramesOf(VxFrameKind::ControlWrite);
    wire.StatusRead(0, 4);
    wire.ControlWrite(24, 0x0100, 16);
    EXPECT_EQ(Box().ControlValue(24), 0x0100);
    wire.StatusRead(3, 2);
    wire.ControlWrite(0, 0);
    EXPECT_EQ(Box().RejectedFrames(), 0u);
    EXPECT_EQ(Box().FramesOf(VxFrameKind::ControlWrite) - before, 2u);
    EXPECT_EQ(wire.RdDebug(2, 11), 0);
}

TEST_F(VxFrame628, RdDebugAnswersInThePcWidthOrEightBits)
{
    Core().SetPc(0x7FE);
    Core().SetStackLevel(0, 0x5A5);
    Core().WriteRegister(0x70, 0xC3);
    EXPECT_EQ(wire.RdDebug(2, 11), 0x7FE);
    EXPECT_EQ(wire.RdDebug(576, 11), 0x5A5);
    EXPECT_EQ(wire.RdDebug(0x70, 8), 0xC3);
    EXPECT_EQ(wire.RdDebug(0xF0, 8), 0xC3);        // common RAM seen from bank 1
    EXPECT_EQ(wire.RdDebug(700, 8), 0);            // nothing at this debug address
}

TEST_F(VxFrame628, HandshakeWaitsForReadyAndTimesOutOnAFrameItDoesNotKnow)
{
    Box().SetHandshakeDelay(5);
    EXPECT_TRUE(wire.DataWrite(0x21, 1));
    EXPECT_EQ(wire.HandshakeReads(), 6);
    // Address bits and a tail of 0, 0, 1 closed by a handshake: no such frame.
    wire.Bits(0x21, 10);
    wire.BitCell(false);
    wire.BitCell(false);
    wire.BitCell(true);
    EXPECT_FALSE(wire.Handshake());
    EXPECT_EQ(wire.HandshakeReads(), 100000);
    EXPECT_EQ(Box().RejectedFrames(), 1u);
    // The link carries on with the next frame.
    EXPECT_EQ(wire.RdDebug(0x21, 8), 1);
}
