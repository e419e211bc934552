// Interrupt sources of the 14-bit cores, wake-up from sleep, and the port pins.

#include "PicTestTools.h"

#include <gtest/gtest.h>

namespace zepa::sim::test {
namespace {

const char* kCountInterrupts = R"(
        org 0
        goto start
        org 4
        incf 0x20,f
        movf PORTB,w        ; ends a port-change mismatch
        clrf INTCON
        bsf INTCON,RBIE
        bsf INTCON,INTE
        retfie
start   bsf INTCON,RBIE
        bsf INTCON,INTE
        bsf INTCON,GIE
loop    incf 0x21,f
        goto loop
)";

TEST(PicInterrupts, IntPinEdgeAndPortChange) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", kCountInterrupts);
    auto& c = *l.core;
    const int b = c.FindPort("B");
    c.Run(20);
    c.SetPinInput(b, 0, false);
    c.SetPinInput(b, 0, true);  // rising edge with INTEDG = 1
    c.Run(20);
    EXPECT_EQ(c.ReadRegister(0x20), 1);
    c.SetPinInput(b, 0, false);  // falling: no interrupt
    c.Run(20);
    EXPECT_EQ(c.ReadRegister(0x20), 1);
    c.SetPinInput(b, 6, true);   // RB6 changes: RBIF
    c.Run(20);
    EXPECT_EQ(c.ReadRegister(0x20), 2);
    c.SetPinInput(b, 2, true);   // RB2 is not a change pin
    c.Run(20);
    EXPECT_EQ(c.ReadRegister(0x20), 2);
    EXPECT_EQ(c.PortHold(b) & 0x40, 0x40);
}

// A mismatch that lasts sets RBIF again after the program clears it, until PORTB is read.
TEST(PicInterrupts, PersistingMismatchSetsRbifAgain) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        movf PORTB,w
wait    btfss INTCON,RBIF
        goto wait
        bcf INTCON,RBIF
        btfsc INTCON,RBIF
        incf 0x0C,f         ; set again: mismatch still there
        movf PORTB,w
        bcf INTCON,RBIF
        btfsc INTCON,RBIF
        incf 0x0D,f         ; read ended it: stays clear
done    goto done
)");
    auto& c = *l.core;
    c.Run(10);
    c.SetPinInput(c.FindPort("B"), 7, true);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x0C), 1);
    EXPECT_EQ(c.ReadRegister(0x0D), 0);
}

// Peripheral sources need PEIE; any enabled source wakes the core, and with GIE set the
// instruction after SLEEP runs before the vector.
TEST(PicInterrupts, PeieGatesPeripheralsAndWakeFromSleep) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        goto start
        org 4
        incf 0x20,f
        bcf PIR1,TMR1IF
        retfie
start   bsf STATUS,RP0
        bsf PIE1,TMR1IE
        bcf STATUS,RP0
        bsf INTCON,GIE
        bsf PIR1,TMR1IF     ; no PEIE: stays pending
        nop
        movf 0x20,w
        movwf 0x21
        bsf INTCON,PEIE     ; now it is taken
        nop
        bcf INTCON,GIE
        sleep
        incf 0x22,f
        bsf INTCON,GIE
        sleep
        incf 0x23,f
done    goto done
)");
    auto& c = *l.core;
    c.RunTo(static_cast<uint16_t>(l.program.Address("done") - 5), 100);  // first sleep
    EXPECT_EQ(c.ReadRegister(0x21), 0);
    EXPECT_EQ(c.ReadRegister(0x20), 1);
    c.Run(10);
    ASSERT_TRUE(c.Sleeping());
    c.WriteRegister(0x0C, 0x01);  // TMR1IF: wakes, GIE clear: goes on after SLEEP
    c.Step();
    EXPECT_FALSE(c.Sleeping());
    EXPECT_EQ(c.ReadRegister(0x22), 1);
    EXPECT_EQ(c.ReadRegister(0x20), 1);
    c.WriteRegister(0x0C, 0x00);  // cleared before the program sets GIE again
    c.Run(5);
    ASSERT_TRUE(c.Sleeping());
    c.WriteRegister(0x0C, 0x01);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x23), 1);  // ran before the vector
    EXPECT_EQ(c.ReadRegister(0x20), 2);
}

// Port pins: outputs read the latch, inputs the outside; RA4 is open drain; RBPU pull-ups.
TEST(PicPorts, LatchTrisOpenDrainAndPullups) {
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    auto& c = *l.core;
    const int a = c.FindPort("A"), b = c.FindPort("B");
    c.WriteRegister(0x86, 0x0F);      // RB7:RB4 outputs
    c.WriteRegister(0x06, 0xA5);      // latch
    c.SetPortInputs(b, 0x0A, 0x0F);   // drive RB3:RB0
    EXPECT_EQ(c.Latch(b), 0xA5);
    EXPECT_EQ(c.ReadRegister(0x06), 0xAA);
    c.ReleasePin(b, 1);               // floating, pull-ups off (RBPU = 1)
    EXPECT_EQ(c.ReadRegister(0x06), 0xA8);
    c.WriteRegister(0x81, 0x7F);      // RBPU = 0: pull-ups on inputs
    EXPECT_EQ(c.ReadRegister(0x06), 0xAA);

    c.WriteRegister(0x85, 0x00);      // all of port A outputs
    c.WriteRegister(0x05, 0x1F);
    EXPECT_EQ(c.ReadRegister(0x05), 0x0F);  // RA4 lets go: nothing pulls it up
    c.SetPinInput(a, 4, true);
    EXPECT_EQ(c.ReadRegister(0x05), 0x1F);
    c.WriteRegister(0x05, 0x00);
    EXPECT_EQ(c.ReadRegister(0x05), 0x00);  // and it can pull low
}

// Every processor of the table that has parameters gets a model that runs.
TEST(PicModels, EveryProcessorWithParametersRuns) {
    int built = 0;
    for (int i = 1; i < kProcessorRows; ++i) {
        ProcessorDescriptor d = SelectProcessor(i);
        auto core = PicCore::Create(d);
        if (d.coreFamily == 0) {
            EXPECT_FALSE(core) << ProcessorDisplayName(i);
            continue;
        }
        ASSERT_TRUE(core) << ProcessorDisplayName(i);
        ++built;
        EXPECT_EQ(core->ProgramSize(), d.programTop + 1);
        EXPECT_EQ(core->EepromSize(), d.eepromTop ? d.eepromTop + 1 : 0);
        EXPECT_EQ(core->StackDepth(), d.stackDepth);
        EXPECT_EQ(core->Pc(), d.Is12Bit() ? d.programTop : 0);
        // Every named special function register exists in the model.
        for (const RegisterName& r : d.sfrNames) EXPECT_TRUE(core->IsImplemented(r.address)) << r.name;
        core->Run(1000);  // erased memory runs as ADDLW/XORLW 0xFF
        EXPECT_GE(core->Cycles(), 1000u);
    }
    EXPECT_EQ(built, 31);
}

}  // namespace
}  // namespace zepa::sim::test
