/*
 * Tests the status-bar texts. TargetStateLabel picks the target's label and colours by rules
 * checked in order. MainStatusPanels formats the main panels from a TargetSnapshot, and the PC is
 * masked to program memory only in the program memory panel. Also covered are the Run/Halt caption
 * and numbers grouped in threes with spaces.
 */
#include "core/device/ProcessorIndexes.h"
#include "core/views/ProgramMemoryView.h"
#include "core/views/StatusTexts.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

// A snapshot with hardware enabled and the given equipment status; every other field keeps its
// default.
TargetSnapshot Online(uint8_t equipmentStatus)
{
    TargetSnapshot t;
    t.hardwareEnabled = true;
    t.equipmentStatus = equipmentStatus;
    return t;
}

TEST(StatusTexts, TargetLabelRulesOverrideInOrder)
{
    struct Case {
        TargetSnapshot target;
        TargetLabel label;
    };
    // Each ICD snapshot copies the previous one and changes one flag, so each case shows one more
    // rule taking over.
    TargetSnapshot icd = Online(0);
    icd.fromIcd = true;
    TargetSnapshot icdRunning = icd;
    icdRunning.icdRunning = true;
    TargetSnapshot icdReset = icdRunning;
    icdReset.icdMclrHigh = false;
    TargetSnapshot icdOff = icdReset;
    icdOff.icdPowered = false;

    // A default snapshot has hardware disabled and reads off-line; with fromIcd set, status 0
    // gives Halted rather than RUNNING, so the ICD flags decide.
    const Case cases[] = {
        {TargetSnapshot{}, {"off-line", 0xAA0000, 0xFFFFFF}},
        {Online(0x02), {"Halted...", 0xFFFFFF, 0xCC0000}},
        {Online(0x00), {"RUNNING", 0xFFFFFF, 0x009900}},
        {Online(0x03), {"RESET!", 0x000000, 0x00CCCC}},
        {Online(0x0B), {"Sleeping...", 0xCCCC00, 0x000080}},
        {Online(0x0F), {"BREAK!", 0xFF0000, 0xFFFF00}},
        {Online(0x06), {"BREAK!", 0xFF0000, 0xFFFF00}},
        {icd, {"Halted...", 0xFFFFFF, 0xCC0000}},
        {icdRunning, {"RUNNING", 0xFFFFFF, 0x009900}},
        {icdReset, {"RESET!", 0x000000, 0x00CCCC}},
        {icdOff, {"Power off", 0xCCCC00, 0x000080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetStateLabel(c.target), c.label) << c.label.text;
}

TEST(StatusTexts, MainPanels)
{
    const ProcessorDescriptor processor = SelectProcessor(Proc::PIC16F84A);
    TargetSnapshot t;
    t.pc = 0x1A;
    t.w = 0x5;
    t.status = 0x25;  // RP0, Z, C
    t.frequency = 3276800;
    t.cycles = 1234;
    // Z and Cy come from bits 2 and 0 of STATUS and Bnk from bit 5, so 0x25 gives 1, 1 and 1; the
    // cycle count keeps five blanks where an overflow mark would go.
    const std::array<std::string, kStatusPanelCount> panels = MainStatusPanels(processor, t);
    const std::array<std::string, kStatusPanelCount> expected = {
        "PIC16F84A", "PC: 0x01A", "W: 0x05", "Z: 1 Cy: 1", "Pg: -", "Bnk: 1", "Frq: 3 276 800 Hz", "TrcOfl:0",
        "Cyc1: 1234     ",
    };
    EXPECT_EQ(panels, expected);

    t.status = 0;
    // A frequency of -1 reads "unknown" while 0 is still shown as 0 Hz; overflows set TrcOfl to 1
    // and put OFL! after the count.
    t.frequency = -1;
    t.traceOverflow = true;
    t.cycleOverflow = true;
    t.cycles = 0;
    const auto other = MainStatusPanels(processor, t);
    EXPECT_EQ(other[3], "Z: 0 Cy: 0");
    EXPECT_EQ(other[5], "Bnk: 0");
    EXPECT_EQ(other[6], "Frq: unknown");
    EXPECT_EQ(other[7], "TrcOfl:1");
    EXPECT_EQ(other[8], "Cyc1: 0 OFL!");

    t.frequency = 0;
    EXPECT_EQ(MainStatusPanels(processor, t)[6], "Frq: 0 Hz");
}

TEST(StatusTexts, PcAboveProgramTopMaskedOnlyInTheProgramMemoryPanel)
{
    const ProcessorDescriptor processor = SelectProcessor(Proc::PIC16F84A);  // 1024 words
    TargetSnapshot t;
    t.pc = 0x1405;
    // The main panel shows the PC unmasked, while the program memory panel keeps only its low
    // bits: 0x1405 AND 0x3FF is 0x005.
    EXPECT_EQ(MainStatusPanels(processor, t)[1], "PC: 0x1405");
    const auto image = std::make_unique<ProgramImage>();
    const auto info = std::make_unique<DebugInfo>();
    EXPECT_EQ(ProgramMemoryStatusTexts(*image, *info, processor, t.pc, 0).pc, "PC: 0x0005");
}

TEST(StatusTexts, RunHaltCaption)
{
    EXPECT_EQ(RunHaltCaption(true), "Halt");
    EXPECT_EQ(RunHaltCaption(false), "Run");
}

TEST(StatusTexts, GroupedNumbers)
{
    // Thousands are grouped with spaces; GroupedFixed rounds to the given decimals, so 0.005
    // becomes 0.01 and 12.0 keeps both zeros.
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1 000");
    EXPECT_EQ(GroupedNumber(20000000), "20 000 000");
    EXPECT_EQ(GroupedFixed(1234567.891, 2), "1 234 567.89");
    EXPECT_EQ(GroupedFixed(0.005, 2), "0.01");
    EXPECT_EQ(GroupedFixed(12.0, 2), "12.00");
}

}  // namespace
}  // namespace zepa
