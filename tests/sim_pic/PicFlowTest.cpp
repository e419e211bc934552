// Program flow: page bits and PCLATH, computed jumps, the hardware stack and its wrap-around.

#include "PicTestTools.h"

#include <gtest/gtest.h>

namespace zepa::sim::test {
namespace {

// 12-bit: GOTO and CALL take PC<10:9> from PA1:PA0; CALL and writes to PCL clear PC<8>.
TEST(PicFlow, TwelveBitPageBitsAndCallClearsBit8) {
    auto l = Build("16C58B", "16c58b", "_WDT_OFF & _XT_OSC", R"(
        org 0
        bsf STATUS,PA0
        bsf STATUS,PA1
        call 0x080          ; page 3, bit 8 clear: 0x680
        movwf 0x10
        bcf STATUS,PA1
        goto 0x1F0          ; page 1: 0x3F0
        org 0x3F0
        movlw 0x42
        movwf 0x11
        movlw 0x05
        movwf PCL           ; page 1, bit 8 clear: 0x205
        org 0x205
back    movlw 0x77
done    goto done
        org 0x680
        retlw 0x99
)");
    auto& c = *l.core;
    c.SetPc(0);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x10), 0x99);
    EXPECT_EQ(c.ReadRegister(0x11), 0x42);
    EXPECT_EQ(c.W(), 0x77);
}

// 12-bit reset vector is the last program word; PC wraps from there to 0.
TEST(PicFlow, TwelveBitResetVectorWrapsToZero) {
    auto l = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC", R"(
        org 0
        movwf OSCCAL
done    goto done
        org 0x1FF
        movlw 0x80
)");
    auto& c = *l.core;
    EXPECT_EQ(c.Pc(), 0x1FF);
    c.Step();
    EXPECT_EQ(c.Pc(), 0x000);
    c.Step();
    EXPECT_EQ(c.ReadRegister(0x05), 0x80);
}

// 14-bit: PCL writes take PC<12:8> from PCLATH, GOTO/CALL take PC<12:11> from PCLATH<4:3>.
TEST(PicFlow, FourteenBitPclathJumps) {
    auto l = Build("16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        movlw high tbl
        movwf PCLATH
        movlw 2
        call tbl
        movwf 0x20
        movlw 0x18
        movwf PCLATH
        call 0x123          ; PCLATH<4:3> = 3: 0x1923
        movwf 0x21
        clrf PCLATH
done    goto done
        org 0x0A10
tbl     addwf PCL,f
        retlw 0x10
        retlw 0x11
        retlw 0x12
        org 0x1923
        retlw 0x55
)");
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 200));
    EXPECT_EQ(c.ReadRegister(0x20), 0x12);
    EXPECT_EQ(c.ReadRegister(0x21), 0x55);
}

// The eight-level stack is circular: a ninth CALL overwrites the first return address.
TEST(PicFlow, FourteenBitStackWrapsAfterEightLevels) {
    std::string body = "        org 0\n        call l1\ndone    goto done\n";
    for (int i = 1; i <= 9; ++i)
        body += "l" + std::to_string(i) + "      " + (i < 9 ? "call l" + std::to_string(i + 1) : std::string("nop")) +
                "\n        incf 0x20,f\n        return\n";
    auto l = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", body);
    auto& c = *l.core;
    c.RunTo(l.program.Address("l9"), 1000);
    EXPECT_EQ(c.StackPointer(), 1);  // nine pushes on eight levels
    // l9 runs nop, incf, return; each level back runs incf, return. The ninth return pops the slot
    // the ninth call overwrote, which holds l8's return address instead of the caller's at 1.
    for (int i = 0; i < 3 + 2 * 8; ++i) c.Step();
    EXPECT_EQ(c.ReadRegister(0x20), 9);
    EXPECT_EQ(c.Pc(), l.program.Address("l8") + 1);
}

// The two-level stack keeps the most recent two return addresses; popping copies level 2 to 1.
TEST(PicFlow, TwelveBitStackKeepsTwoLevels) {
    auto l = Build("16C54C", "16c54c", "_WDT_OFF & _XT_OSC", R"(
        org 0
        call sa
        movwf 0x10
done    goto done
sa      call sb
        movwf 0x11
        retlw 0x0A
sb      call sc
        movwf 0x12
        retlw 0x0B
sc      retlw 0x0C
)");
    auto& c = *l.core;
    c.SetPc(0);
    c.RunTo(l.program.Address("sc"), 100);
    EXPECT_EQ(c.StackLevel(0), l.program.Address("sb") + 1);
    EXPECT_EQ(c.StackLevel(1), l.program.Address("sa") + 1);
    c.Step();  // retlw 0x0C back into b
    c.Step();  // movwf 0x12
    c.Step();  // retlw 0x0B: back into a
    c.Step();  // movwf 0x11
    c.Step();  // retlw 0x0A: level 2 again, so back into a instead of to the caller at 0
    EXPECT_EQ(c.Pc(), l.program.Address("sa") + 1);
    EXPECT_EQ(c.ReadRegister(0x12), 0x0C);
    EXPECT_EQ(c.ReadRegister(0x11), 0x0B);
}

// Indirect addressing: IRP selects banks 2/3, FSR pointing at INDF reads 0 and ignores writes,
// registers mirrored across banks are one register.
TEST(PicFlow, IndirectAddressingAndMirrors) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        bsf STATUS,IRP
        movlw 0x20
        movwf FSR
        movlw 0x5A
        movwf INDF          ; 0x120
        bcf STATUS,IRP
        clrf FSR
        movlw 0x33
        movwf INDF          ; INDF through FSR = 0: nothing
        movf INDF,w
        movwf 0x21
        movlw 0x44
        bsf STATUS,RP0
        movwf 0x70          ; bank 1 0xF0 is 0x70
        bcf STATUS,RP0
        movf 0x70,w
        movwf 0x22
done    goto done
)");
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x120), 0x5A);
    EXPECT_EQ(c.ReadRegister(0x20), 0x00);
    EXPECT_EQ(c.ReadRegister(0x21), 0x00);
    EXPECT_EQ(c.ReadRegister(0x22), 0x44);
    EXPECT_EQ(c.ReadRegister(0x1F0), 0x44);
    EXPECT_FALSE(c.IsImplemented(0x07));     // unimplemented: reads 0
    EXPECT_EQ(c.ReadRegister(0x150), 0x00);  // beyond bank 2's registers
    EXPECT_FALSE(c.IsImplemented(0x150));
}

// Unimplemented bits read 0 (PCLATH) or 1 (12-bit FSR), and unimplemented registers ignore writes.
TEST(PicFlow, UnimplementedBitsAndRegisters) {
    auto l = Build("12C508A", "12c508a", "_WDT_OFF & _IntRC_OSC", R"(
        org 0
        movlw 0x05
        movwf FSR
        movf FSR,w
        movwf 0x10
done    goto done
)");
    auto& c = *l.core;
    c.SetPc(0);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x10), 0xE5);

    auto m = Build("16F84A", "16f84a", "_WDT_OFF & _XT_OSC", R"(
        org 0
        movlw 0xFF
        movwf PCLATH
        movwf 0x07
        movf PCLATH,w
        movwf 0x0C
        movf 0x07,w
        movwf 0x0D
        clrf PCLATH
done    goto done
)");
    ASSERT_TRUE(RunToDone(*m.core, m.program, 100));
    EXPECT_EQ(m.core->ReadRegister(0x0C), 0x1F);
    EXPECT_EQ(m.core->ReadRegister(0x0D), 0x00);
}

}  // namespace
}  // namespace zepa::sim::test
