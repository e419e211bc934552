// Pins that are analog inputs read 0: "pins configured as analog inputs read as '0'" (16F87x
// ADCON1, 12F675 ANSEL) and "when the comparator inputs are analog, reading the port gives '0'"
// (16F62x, 12F629/675 CMCON). The power-on values make them analog, so a program that forgets to
// switch the comparators or the A/D off reads zeros, as it does on the chip.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa::sim::test {
namespace {

struct AnalogRow {
    const char* processor;
    const char* gpasm;
    const char* config;
    const char* port;      // register read back, all its pins outputs with the latch at 1
    const char* tris;
    const char* setup;     // instructions in bank 0 that change the analog configuration
    uint8_t mask;          // pins compared (open-drain and input-only pins left out)
    uint8_t expected;
};

const std::vector<AnalogRow> kRows = {
    // 16F62x: CMCON = 0 after power-on is "comparators reset", RA0..RA3 analog.
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA", "", 0x0F, 0x00},
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA", "movlw 7\n movwf CMCON", 0x0F, 0x0F},
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA", "movlw 5\n movwf CMCON", 0x0F, 0x09},
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA", "movlw 3\n movwf CMCON", 0x0F, 0x08},
    // 16F87x: ADCON1 = 0 after power-on, AN0..AN7 (RA0..RA3, RA5, RE0..RE2) analog.
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA", "", 0x2F, 0x00},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTE", "TRISE", "", 0x07, 0x00},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA",
     "bsf STATUS,RP0\n movlw 6\n movwf ADCON1\n bcf STATUS,RP0", 0x2F, 0x2F},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTA", "TRISA",
     "bsf STATUS,RP0\n movlw 0x0E\n movwf ADCON1\n bcf STATUS,RP0", 0x2F, 0x2E},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", "PORTE", "TRISE",
     "bsf STATUS,RP0\n movlw 0x02\n movwf ADCON1\n bcf STATUS,RP0", 0x07, 0x07},
    // 12F675: ANSEL = 0x0F (GP0, GP1, GP2, GP4) and CMCON = 0 (GP0, GP1) after power-on.
    {"12F675", "12f675", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_ON", "GPIO", "TRISIO", "", 0x37, 0x20},
    {"12F675", "12f675", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_ON", "GPIO", "TRISIO",
     "movlw 7\n movwf CMCON", 0x37, 0x20},
    {"12F675", "12f675", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_ON", "GPIO", "TRISIO",
     "bsf STATUS,RP0\n clrf ANSEL\n bcf STATUS,RP0", 0x37, 0x34},
    {"12F675", "12f675", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_ON", "GPIO", "TRISIO",
     "bsf STATUS,RP0\n clrf ANSEL\n bcf STATUS,RP0\n movlw 7\n movwf CMCON", 0x37, 0x37},
    // 12F629: no A/D, the comparator alone.
    {"12F629", "12f629", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_ON", "GPIO", "TRISIO", "", 0x37, 0x34},
};

std::string Program(const AnalogRow& row) {
    return std::string("        org 0\n") + "        " + row.setup + "\n" +
           "        bsf STATUS,RP0\n"
           "        clrf " + row.tris + "\n" +
           "        bcf STATUS,RP0\n"
           "        movlw 0xFF\n"
           "        movwf " + row.port + "\n" +
           "        movf " + row.port + ",w\n" +
           "        movwf 0x20\n"
           "done    goto done\n";
}

TEST(PicAnalogPins, AnalogInputsReadZeroOutputsOrNot) {
    for (const AnalogRow& row : kRows) {
        SCOPED_TRACE(std::string(row.processor) + " " + row.port + " after '" + row.setup + "'");
        auto l = Build(row.processor, row.gpasm, row.config, Program(row));
        ASSERT_TRUE(RunToDone(*l.core, l.program, 100));
        EXPECT_EQ(l.core->ReadRegister(0x20) & row.mask, row.expected);
    }
}

// An input driven high from outside reads 0 while it is analog, and 1 once the program makes it
// digital; the pin's edge then counts as a change.
TEST(PicAnalogPins, DrivenInputReadsOnlyWhenDigital) {
    auto l = Build("16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        movf PORTA,w
        movwf 0x20
        movlw 7
        movwf CMCON
        movf PORTA,w
        movwf 0x21
done    goto done
)");
    auto& c = *l.core;
    c.SetPinInput(c.FindPort("A"), 0, true);
    EXPECT_EQ(c.PinLevels(c.FindPort("A")) & 0x01, 0);
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    EXPECT_EQ(c.ReadRegister(0x20) & 0x01, 0);
    EXPECT_EQ(c.ReadRegister(0x21) & 0x01, 1);
}

// gpsim models the analog pins of these parts too: the same programs read the same values there.
TEST(PicAnalogPins, AgreesWithGpsim) {
    if (!ToolAvailable("gpsim")) GTEST_SKIP() << "gpsim not installed";
    for (const AnalogRow& row : kRows) {
        SCOPED_TRACE(std::string(row.processor) + " " + row.port + " after '" + row.setup + "'");
        auto l = Build(row.processor, row.gpasm, row.config, Program(row));
        ASSERT_TRUE(RunToDone(*l.core, l.program, 100));
        GpsimResult g = RunGpsim(l.program, "done", 1000);
        ASSERT_TRUE(g.ok) << g.log;
        EXPECT_EQ(g.ram[0x20] & row.mask, l.core->ReadRegister(0x20) & row.mask);
    }
}

}  // namespace
}  // namespace zepa::sim::test
