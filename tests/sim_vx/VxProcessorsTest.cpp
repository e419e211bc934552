// Every processor the VX Beta emulates, through its design: program frames in the processor's
// address width, the attribute bits above its word mask, a run to a code break and a step.

#include "TraceDecode.h"
#include "VxRig.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

using namespace zepa::sim;
using namespace vxtest;

TEST(VxProcessors, EachBetaProcessorRunsToACodeBreak)
{
    int tried = 0;
    for (int index = 1; index < zepa::kProcessorRows; ++index) {
        if (!(zepa::ProcessorList()[size_t(index)].support & zepa::EquipmentSupport::VxBeta)) continue;
        const zepa::ProcessorDescriptor d = zepa::SelectProcessor(index);
        SCOPED_TRACE(zepa::ProcessorDisplayName(index));
        VxRig rig;
        ASSERT_TRUE(rig.BringUpBeta(index));
        VxHostWire& w = rig.beta;
        const bool core14 = d.Is14Bit();
        const int bits = d.hwAddressBits;
        // nop, nop (code break), goto 0 at the top of program memory and its wrap to 0.
        const uint16_t top = d.programTop;
        const uint16_t gotoZero = core14 ? 0x2800 : 0x0A00;
        const uint16_t start = core14 ? 0 : top;  // 12-bit cores start at the last address
        std::vector<uint16_t> words(size_t(top) + 1, 0);
        std::vector<uint8_t> attrs(words.size(), 0);
        words[2] = gotoZero;
        attrs[1] = 0x40;
        ASSERT_EQ(w.Upload(words, attrs, {}, bits, core14), 0);
        EXPECT_EQ(w.ProgramRead(1, bits), 0x4000);
        w.Reset();
        w.ClearBreak();
        EXPECT_EQ(w.RdDebug(2, bits), start);
        w.Run();
        rig.clock.Advance(1);
        EXPECT_EQ(w.StatusRead(0, 9) & 0x6, 0x6u);
        EXPECT_EQ(w.RdDebug(2, bits), 1);
        w.Halt();
        w.ClearBreak();
        EXPECT_TRUE(w.SingleStep());
        EXPECT_EQ(w.RdDebug(2, bits), 2);
        ++tried;
    }
    EXPECT_EQ(tried, 25);
}

TEST(VxProcessors, DesignFallsBackToItsFirstProcessor)
{
    VxRig rig;
    ASSERT_TRUE(rig.BringUpBeta(zepa::Proc::PIC16F628));
    VxHostWire::Options o;
    o.processor = zepa::Proc::PIC12F675;  // not in this design
    rig.beta.ApplyRegisters28And29(o);
    EXPECT_EQ(rig.ports->Beta().Emulation().Processor(), zepa::Proc::PIC16C554);
}

TEST(VxProcessors, KeepsProgramMemoryAcrossAChangeOfProcessor)
{
    VxRig rig;
    ASSERT_TRUE(rig.BringUpBeta(zepa::Proc::PIC16F628));
    rig.beta.ProgramWrite(0x1FF, 0x8123, 11);
    VxHostWire::Options o;
    o.processor = zepa::Proc::PIC16F627;
    rig.beta.ApplyRegisters28And29(o);
    EXPECT_EQ(rig.ports->Beta().Emulation().Processor(), zepa::Proc::PIC16F627);
    EXPECT_EQ(rig.beta.ProgramRead(0x1FF, 11), 0x8123);
    EXPECT_EQ(rig.ports->Beta().Emulation().Core()->Attributes(0x1FF), 0x80);
}

TEST(VxProcessors, SixteenC5xTraceShowsTheBankNumberAndRam73GivesTheBigFile)
{
    VxRig rig;
    VxHostWire::Options o;
    o.setUpEquip = 0x0010;  // 73-byte data RAM
    ASSERT_TRUE(rig.BringUpBeta(zepa::Proc::PIC16C54C, o));
    PicCore& core = *rig.ports->Beta().Emulation().Core();
    EXPECT_EQ(core.Model().processorIndex, zepa::Proc::PIC16C58B);
    EXPECT_EQ(core.ProgramSize(), 512);
    // movlw 0x60, movwf FSR, nop (traced), goto 3
    const std::vector<uint16_t> words = {0x0C60, 0x0024, 0x0000, 0x0A03};
    std::vector<uint16_t> image(512, 0);
    std::vector<uint8_t> attrs(512, 0);
    std::copy(words.begin(), words.end(), image.begin());
    attrs[2] = 0x80;
    image[511] = 0x0A00;  // reset vector: goto 0
    ASSERT_EQ(rig.beta.Upload(image, attrs, {}, 10, false), 0);
    rig.beta.Reset();
    rig.beta.ClearBreak();
    rig.beta.Run();
    rig.clock.Advance(1);
    rig.beta.Halt();
    rig.beta.ControlWrite(4, 1);
    const auto lines = TraceLines(rig.beta.ReadTrace(0), false, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].bank, 3);
    EXPECT_EQ(lines[0].next, 3);
    // Bank 3 of the 16C58 register file exists now.
    EXPECT_TRUE(rig.beta.DataWrite(0x70, 0x99));
    EXPECT_EQ(rig.beta.RdDebug(0x70, 8), 0x99);
}
