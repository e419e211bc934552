/*
 * Decodes program words of the 12-bit and 14-bit cores and turns them into text in two forms.
 * DecodeInstruction masks the word to the core width, tries the exact words, then (14-bit only)
 * the nop and clrw forms with don't-care bits, then the masked groups, and fills every operand
 * field at once. RenderSource writes an assembler line and records in SourceRenderState which
 * registers and label addresses it used. ApplyLabels must run after every line is rendered,
 * because a jump can point forward. RenderDisplay picks the core from the processor family and
 * writes a fixed-width line with that family's register and bit names.
 */
#include "core/device/DeviceDisAsm.h"

#include <algorithm>
#include <iterator>

namespace zepa {

namespace {

using M = Mnemonic;
using O = OperandClass;

// A word that names one instruction by itself; trisRegister is the operand of tris and 0 for every
// other entry.
struct ExactWord {
    uint16_t word;
    Mnemonic mnemonic;
    uint8_t trisRegister;
};

// A word belongs to the group when (word & mask) == value; operands tells the renderers which
// decoded fields to print.
struct MaskedGroup {
    uint16_t mask;
    uint16_t value;
    Mnemonic mnemonic;
    OperandClass operands;
};

// Field layout of a core.
struct CoreLayout {
    // regMask picks the register field, destBit the file-or-W destination, and bitShift brings the
    // three-bit bit number down to bit 0.
    uint16_t wordMask;
    uint8_t regMask;
    uint16_t destBit;
    int bitShift;
    const ExactWord* exact;
    std::size_t exactCount;
    const MaskedGroup* groups;
    std::size_t groupCount;
};

// clang-format off
constexpr ExactWord kExact14[] = {
    {0x0008, M::Return, 0}, {0x0009, M::Retfie, 0}, {0x0062, M::Option, 0}, {0x0063, M::Sleep, 0},
    {0x0064, M::Clrwdt, 0}, {0x0065, M::Tris, 5},   {0x0066, M::Tris, 6},
};

// Example: 0x0783 & 0x3F00 = 0x0700 selects addwf. A word that matches no entry, such as 0x3B00,
// stays undecoded.
constexpr MaskedGroup kGroups14[] = {
    {0x3F00, 0x0700, M::Addwf, O::RegisterDest},  {0x3F00, 0x0500, M::Andwf, O::RegisterDest},
    {0x3F00, 0x0900, M::Comf, O::RegisterDest},   {0x3F00, 0x0300, M::Decf, O::RegisterDest},
    {0x3F00, 0x0B00, M::Decfsz, O::RegisterDest}, {0x3F00, 0x0A00, M::Incf, O::RegisterDest},
    {0x3F00, 0x0F00, M::Incfsz, O::RegisterDest}, {0x3F00, 0x0400, M::Iorwf, O::RegisterDest},
    {0x3F00, 0x0800, M::Movf, O::RegisterDest},   {0x3F00, 0x0D00, M::Rlf, O::RegisterDest},
    {0x3F00, 0x0C00, M::Rrf, O::RegisterDest},    {0x3F00, 0x0200, M::Subwf, O::RegisterDest},
    {0x3F00, 0x0E00, M::Swapf, O::RegisterDest},  {0x3F00, 0x0600, M::Xorwf, O::RegisterDest},
    {0x3F80, 0x0180, M::Clrf, O::Register},       {0x3F80, 0x0080, M::Movwf, O::Register},
    {0x3C00, 0x1000, M::Bcf, O::RegisterBit},     {0x3C00, 0x1400, M::Bsf, O::RegisterBit},
    {0x3C00, 0x1800, M::Btfsc, O::RegisterBit},   {0x3C00, 0x1C00, M::Btfss, O::RegisterBit},
    {0x3E00, 0x3E00, M::Addlw, O::Literal},       {0x3F00, 0x3900, M::Andlw, O::Literal},
    {0x3F00, 0x3800, M::Iorlw, O::Literal},       {0x3C00, 0x3000, M::Movlw, O::Literal},
    {0x3C00, 0x3400, M::Retlw, O::Literal},       {0x3E00, 0x3C00, M::Sublw, O::Literal},
    {0x3F00, 0x3A00, M::Xorlw, O::Literal},       {0x3800, 0x2000, M::Call, O::Address},
    {0x3800, 0x2800, M::Goto, O::Address},
};

// Unlike on the 14-bit core, nop and clrw are exact words here.
constexpr ExactWord kExact12[] = {
    {0x000, M::Nop, 0},    {0x002, M::Option, 0}, {0x003, M::Sleep, 0}, {0x004, M::Clrwdt, 0},
    {0x005, M::Tris, 5},   {0x006, M::Tris, 6},   {0x040, M::Clrw, 0},
};

constexpr MaskedGroup kGroups12[] = {
    {0xFC0, 0x1C0, M::Addwf, O::RegisterDest},  {0xFC0, 0x140, M::Andwf, O::RegisterDest},
    {0xFC0, 0x240, M::Comf, O::RegisterDest},   {0xFC0, 0x0C0, M::Decf, O::RegisterDest},
    {0xFC0, 0x2C0, M::Decfsz, O::RegisterDest}, {0xFC0, 0x280, M::Incf, O::RegisterDest},
    {0xFC0, 0x3C0, M::Incfsz, O::RegisterDest}, {0xFC0, 0x100, M::Iorwf, O::RegisterDest},
    {0xFC0, 0x200, M::Movf, O::RegisterDest},   {0xFC0, 0x340, M::Rlf, O::RegisterDest},
    {0xFC0, 0x300, M::Rrf, O::RegisterDest},    {0xFC0, 0x080, M::Subwf, O::RegisterDest},
    {0xFC0, 0x380, M::Swapf, O::RegisterDest},  {0xFC0, 0x180, M::Xorwf, O::RegisterDest},
    {0xFE0, 0x060, M::Clrf, O::Register},       {0xFE0, 0x020, M::Movwf, O::Register},
    {0xF00, 0x400, M::Bcf, O::RegisterBit},     {0xF00, 0x500, M::Bsf, O::RegisterBit},
    {0xF00, 0x600, M::Btfsc, O::RegisterBit},   {0xF00, 0x700, M::Btfss, O::RegisterBit},
    {0xF00, 0xE00, M::Andlw, O::Literal},       {0xF00, 0xD00, M::Iorlw, O::Literal},
    {0xF00, 0xC00, M::Movlw, O::Literal},       {0xF00, 0x800, M::Retlw, O::Literal},
    {0xF00, 0xF00, M::Xorlw, O::Literal},       {0xE00, 0xA00, M::Goto, O::Address},
    {0xF00, 0x900, M::Call, O::Address},
};
// clang-format on

constexpr CoreLayout kCore14{0x3FFF, 0x7F, 0x80, 7, kExact14, std::size(kExact14), kGroups14, std::size(kGroups14)};
// In 12-bit words the register field is five bits, the destination is bit 5 and the bit number
// sits in bits 5 to 7; the 14-bit layout uses seven bits, bit 7 and bits 7 to 9.
constexpr CoreLayout kCore12{0x0FFF, 0x1F, 0x20, 5, kExact12, std::size(kExact12), kGroups12, std::size(kGroups12)};

// 14-bit words that are nop or clrw whatever their don't-care bits hold.
constexpr uint16_t kNopMask14 = 0x3F9F;
// 0x0105 & 0x3F80 = 0x0100, so that word decodes as clrw; 0x0060 & 0x3F9F = 0, so that word is
// nop.
constexpr uint16_t kClrwMask14 = 0x3F80;
constexpr uint16_t kClrwValue14 = 0x0100;

// Jump targets keep all 11 low bits on the 14-bit core; on the 12-bit core goto keeps 9 bits and
// call keeps 8.
constexpr uint16_t kTargetMask14 = 0x7FF;
constexpr uint16_t kGotoMask12 = 0x1FF;
constexpr uint16_t kCallMask12 = 0xFF;

constexpr char kHex[] = "0123456789ABCDEF";

// Writes digits from the right and drops those that do not fit: Hex(0x1A3, 2) gives "A3", and
// Hex(5, 3) gives "005".
std::string Hex(unsigned value, int digits)
{
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        s[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    return s;
}

// Only widens; a longer string is returned whole.
std::string Padded(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

Instruction DecodeInstruction(uint16_t word, CoreWidth core)
{
    const CoreLayout& c = core == CoreWidth::Bits14 ? kCore14 : kCore12;
    // Bits above the core's width are ignored, so 0xC783 decodes like 0x0783 on the 14-bit core.
    word &= c.wordMask;
    Instruction in;

    // Exact words are tried first; only tris takes an operand from this table.
    for (std::size_t i = 0; i < c.exactCount; ++i) {
        if (c.exact[i].word == word) {
            in.mnemonic = c.exact[i].mnemonic;
            in.operands = in.mnemonic == M::Tris ? O::Tris : O::None;
            in.reg = c.exact[i].trisRegister;
            return in;
        }
    }
    if (core == CoreWidth::Bits14) {
        // No entry in the group tables covers these two 14-bit forms, so they are matched here.
        if ((word & kNopMask14) == 0) {
            in.mnemonic = M::Nop;
            return in;
        }
        if ((word & kClrwMask14) == kClrwValue14) {
            in.mnemonic = M::Clrw;
            return in;
        }
    }
    for (std::size_t i = 0; i < c.groupCount; ++i) {
        const MaskedGroup& g = c.groups[i];
        if ((word & g.mask) != g.value)
            continue;
        in.mnemonic = g.mnemonic;
        in.operands = g.operands;
        // Every field is filled whatever the group; the renderers read only the fields that its
        // operand class needs. Example: 0x1683 gives bsf with reg 0x03 and bit (0x1683 >> 7) & 7 =
        // 5.
        in.reg = static_cast<uint8_t>(word & c.regMask);
        in.toFile = (word & c.destBit) != 0;
        in.bit = static_cast<uint8_t>((word >> c.bitShift) & 7);
        in.literal = static_cast<uint8_t>(word & 0xFF);
        if (core == CoreWidth::Bits14) {
            in.target = word & kTargetMask14;
        } else if (g.mnemonic == M::Call) {
            in.target = word & kCallMask12;
            in.targetDigits = 2;
        } else {
            in.target = word & kGotoMask12;
        }
        return in;
    }
    // When nothing matches, the Instruction is returned with its default fields.
    return in;
}

const char* MnemonicText(Mnemonic m)
{
    // Indexed by the Mnemonic value, so the list must follow the enumeration's order; the
    // static_assert checks only its length.
    static constexpr const char* texts[] = {
        "",      "nop",    "return", "retfie", "option", "sleep", "clrwdt", "tris",  "clrw",  "addwf",
        "andwf", "comf",   "decf",   "decfsz", "incf",   "incfsz", "iorwf", "movf",  "rlf",   "rrf",
        "subwf", "swapf",  "xorwf",  "clrf",   "movwf",  "bcf",   "bsf",    "btfsc", "btfss", "addlw",
        "andlw", "iorlw",  "movlw",  "retlw",  "sublw",  "xorlw", "call",   "goto",
    };
    static_assert(std::size(texts) == static_cast<std::size_t>(M::Goto) + 1);
    return texts[static_cast<std::size_t>(m)];
}

// ---- Source rendering ----

SourceRenderState::SourceRenderState()
{
    // Register r is named "R_" plus two hex digits plus "h": register 10 gives "R_0Ah".
    for (int r = 0; r < kRegisterNameCount; ++r)
        registerNames[static_cast<std::size_t>(r)] = "R_" + Hex(static_cast<unsigned>(r), 2) + "h";
}

std::string RenderSource(uint16_t word, CoreWidth core, SourceRenderState& state)
{
    const Instruction in = DecodeInstruction(word, core);
    if (in.mnemonic == M::Illegal)
        return kIllegalSourceText;

    // The eight leading spaces are the label column that ApplyLabels later overwrites.
    std::string line(8, ' ');
    // An instruction without operands gets no padding after its mnemonic.
    if (in.operands == O::None)
        return line + MnemonicText(in.mnemonic);
    line += Padded(MnemonicText(in.mnemonic), 8);

    // Marks each register that the line uses, so the caller can emit its equ line.
    auto registerName = [&state](uint8_t reg) -> const std::string& {
        state.registerUsed[reg] = true;
        return state.registerNames[reg];
    };
    switch (in.operands) {
    case O::Tris:
        // The register gets its equ line like any other, or the output would not assemble.
        line += registerName(in.reg);
        break;
    case O::RegisterDest:
        line += registerName(in.reg) + (in.toFile ? ",f" : ",w");
        break;
    case O::Register:
        line += registerName(in.reg);
        break;
    case O::RegisterBit:
        line += registerName(in.reg) + "," + static_cast<char>('0' + in.bit);
        break;
    case O::Literal:
        line += "0x" + Hex(in.literal, 2);
        break;
    case O::Address:
        // With labels on, target 0x1A3 prints as L_1A3h and asks for a label at 0x1A3; with labels
        // off it prints as 0x1A3.
        if (state.labels) {
            line += "L_" + Hex(in.target, 3) + "h";
            state.labelWanted[in.target] = true;
        } else {
            line += "0x" + Hex(in.target, 3);
        }
        break;
    case O::None:
        break;
    }
    return line;
}

void ApplyLabels(std::vector<std::string>& lines, const SourceRenderState& state)
{
    // Addresses beyond either the lines or the wanted flags get no label; unprogrammed lines are
    // left alone.
    const std::size_t count = std::min(lines.size(), state.labelWanted.size());
    for (std::size_t a = 0; a < count; ++a) {
        std::string& line = lines[a];
        if (!state.labelWanted[a] || line == kUnprogrammedLine)
            continue;
        const std::string label = "L_" + Hex(static_cast<unsigned>(a), 3) + "h:";
        if (line.size() < label.size())
            line.resize(label.size(), ' ');
        // "L_1A3h:" is seven characters long, so it fits in the eight-space indent of a
        // RenderSource line and replaces that indent without shifting the instruction.
        line.replace(0, label.size(), label);
    }
}

// ---- Display rendering ----

namespace {

constexpr int kNamedRegisters = 12;
constexpr std::size_t kMnemonicWidth = 8;
constexpr std::size_t kLineWidth = 24;
constexpr std::size_t kNamedOperandWidth = 16;
constexpr std::size_t kRegOperandWidth = 10;
constexpr std::size_t kBitNameWidth = 9;
constexpr uint8_t kStatus = 3;
constexpr uint8_t kIntcon = 11;
constexpr uint8_t kUnimplemented = 7;  // family 1 has nothing at 07

using RegisterNames = std::array<const char*, kNamedRegisters>;  // nullptr: the "reg" form

// clang-format off
constexpr RegisterNames kFamilyRegisters[5] = {
    {"indf", "tmr0(option)", "pcl", "status", "fsr", "porta(trisa)", "portb(trisb)", "unimpl07",
     "eedata(eecon1)", "eeadr(eecon2)", "pclath", "intcon"},
    {"indf", "tmr0", "pcl", "status", "fsr", "osccal", "gpio", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"indf", "tmr0", "pcl", "status", "fsr", "porta", "portb", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"indf", "tmr0(option)", "pcl", "status", "fsr", "porta(trisa)", "portb(trisb)", "sfr07", "sfr08",
     "sfr09", "pclath", "intcon"},
    {"indf", "tmr0(option)", "pcl", "status", "fsr", "gpio(trisio)", "sfr06", "sfr07", "sfr08", "sfr09",
     "pclath", "intcon"},
};

constexpr std::array<const char*, 8> kStatusBits14 = {"carry", "dcarry", "zero", "pd", "to", "rp0", "rp1", "irp"};
constexpr std::array<const char*, 8> kIntconBits = {"rbif", "intf", "t0if", "rbie", "inte", "t0ie", "eeie", "gie"};
constexpr std::array<const char*, 8> kStatusBits12 = {"carry", "dcarry", "zero", "pd", "to", "pa0", "bit6", "gpwuf"};
// clang-format on

class DisplayWriter {
public:
    // family is 1 to 5 here; RenderDisplay returns before it builds a writer for any other value.
    explicit DisplayWriter(uint8_t family) : family_(family), names_(kFamilyRegisters[family - 1]) {}

    std::string Render(const Instruction& in) const
    {
        if (in.mnemonic == M::Illegal)
            return kIllegalDisplayText;
        std::string text;
        switch (in.operands) {
        case O::None:
            text = MnemonicText(in.mnemonic);
            break;
        case O::Tris:
            text = Padded("tris", kMnemonicWidth) + PortName(in.reg);
            break;
        case O::RegisterDest:
        case O::Register:
            text = Padded(MnemonicText(in.mnemonic), kMnemonicWidth) + RegisterOperand(in);
            break;
        case O::RegisterBit:
            text = Padded(MnemonicText(in.mnemonic), kMnemonicWidth) + BaseName(in.reg) + "," +
                   Padded(BitName(in.reg, in.bit), kBitNameWidth);
            break;
        case O::Literal:
            text = Padded(MnemonicText(in.mnemonic), kMnemonicWidth) + "0x" + Hex(in.literal, 2);
            break;
        case O::Address:
            text = Padded(MnemonicText(in.mnemonic), kMnemonicWidth) + "0x" + Hex(in.target, in.targetDigits);
            break;
        }
        // Padded to 24 columns; a longer text is not cut.
        return Padded(std::move(text), kLineWidth);
    }

private:
    // Registers 12 and up, and entries left null in the family's table, have no name and print as
    // regXX.
    const char* Named(uint8_t reg) const { return reg < kNamedRegisters ? names_[reg] : nullptr; }

    std::string BaseName(uint8_t reg) const
    {
        const char* name = Named(reg);
        return name ? std::string(name) : "reg" + Hex(reg, 2);
    }

    // "porta" of "porta(trisa)": tris writes the direction register behind the port.
    std::string PortName(uint8_t reg) const
    {
        const std::string name = BaseName(reg);
        return name.substr(0, name.find('('));
    }

    std::string RegisterOperand(const Instruction& in) const
    {
        // Named operands take 16 columns and unnamed ones 10: register 0x20 with a file
        // destination gives "reg20,f" padded to 10 columns.
        const std::string dest = in.operands == O::RegisterDest ? (in.toFile ? ",f" : ",w") : "";
        if (!Named(in.reg))
            return Padded("reg" + Hex(in.reg, 2) + dest, kRegOperandWidth);
        std::string text = Padded(BaseName(in.reg) + dest, kNamedOperandWidth);
        // The marks replace the last three of the 16 columns, which for "unimpl07,f" is padding.
        if (family_ == 1 && in.reg == kUnimplemented)
            text.replace(kNamedOperandWidth - 3, 3, "!!!");  // flags access to a register that is not there
        return text;
    }

    std::string BitName(uint8_t reg, uint8_t bit) const
    {
        // Families 1, 4 and 5 are the 14-bit ones, as in RenderDisplay. Status bits get each
        // core's own names, intcon bits are named only on the 14-bit core, and bits of any other
        // register show as a digit.
        const bool core14 = family_ == 1 || family_ == 4 || family_ == 5;
        if (reg == kStatus)
            return core14 ? kStatusBits14[bit] : kStatusBits12[bit];
        if (reg == kIntcon && core14)
            return kIntconBits[bit];
        return std::string(1, static_cast<char>('0' + bit));
    }

    uint8_t family_;
    const RegisterNames& names_;
};

}  // namespace

// Family 0 gives an empty string and families above 5 give the unknown-family text; families 2 and
// 3 decode as 12-bit words and the rest as 14-bit words.
std::string RenderDisplay(uint16_t word, const ProcessorDescriptor& d)
{
    const uint8_t family = d.coreFamily;
    if (family == 0)
        return {};
    if (family > 5)
        return kUnknownFamilyText;
    const CoreWidth core = (family == 2 || family == 3) ? CoreWidth::Bits12 : CoreWidth::Bits14;
    return DisplayWriter(family).Render(DecodeInstruction(word, core));
}

}  // namespace zepa
