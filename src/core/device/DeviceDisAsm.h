#pragma once
// The instruction decoder of the 12-bit and 14-bit PIC cores and its two renderings: assembler source
// for the HEX disassembler, and the fixed-width text the debug windows show.

#include "core/device/DeviceParams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

enum class CoreWidth : uint8_t { Bits12, Bits14 };

enum class Mnemonic : uint8_t {
    Illegal,
    Nop, Return, Retfie, Option, Sleep, Clrwdt, Tris, Clrw,
    Addwf, Andwf, Comf, Decf, Decfsz, Incf, Incfsz, Iorwf, Movf, Rlf, Rrf, Subwf, Swapf, Xorwf,
    Clrf, Movwf,
    Bcf, Bsf, Btfsc, Btfss,
    Addlw, Andlw, Iorlw, Movlw, Retlw, Sublw, Xorlw,
    Call, Goto,
};

enum class OperandClass : uint8_t {
    None,          // nop, return, option ...
    Tris,          // tris with register 5 or 6
    RegisterDest,  // register,d
    Register,      // register alone (clrf, movwf)
    RegisterBit,   // register,bit
    Literal,       // 8-bit literal
    Address,       // call/goto target, the bare field of the word
};

struct Instruction {
    Mnemonic mnemonic = Mnemonic::Illegal;
    OperandClass operands = OperandClass::None;
    uint8_t reg = 0;       // register field (also the tris register)
    bool toFile = false;   // d = 1
    uint8_t bit = 0;
    uint8_t literal = 0;
    uint16_t target = 0;   // no page bits added
    uint8_t targetDigits = 3;  // 2 for the 8-bit call field of 12-bit cores
};

// Decodes one word (masked to the core's width first).
Instruction DecodeInstruction(uint16_t word, CoreWidth core);

// Lower-case mnemonic text ("addwf"); "" for Illegal.
const char* MnemonicText(Mnemonic m);

// ---- Source rendering (assembler source for the HEX disassembler) ----

constexpr int kRegisterNameCount = 128;
constexpr int kLabelAddressCount = 8192;
inline constexpr const char* kUnprogrammedLine = "$$$";
inline constexpr const char* kIllegalSourceText = "ERROR: illegal opcode!";

struct SourceRenderState {
    SourceRenderState();

    std::array<std::string, kRegisterNameCount> registerNames;  // "R_0Ch" until a processor names it
    std::array<bool, kRegisterNameCount> registerUsed{};
    std::vector<bool> labelWanted = std::vector<bool>(kLabelAddressCount, false);
    bool labels = false;
};

// One source line for a word: 8 blanks, the mnemonic padded to 8, the operand. Marks the registers it
// names as used and, with labels on, its jump target as a wanted label.
std::string RenderSource(uint16_t word, CoreWidth core, SourceRenderState& state);

// Puts "L_xxxh:" in front of every line that is a wanted label (lines[i] is the line of address i).
// "$$$" lines never get one.
void ApplyLabels(std::vector<std::string>& lines, const SourceRenderState& state);

// ---- Display rendering (debug windows) ----

inline constexpr const char* kIllegalDisplayText = "ERROR: illegal opcode! ";
inline constexpr const char* kUnknownFamilyText = "Unknown processor type! ";

// Fixed-width lower-case text of a word for the processor's core family; empty for a processor without
// parameters.
std::string RenderDisplay(uint16_t word, const ProcessorDescriptor& d);

}  // namespace zepa
