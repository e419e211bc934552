/*
 * Checks the instruction decoder and its two text renderers. RenderSource turns a word into an
 * assembler source line and records in a SourceRenderState which registers and label addresses the
 * line uses; ApplyLabels then puts labels in front of the wanted lines. RenderDisplay produces
 * fixed-width text for a processor descriptor. The cross-check writes every word value of a core
 * into an Intel HEX file, runs gputils' gpdasm on it and compares mnemonic and operands with
 * DecodeInstruction; those tests skip when gpdasm is not on the path.
 */
#include "core/device/DeviceDisAsm.h"
#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace zepa {
namespace {

// ---- Source rendering ----

SourceRenderState Mid14State(bool labels)
{
    // Only registers 1, 3, 5 and 6 get names here; every other register keeps its default R_XXh
    // name, as the expected texts below show for 0x0C, 0x1F, 0x20 and 0x7F.
    SourceRenderState s;
    s.labels = labels;
    s.registerNames[1] = "TMR0?OPTION";
    s.registerNames[3] = "STATUS";
    s.registerNames[5] = "PORTA?TRISA";
    s.registerNames[6] = "PORTB?TRISB";
    return s;
}

// One expected line: the word, the core it is decoded for, whether labels are on, and the exact
// text including its eight-space indent.
struct SourceCase {
    uint16_t word;
    CoreWidth core;
    bool labels;
    const char* text;
};

TEST(SourceRendering, Words)
{
    const auto C14 = CoreWidth::Bits14;
    const auto C12 = CoreWidth::Bits12;
    // Words outside the instruction set render as the error text without indent; with labels on,
    // call and goto targets print as L_XXXh, with them off as a three-digit hex number.
    const SourceCase cases[] = {
        {0x0000, C14, true, "        nop"},
        {0x0060, C14, true, "        nop"},
        {0x0020, C14, true, "        nop"},
        {0x0008, C14, true, "        return"},
        {0x0009, C14, true, "        retfie"},
        {0x0062, C14, true, "        option"},
        {0x0063, C14, true, "        sleep"},
        {0x0064, C14, true, "        clrwdt"},
        {0x0103, C14, true, "        clrw"},
        {0x017F, C14, true, "        clrw"},
        {0x0065, C14, true, "        tris    PORTA?TRISA"},
        {0x0066, C14, true, "        tris    PORTB?TRISB"},
        {0x0001, C14, true, "ERROR: illegal opcode!"},
        {0x0067, C14, true, "ERROR: illegal opcode!"},
        {0x3B00, C14, true, "ERROR: illegal opcode!"},
        {0x0701, C14, true, "        addwf   TMR0?OPTION,w"},
        {0x078C, C14, true, "        addwf   R_0Ch,f"},
        {0x0BFF, C14, true, "        decfsz  R_7Fh,f"},
        {0x0185, C14, true, "        clrf    PORTA?TRISA"},
        {0x00A0, C14, true, "        movwf   R_20h"},
        {0x1683, C14, true, "        bsf     STATUS,5"},
        {0x1F8C, C14, true, "        btfss   R_0Ch,7"},
        {0x303F, C14, true, "        movlw   0x3F"},
        {0xF03F, C14, true, "        movlw   0x3F"},  // bits above the word are masked off
        {0x3EFF, C14, true, "        addlw   0xFF"},
        {0x3FFF, C14, true, "        addlw   0xFF"},
        {0x3C01, C14, true, "        sublw   0x01"},
        {0x3D80, C14, true, "        sublw   0x80"},
        {0x3955, C14, true, "        andlw   0x55"},
        {0x38AA, C14, true, "        iorlw   0xAA"},
        {0x3A0F, C14, true, "        xorlw   0x0F"},
        {0x3442, C14, true, "        retlw   0x42"},
        {0x201A, C14, true, "        call    L_01Ah"},
        {0x2FFF, C14, true, "        goto    L_7FFh"},
        {0x2FFF, C14, false, "        goto    0x7FF"},
        {0x0A1F, C12, true, "        goto    L_01Fh"},
        {0x0BFF, C12, true, "        goto    L_1FFh"},
        {0x091F, C12, true, "        call    L_01Fh"},
        {0x09FF, C12, false, "        call    0x0FF"},
        {0x0000, C12, true, "        nop"},
        {0x0002, C12, true, "        option"},
        {0x0040, C12, true, "        clrw"},
        {0x0041, C12, true, "ERROR: illegal opcode!"},
        {0x0005, C12, true, "        tris    PORTA?TRISA"},
        {0x0007, C12, true, "ERROR: illegal opcode!"},
        {0x0001, C12, true, "ERROR: illegal opcode!"},
        {0x01BF, C12, true, "        xorwf   R_1Fh,f"},
        {0x01FF, C12, true, "        addwf   R_1Fh,f"},
        {0x0063, C12, true, "        clrf    STATUS"},
        {0x0023, C12, true, "        movwf   STATUS"},
        {0x05A3, C12, true, "        bsf     STATUS,5"},
        {0x0C3F, C12, true, "        movlw   0x3F"},
        {0x0E0F, C12, true, "        andlw   0x0F"},
        {0x0F0F, C12, true, "        xorlw   0x0F"},
        {0x0800, C12, true, "        retlw   0x00"},
    };
    // A fresh state per case, so the registerUsed and labelWanted marks of one case cannot affect
    // the next; the failure message names the word in hex and its core.
    for (const SourceCase& c : cases) {
        SourceRenderState s = Mid14State(c.labels);
        EXPECT_EQ(RenderSource(c.word, c.core, s), c.text)
            << std::hex << c.word << (c.core == C14 ? " 14-bit" : " 12-bit");
    }
}

TEST(SourceRendering, MarksRegistersAndLabels)
{
    // One state shared by several renders: the marks accumulate, and every register or address not
    // touched must stay unmarked.
    SourceRenderState s = Mid14State(true);
    RenderSource(0x078C, CoreWidth::Bits14, s);  // addwf 0x0C,f
    RenderSource(0x1683, CoreWidth::Bits14, s);  // bsf STATUS,5
    RenderSource(0x0066, CoreWidth::Bits14, s);  // tris 6: needs its equ line too
    RenderSource(0x303F, CoreWidth::Bits14, s);
    // The movlw literal marks nothing, while the tris operand marks its register just like a file
    // operand does.
    for (int r = 0; r < kRegisterNameCount; ++r)
        EXPECT_EQ(s.registerUsed[r], r == 0x0C || r == 3 || r == 6) << r;

    // Label marks are indexed by target address in one array for both cores, here 0x7FF from a
    // 14-bit goto and 0x01F from a 12-bit call.
    RenderSource(0x2FFF, CoreWidth::Bits14, s);
    RenderSource(0x091F, CoreWidth::Bits12, s);
    for (int a = 0; a < kLabelAddressCount; ++a)
        EXPECT_EQ(s.labelWanted[a], a == 0x7FF || a == 0x01F) << a;

    // With labels off the goto target is printed as a number and no label is requested.
    SourceRenderState off = Mid14State(false);
    RenderSource(0x2FFF, CoreWidth::Bits14, off);
    EXPECT_FALSE(off.labelWanted[0x7FF]);
}

TEST(SourceRendering, DefaultRegisterNames)
{
    // A default-constructed state has labels off and generated register names only.
    const SourceRenderState s;
    EXPECT_EQ(s.registerNames[0], "R_00h");
    EXPECT_EQ(s.registerNames[0x0C], "R_0Ch");
    EXPECT_EQ(s.registerNames[0x7F], "R_7Fh");
    EXPECT_FALSE(s.labels);
}

TEST(LabelPass, LabelsReplaceTheIndentButNeverAnUnprogrammedWord)
{
    SourceRenderState s;
    s.labels = true;
    // Every line starts as the "$$$" marker of an unprogrammed word; only three gotos and one
    // movlw are rendered over it.
    std::vector<std::string> lines(0x20, "$$$");
    lines[0x00] = RenderSource(0x2819, CoreWidth::Bits14, s);  // goto 0x019
    lines[0x01] = RenderSource(0x281A, CoreWidth::Bits14, s);  // goto 0x01A
    lines[0x02] = RenderSource(0x2800, CoreWidth::Bits14, s);  // goto 0x000
    lines[0x1A] = RenderSource(0x303F, CoreWidth::Bits14, s);
    ApplyLabels(lines, s);
    EXPECT_EQ(lines[0x1A], "L_01Ah: movlw   0x3F");
    EXPECT_EQ(lines[0x00], "L_000h: goto    L_019h");
    EXPECT_EQ(lines[0x19], "$$$");
    EXPECT_EQ(lines[0x01], "        goto    L_01Ah");
}

// ---- Display rendering ----

ProcessorDescriptor Family(int family)
{
    // Maps a case's family number to a processor: 1 to 5 select a real part, any other number
    // yields a default descriptor with only coreFamily set, which drives the unknown-processor and
    // empty outputs below.
    switch (family) {
    case 1: return SelectProcessor(Proc::PIC16F84A);
    case 2: return SelectProcessor(Proc::PIC12C508A);
    case 3: return SelectProcessor(Proc::PIC16C54C);
    case 4: return SelectProcessor(Proc::PIC16F628);
    case 5: return SelectProcessor(Proc::PIC12F675);
    default: {
        ProcessorDescriptor d;
        d.coreFamily = static_cast<uint8_t>(family);
        return d;
    }
    }
}

struct DisplayCase {
    int family;
    uint16_t word;
    const char* text;
};

TEST(DisplayRendering, Words)
{
    // Expected texts are padded to a fixed column; a register with two names at one address shows
    // the second in parentheses, unimplemented registers get "!!!", and families 6 and 0 show the
    // fallback texts.
    const DisplayCase cases[] = {
        {1, 0x1683, "bsf     status,rp0      "},
        {1, 0x1303, "bcf     status,rp1      "},
        {4, 0x1B83, "btfsc   status,irp      "},
        {4, 0x178B, "bsf     intcon,gie      "},
        {5, 0x100B, "bcf     intcon,rbif     "},
        {1, 0x1A8C, "btfsc   reg0C,5         "},
        {1, 0x1405, "bsf     porta(trisa),0        "},
        {1, 0x0000, "nop                     "},
        {1, 0x0008, "return                  "},
        {1, 0x0103, "clrw                    "},
        {1, 0x0065, "tris    porta           "},
        {1, 0x0066, "tris    portb           "},
        {5, 0x0065, "tris    gpio            "},
        {2, 0x0006, "tris    gpio            "},
        {1, 0x0700, "addwf   indf,w          "},
        {1, 0x0781, "addwf   tmr0(option),f  "},
        {1, 0x0808, "movf    eedata(eecon1),w"},
        {1, 0x0707, "addwf   unimpl07,w   !!!"},
        {1, 0x0787, "addwf   unimpl07,f   !!!"},
        {4, 0x0787, "addwf   sfr07,f         "},
        {5, 0x0806, "movf    sfr06,w         "},
        {4, 0x078C, "addwf   reg0C,f         "},
        {4, 0x00FF, "movwf   reg7F           "},
        {4, 0x018A, "clrf    pclath          "},
        {4, 0x303F, "movlw   0x3F            "},
        {4, 0x2FFF, "goto    0x7FF           "},
        {4, 0x2001, "call    0x001           "},
        {2, 0x0A1F, "goto    0x01F           "},
        {3, 0x091F, "call    0x1F            "},
        {2, 0x05A3, "bsf     status,pa0      "},
        {3, 0x07E3, "btfss   status,gpwuf    "},
        {3, 0x04C3, "bcf     status,bit6     "},
        {2, 0x0245, "comf    osccal,w        "},
        {3, 0x0066, "clrf    portb           "},
        {2, 0x0287, "incf    reg07,w         "},
        {2, 0x056B, "bsf     reg0B,3         "},  // no INTCON on 12-bit cores
        {1, 0x0001, "ERROR: illegal opcode! "},
        {2, 0x0007, "ERROR: illegal opcode! "},
        {6, 0x0000, "Unknown processor type! "},
        {0, 0x1683, ""},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(RenderDisplay(c.word, Family(c.family)), c.text) << "family " << c.family << std::hex << " " << c.word;
}

// ---- Decoder against gputils' disassembler ----

std::string HexRecord(unsigned address, const std::vector<uint8_t>& data, unsigned type = 0)
{
    // Intel HEX record header: byte count, 16-bit address high byte first, then the record type,
    // followed by the data bytes.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), static_cast<uint8_t>(type)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    std::string line = ":";
    char buf[3];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        line += buf;
        sum += b;
    }
    // The checksum is the two's complement of the byte sum modulo 256, so all bytes of the record
    // add up to zero; when the low byte of the sum is 0, 0x100 - 0 is masked back to 0x00.
    std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + buf + "\n";
}

// Writes the words from address 0 and returns what gpdasm makes of them, by word address.
std::map<unsigned, std::pair<std::string, std::string>> Gpdasm(const std::string& processor,
                                                                const std::vector<uint16_t>& words)
{
    // One directory per process id, so concurrent test processes never write the same hex file.
    const auto dir = std::filesystem::temp_directory_path() / ("zepa_gpdasm_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto hex = dir / "words.hex";
    {
        std::ofstream out(hex);
        // An extended linear address record of 0 first, then data records of up to eight words
        // each, every word stored low byte first, and finally the end-of-file record.
        out << HexRecord(0, {0, 0}, 4);
        for (std::size_t i = 0; i < words.size(); i += 8) {
            std::vector<uint8_t> data;
            for (std::size_t j = i; j < i + 8 && j < words.size(); ++j) {
                data.push_back(static_cast<uint8_t>(words[j]));
                data.push_back(static_cast<uint8_t>(words[j] >> 8));
            }
            // The record address is a byte address, twice the word index: word 8 starts at byte
            // 0x10.
            out << HexRecord(static_cast<unsigned>(2 * i), data);
        }
        out << ":00000001FF\n";
    }
    std::map<unsigned, std::pair<std::string, std::string>> result;
    // stderr is merged into the pipe, so error lines reach the parser too; they simply fail to
    // match the regex.
    const std::string cmd = "gpdasm -p" + processor + " " + hex.string() + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        // Captures the hex address, skips the word column, then takes the mnemonic and the rest of
        // the line without surrounding blanks; regex_match needs the whole line, newline included,
        // to fit, which the trailing \s* allows.
        const std::regex line(R"(([0-9a-f]+):\s+[0-9a-f]+\s+(\S+)\s*(.*?)\s*)");
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) {
            const std::string text(buf);
            std::smatch m;
            if (std::regex_match(text, m, line))
                result[static_cast<unsigned>(std::stoul(m[1], nullptr, 16))] = {m[2], m[3]};
        }
        pclose(p);
    }
    // The directory is removed in every case, also when popen failed and the map stays empty.
    std::filesystem::remove_all(dir);
    return result;
}

std::vector<unsigned> Numbers(const std::string& operands)
{
    // Splits gpdasm's operand text at commas and reads each item as hex; stoul skips leading
    // blanks and accepts a 0x prefix, and throws on an item that starts with no hex digit.
    std::vector<unsigned> values;
    std::stringstream ss(operands);
    for (std::string item; std::getline(ss, item, ',');)
        values.push_back(static_cast<unsigned>(std::stoul(item, nullptr, 16)));
    return values;
}

std::vector<unsigned> OurOperands(const Instruction& in)
{
    // Our operands in the order gpdasm prints them: register then destination as 0 or 1, register
    // then bit, or the single register, literal or target.
    switch (in.operands) {
    case OperandClass::RegisterDest: return {in.reg, in.toFile ? 1u : 0u};
    case OperandClass::Register:
    case OperandClass::Tris: return {in.reg};
    case OperandClass::RegisterBit: return {in.reg, in.bit};
    case OperandClass::Literal: return {in.literal};
    case OperandClass::Address: return {in.target};
    case OperandClass::None: return {};
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// Checks every word value of a core. gpdasm differs on purpose only where this decoder is more
// lenient (clrw with any low bits on 14-bit cores) or stricter (tris of registers other than 5 and 6,
// gputils' "halt").
void CompareWithGpdasm(CoreWidth core, const std::string& processor, unsigned wordCount, unsigned chunk)
{
    // Counts words whose mnemonic and operands were really compared, as opposed to those skipped
    // as known differences.
    int compared = 0;
    // The words are every value 0 .. wordCount-1; chunk splits them into gpdasm runs, e.g. 0x4000
    // words in two runs of 0x2000. Each chunk is written from address 0, so gpdasm's address i is
    // word base + i.
    for (unsigned base = 0; base < wordCount; base += chunk) {
        std::vector<uint16_t> words;
        for (unsigned w = base; w < base + chunk; ++w)
            words.push_back(static_cast<uint16_t>(w));
        const auto theirs = Gpdasm(processor, words);
        // gpdasm must have produced one parsed line per word, or the lookups by index below would
        // throw or compare the wrong words.
        ASSERT_EQ(theirs.size(), chunk) << "gpdasm output not understood";
        for (unsigned i = 0; i < chunk; ++i) {
            const uint16_t word = static_cast<uint16_t>(base + i);
            const auto& [mnemonic, operands] = theirs.at(i);
            const Instruction in = DecodeInstruction(word, core);
            SCOPED_TRACE(testing::Message() << std::hex << "word 0x" << word << ": gpdasm " << mnemonic << " "
                                            << operands);
            // "dw" is gpdasm's raw data: our decoder must reject the word as well, except clrw,
            // which on 14-bit cores accepts any low bits.
            if (mnemonic == "dw") {
                const bool lenientClrw = core == CoreWidth::Bits14 && in.mnemonic == Mnemonic::Clrw;
                EXPECT_TRUE(in.mnemonic == Mnemonic::Illegal || lenientClrw);
                continue;
            }
            if (mnemonic == "halt") {  // a debugger opcode of gputils' 16F87x, not part of the instruction set
                EXPECT_EQ(in.mnemonic, Mnemonic::Illegal);
                continue;
            }
            // Our decoder accepts tris only for registers 5 and 6, so any tris it rejects must
            // name some other register.
            if (mnemonic == "tris" && in.mnemonic == Mnemonic::Illegal) {
                EXPECT_NE(Numbers(operands)[0] & 7, 5u);
                EXPECT_NE(Numbers(operands)[0] & 7, 6u);
                continue;
            }
            if (MnemonicText(in.mnemonic) != mnemonic) {
                ADD_FAILURE();
                continue;
            }
            std::vector<unsigned> theirOperands = Numbers(operands);
            // Only the low three bits of the tris operand are compared.
            if (in.mnemonic == Mnemonic::Tris)
                theirOperands[0] &= 7;  // gpdasm shows the whole low byte
            EXPECT_EQ(OurOperands(in), theirOperands);
            ++compared;
        }
    }
    // Fails when most words were skipped, so a wholesale mismatch cannot pass silently through the
    // continue branches.
    EXPECT_GT(compared, static_cast<int>(wordCount) / 2);
}

// system returns 0 only when the shell ran gpdasm and it exited with status 0.
bool HaveGpdasm() { return std::system("gpdasm -v >/dev/null 2>&1") == 0; }

TEST(DecoderCrossCheck, EveryFourteenBitWordAgreesWithGpdasm)
{
    if (!HaveGpdasm())
        GTEST_SKIP() << "gpdasm not installed";
    // All 2^14 words against the 16F877, in two gpdasm runs.
    CompareWithGpdasm(CoreWidth::Bits14, "16f877", 0x4000, 0x2000);
}

TEST(DecoderCrossCheck, EveryTwelveBitWordAgreesWithGpdasm)
{
    if (!HaveGpdasm())
        GTEST_SKIP() << "gpdasm not installed";
    // All 2^12 words against the 16C58B, in two gpdasm runs.
    CompareWithGpdasm(CoreWidth::Bits12, "16c58b", 0x1000, 0x800);
}

}  // namespace
}  // namespace zepa
