/*
 * Turns a TargetSnapshot into the status bar's nine panel texts, the target-state label with its
 * colours and the Run/Halt caption. It also groups digits for these texts and for the stopwatch
 * texts. MainStatusPanels formats each register or flag on its own panel. TargetStateLabel picks
 * one state by letting later tests override earlier ones, and GroupedFixed builds on
 * GroupedNumber.
 */
#include "core/views/StatusTexts.h"

#include "core/base/NumberFormat.h"
#include "core/views/StopwatchView.h"
#include "core/views/ViewTexts.h"

#include <cmath>
#include <cstdio>

namespace zepa {

namespace {

// Target-state colours, 0xRRGGBB.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
const TargetLabel kOffLine{ViewText::kOffLine, 0xAA0000, kWhite};
constexpr uint32_t kHaltedText = 0xCC0000;
constexpr uint32_t kRunningText = 0x009900;
constexpr uint32_t kResetText = 0x00CCCC;
constexpr uint32_t kSleepText = 0x000080;
constexpr uint32_t kSleepBack = 0xCCCC00;
constexpr uint32_t kBreakText = 0xFFFF00;
constexpr uint32_t kBreakBack = 0xFF0000;

// At least three uppercase hex digits, and more when the value needs them: 0x1A gives "01A" and
// 0x1234 gives "1234".
std::string HexAtLeast3(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03X", value);
    return text;
}

}  // namespace

const std::array<std::string, kStatusPanelCount>& InitialStatusPanels()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program's run.
    static const std::array<std::string, kStatusPanelCount> panels = {
        "???????", "PC: 0x????", "W: 0x??", "Z: ? Cy: ?", "Pg: ?", "Bnk: ?", "Frq: ?? ??? ??? Hz", "TrcOfl: ?",
        "Cyc1: ?",
    };
    return panels;
}

std::array<std::string, kStatusPanelCount> MainStatusPanels(const ProcessorDescriptor& processor,
                                                           const TargetSnapshot& t)
{
    std::array<std::string, kStatusPanelCount> p;
    p[0] = ProcessorDisplayName(processor.index);
    p[1] = "PC: 0x" + HexAtLeast3(t.pc);
    p[2] = "W: 0x" + HexByte(t.w);
    p[3] = std::string((t.status & StatusRegisterBit::Zero) ? "Z: 1 Cy: " : "Z: 0 Cy: ") +
           ((t.status & StatusRegisterBit::Carry) ? "1" : "0");
    p[4] = std::string("Pg: ") + PageDigit(processor, t.status, t.fsr, t.pclath);
    p[5] = std::string("Bnk: ") + BankDigit(processor, t.status, t.fsr, t.pclath);
    // Only a negative frequency reads as unknown; 0 shows as "Frq: 0 Hz".
    p[6] = t.frequency < 0 ? std::string("Frq: unknown")
                           : "Frq: " + GroupedNumber(static_cast<uint64_t>(t.frequency)) + " Hz";
    p[7] = std::string("TrcOfl:") + (t.traceOverflow ? "1" : "0");
    p[8] = "Cyc1: " + CycleCounterText(t.cycles, t.cycleOverflow);
    return p;
}

TargetLabel TargetStateLabel(const TargetSnapshot& t)
{
    if (!t.hardwareEnabled)
        return kOffLine;
    // Later tests override earlier ones, so priority rises downwards. From the ICD, power off
    // beats reset, which beats running, which beats halted. From the equipment, break beats sleep,
    // which beats reset, which beats running (halted bit clear).
    TargetLabel label{ViewText::kHalted, kWhite, kHaltedText};
    if (t.fromIcd) {
        if (t.icdRunning)
            label = {ViewText::kRunning, kWhite, kRunningText};
        if (!t.icdMclrHigh)
            label = {ViewText::kReset, kBlack, kResetText};
        if (!t.icdPowered)
            label = {ViewText::kPowerOff, kSleepBack, kSleepText};
        return label;
    }
    const uint8_t s = t.equipmentStatus;
    if (!(s & EquipmentStatusBit::Halted))
        label = {ViewText::kRunning, kWhite, kRunningText};
    if (s & EquipmentStatusBit::Reset)
        label = {ViewText::kReset, kBlack, kResetText};
    if (s & EquipmentStatusBit::Sleep)
        label = {ViewText::kSleeping, kSleepBack, kSleepText};
    if (s & EquipmentStatusBit::Break)
        label = {ViewText::kBreak, kBreakBack, kBreakText};
    return label;
}

std::string RunHaltCaption(bool running)
{
    return running ? ViewText::kHaltCaption : ViewText::kRunCaption;
}

std::string GroupedNumber(uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes before digit i when the digits after it number a multiple of three:
        // "3276800" gets blanks before i = 1 and i = 4, giving "3 276 800".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

std::string GroupedFixed(double value, int decimals)
{
    const bool negative = value < 0;
    const double scale = std::pow(10.0, decimals);
    // Rounds the magnitude to a whole number of the last decimal: -1234.5 with 2 decimals gives
    // 123450, a whole part of 1234 and a fraction of 50, so "-1 234.50".
    const auto scaled = static_cast<uint64_t>(std::llround(std::fabs(value) * scale));
    const auto factor = static_cast<uint64_t>(scale);
    // No minus sign when the value rounds to zero: -0.004 with 2 decimals gives "0.00".
    std::string text = (negative && scaled != 0 ? "-" : "") + GroupedNumber(scaled / factor);
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % factor);
        // Zeros pad the fraction to its width, so 5 hundredths becomes "05".
        text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

}  // namespace zepa
