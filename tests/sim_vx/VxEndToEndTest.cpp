// The whole road of a debugging session over the port: presence, FPGA from the shipped HWX file,
// program upload and read-back, run to a code break, the debug state, a step, the trace, the
// signature and the clock.

#include "TestPrograms.h"
#include "TraceDecode.h"
#include "VxRig.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

using namespace zepa::sim;
using namespace vxtest;

namespace {

constexpr const char* kProgram628 = R"(
    #include <p16f628.inc>
    __config _XT_OSC & _WDT_OFF & _PWRTE_ON & _LVP_OFF
    cblock 0x20
      count
    endc
    org 0
start:
    clrf count
    bsf STATUS, RP0
    clrf TRISB ^ 0x80
    bcf STATUS, RP0
loop:                   ; 4
    incf count, f
    movf count, w
    movwf PORTB
    call sub            ; 7
    goto loop           ; 8
sub:
    nop                 ; 9
brk:
    return              ; 10, code break
    org 0x2100
    de 1, 2, 3
    end
)";

constexpr uint16_t kBreakAddress = 10;

}  // namespace

TEST(VxEndToEnd, DebugSessionOnTheSimulatedVxBeta)
{
    VxRig rig;
    VxHostWire& wire = rig.beta;

    // Presence, then the FPGA from the shipped file.
    ASSERT_EQ(wire.ConnectionCheck(), 2);
    const std::string id = rig.Configure(wire, "Beta_A14b-20.HWX");
    ASSERT_FALSE(id.empty());
    EXPECT_NE(id.find("A14b-20"), std::string::npos);

    // A fresh design has no signature: the program counts as not loaded.
    EXPECT_EQ(wire.ReadSignature(), 0);

    VxHostWire::Options options;
    options.processor = zepa::Proc::PIC16F628;
    wire.Halt();
    wire.ApplyRegisters28And29(options);
    wire.ApplyOptionWrites(options);
    ASSERT_TRUE(wire.SetClock(4000000));
    EXPECT_EQ(VxHostWire::ClockValue(4000000), 104858u);
    EXPECT_EQ(rig.ports->Beta().ClockGenerator().Value(), 104858u);

    // Upload with read-back: break request at brk, trace requests over the loop body.
    const Assembled prog = Assemble("16f628", kProgram628, 2048, 128, 0x3FFF);
    ASSERT_TRUE(prog.ok) << prog.log;
    std::vector<uint8_t> attrs(2048, 0);
    for (size_t a = 0; a < attrs.size(); ++a) attrs[a] = prog.present[a] ? 0x01 : 0x00;
    attrs[kBreakAddress] |= 0x40;
    for (uint16_t a = 4; a <= 8; ++a) attrs[a] |= 0x80;
    ASSERT_EQ(wire.Upload(prog.words, attrs, prog.eeprom, 11, true), 0);

    wire.Reset();
    wire.ClearBreak();
    wire.ControlWrite(2, 1);
    wire.ControlWrite(2, 0);
    wire.Run();
    rig.clock.Advance(1);

    // Stopped before the instruction at brk: a code break, no cause bit.
    VxHostWire::DebugState s = wire.Poll(4, 11);
    EXPECT_EQ(s.timeouts, 0);
    EXPECT_EQ(s.status0 & 0x007, 0x006);
    EXPECT_EQ(s.cause, 0);
    EXPECT_EQ(s.image[2], kBreakAddress);
    EXPECT_EQ(s.image[0x20], 1);       // count
    EXPECT_EQ(s.image[512], 1);        // W
    EXPECT_EQ(s.image[0x86], 0);       // TRISB
    EXPECT_EQ(s.image[545], 1);        // latch of port B
    EXPECT_EQ(s.image[576], 8);        // return address of the call
    EXPECT_EQ(s.image[0x260], 1);      // stack pointer
    EXPECT_EQ(s.image[768], 1);
    EXPECT_EQ(s.image[769], 2);
    EXPECT_EQ(s.image[770], 3);
    EXPECT_EQ(s.stopwatch, 10u);       // 7 single-cycle instructions, the call, the nop

    // Halt, clear the break, one step over the return.
    wire.Halt();
    wire.ClearBreak();
    ASSERT_TRUE(wire.SingleStep());
    EXPECT_EQ(wire.RdDebug(2, 11), 8);
    EXPECT_EQ(wire.ReadStopwatch(), 12u);
    EXPECT_EQ(wire.StatusRead(3, 6) & 7, 0u);

    // Round the loop once more to the same break.
    wire.Run();
    rig.clock.Advance(1);
    EXPECT_EQ(wire.StatusRead(0, 9) & 0x006, 0x006u);
    EXPECT_EQ(wire.RdDebug(0x20, 8), 2);

    // The trace: four words for each traced instruction executed.
    wire.ControlWrite(4, 1);
    const uint16_t pointer = uint16_t(wire.StatusRead(7, 10));
    EXPECT_EQ(pointer, 4u * 9u);  // 4, 5, 6, 7 on the first pass; 8, 4, 5, 6, 7 on the second
    const auto lines = TraceLines(wire.ReadTrace(pointer & 0x3FC), true);
    wire.ControlWrite(4, 0);
    ASSERT_EQ(lines.size(), 9u);
    // Each record holds the address after the traced instruction's own, whatever it jumped to.
    const uint16_t next[] = {5, 6, 7, 8, 9, 5, 6, 7, 8};
    const uint32_t cycle[] = {4, 5, 6, 7, 12, 14, 15, 16, 17};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].next, next[i]) << i;
        EXPECT_EQ(lines[i].cycle, cycle[i]) << i;
    }
    EXPECT_TRUE(lines[0].marker);
    EXPECT_FALSE(lines[1].marker);
    EXPECT_TRUE(lines[4].marker);           // the second run started from a halt
    EXPECT_EQ(lines[2].output, 1);          // movwf PORTB wrote 1
    EXPECT_EQ(lines[7].output, 2);

    // The signature survives until it is read.
    wire.WriteSignature(0xBEEF);
    EXPECT_EQ(wire.ReadSignature(), 0xBEEF);
}
