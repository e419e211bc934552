// The 10-bit A/D converter of the 16F877 and 12F675: the result from the pin's voltage against
// VDD or the VREF pins, justification, the conversion time from ADCS, ADIF and the wake-up.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa::sim::test {
namespace {

struct Row {
    const char* part;
    const char* gpasm;
    const char* config;
    const char* setup;      // the converter's set-up, bank 0 at the end; GO is set after it
    const char* goBit;
    std::vector<std::pair<int, double>> volts;
    uint8_t adresh;
    uint8_t adresl;
};

constexpr const char* k877 = "_WDT_OFF & _XT_OSC & _LVP_OFF";
constexpr const char* k675 = "_WDT_OFF & _XT_OSC & _MCLRE_ON";

// code = floor(Vin / (VREF+ - VREF-) * 1024), at most 1023.
const std::vector<Row> kRows = {
    // 16F877, VDD = 5 V: 2.5 V on AN0 is 512, right justified (ADFM = 1) 0x02:0x00.
    {"16F877", "16f877", k877, "bsf STATUS,RP0\n movlw 0x80\n movwf ADCON1\n bcf STATUS,RP0\n movlw 0x41\n movwf ADCON0",
     "ADCON0,GO", {{0, 2.5}}, 0x02, 0x00},
    // left justified: 0x80:0x00
    {"16F877", "16f877", k877, "bsf STATUS,RP0\n clrf ADCON1\n bcf STATUS,RP0\n movlw 0x41\n movwf ADCON0",
     "ADCON0,GO", {{0, 2.5}}, 0x80, 0x00},
    // AN1 = 1.0 V: 204 (0x0CC); channel 1 selected by CHS
    {"16F877", "16f877", k877, "bsf STATUS,RP0\n movlw 0x80\n movwf ADCON1\n bcf STATUS,RP0\n movlw 0x49\n movwf ADCON0",
     "ADCON0,GO", {{0, 4.0}, {1, 1.0}}, 0x00, 0xCC},
    // PCFG = 0001: AN3 is VREF+ (2.0 V): 1.0 V on AN0 is 512
    {"16F877", "16f877", k877, "bsf STATUS,RP0\n movlw 0x81\n movwf ADCON1\n bcf STATUS,RP0\n movlw 0x41\n movwf ADCON0",
     "ADCON0,GO", {{0, 1.0}, {3, 2.0}}, 0x02, 0x00},
    // above the reference: 1023
    {"16F877", "16f877", k877, "bsf STATUS,RP0\n movlw 0x80\n movwf ADCON1\n bcf STATUS,RP0\n movlw 0x41\n movwf ADCON0",
     "ADCON0,GO", {{0, 6.0}}, 0x03, 0xFF},
    // 12F675: AN3 (GP4) = 3.3 V is 675 (0x2A3), ADFM = 1
    {"12F675", "12f675", k675, "movlw 0x8D\n movwf ADCON0", "ADCON0,GO", {{3, 3.3}}, 0x02, 0xA3},
    // VCFG: VREF on AN1 (2.5 V); 1.25 V on AN0 is 512, left justified 0x80:0x00
    {"12F675", "12f675", k675, "movlw 0x41\n movwf ADCON0", "ADCON0,GO", {{0, 1.25}, {1, 2.5}}, 0x80, 0x00},
};

TEST(PicAdc, ResultFromTheVoltageAgainstTheReference) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.part) + ": " + row.setup);
        auto l = Build(row.part, row.gpasm, row.config,
                       std::string("        org 0\n        ") + row.setup + "\n        bsf " + row.goBit +
                           "\nwait    btfsc " + row.goBit + "\n        goto wait\ndone    goto done\n");
        auto& c = *l.core;
        for (const auto& [channel, volts] : row.volts) c.SetAnalogInput(channel, volts);
        ASSERT_TRUE(RunToDone(c, l.program, 1000));
        EXPECT_EQ(c.ReadRegister(0x1E), row.adresh);
        EXPECT_EQ(c.ReadRegister(0x9E), row.adresl);
        EXPECT_EQ(c.ReadRegister(0x0C) & 0x40, 0x40);  // ADIF
    }
}

// 12 TAD on the 16F877: TAD = 2, 8, 32 Tosc (ADCS), or the RC clock's 2..6 us (4 us taken).
TEST(PicAdc, ConversionTimeFromAdcs) {
    struct Case {
        uint8_t adcon0;
        uint64_t cycles;
    };
    for (const Case& c : {Case{0x01, 6}, Case{0x41, 24}, Case{0x81, 96}, Case{0xC1, 48}}) {
        SCOPED_TRACE(c.adcon0);
        auto core = MakeCore("16F877");
        core->WriteRegister(0x1F, c.adcon0);
        EXPECT_EQ(core->AdcConversionCycles(), c.cycles);
        core->WriteRegister(0x1F, static_cast<uint8_t>(c.adcon0 | 0x04));
        core->Run(c.cycles);
        EXPECT_EQ(core->ReadRegister(0x1F) & 0x04, 0x04);  // still converting
        core->Run(2);
        EXPECT_EQ(core->ReadRegister(0x1F) & 0x04, 0);     // done
    }
}

// On its RC clock the converter goes on in sleep, and ADIF wakes the core.
TEST(PicAdc, RcClockConversionWakesFromSleep) {
    auto l = Build("16F877", "16f877", k877, R"(
        org 0
        bsf STATUS,RP0
        bsf PIE1,ADIE
        movlw 0x80
        movwf ADCON1
        bcf STATUS,RP0
        bsf INTCON,PEIE
        movlw 0xC1          ; RC clock, AN0, ADON
        movwf ADCON0
        bsf ADCON0,GO
        sleep
        movf ADRESH,w
        movwf 0x20
done    goto done
)");
    auto& c = *l.core;
    c.SetAnalogInput(0, 5.0 * 300.5 / 1024);  // the middle of code 300
    c.Run(20);
    ASSERT_TRUE(c.Sleeping());
    ASSERT_TRUE(RunToDone(c, l.program, 1000));
    EXPECT_EQ(c.ReadRegister(0x20), 300 >> 8);
    EXPECT_EQ(c.ReadRegister(0x9E), 300 & 0xFF);
}

}  // namespace
}  // namespace zepa::sim::test
