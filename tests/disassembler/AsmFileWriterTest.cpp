/*
 * Tests that the disassembler's assembly-file writer turns a small program image into the expected
 * listing text. Program builds an image in a fixed order: the processor is looked up first, then
 * Words, Config and Eeprom write little-endian bytes into a blank image, and Compose disassembles
 * that image and hands it to ComposeAsmFile. Contains and After then search the composed lines, so
 * each test checks only the slice it cares about, apart from one test that compares a whole file.
 */
#include "core/disassembler/AsmFileWriter.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zepa {
namespace {

// An image with the given words from address 0 (0xFFFF leaves a word unprogrammed).
struct Program {
    // Dereferences the lookup result without checking it, so only supported processor names may be
    // passed.
    explicit Program(const char* processor) : proc(*FindDisAsmProcessor(processor)) {}

    // start is a word address and each word takes two bytes, low byte first; for example
    // Words(0x10, {0x3442}) sets image[0x20] to 0x42 and image[0x21] to 0x34.
    Program& Words(uint16_t start, std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words) {
            image[2u * start] = static_cast<uint8_t>(w);
            image[2u * start + 1] = static_cast<uint8_t>(w >> 8);
            ++start;
        }
        return *this;
    }
    // Writes to the processor's own configuration byte offsets, so the same call works for 12-bit
    // and 14-bit parts.
    Program& Config(uint16_t word)
    {
        image[proc.configLowByte] = static_cast<uint8_t>(word);
        image[proc.configHighByte] = static_cast<uint8_t>(word >> 8);
        return *this;
    }
    // EEPROM byte n goes to image byte 0x4200 + 2n with a zero high byte; 0x4200 is twice the org
    // 0x2100 under which the writer lists EEPROM data.
    Program& Eeprom(std::size_t address, uint8_t value)
    {
        image[0x4200 + 2 * address] = value;
        image[0x4201 + 2 * address] = 0;
        return *this;
    }
    // Disassembles the image as it stands at the time of the call, so every Words, Config and
    // Eeprom call must come before it.
    std::vector<std::string> Compose()
    {
        listing = Disassemble(proc, image);
        return ComposeAsmFile({proc, outName, inName, image, listing});
    }

    DisAsmProcessor proc;
    std::vector<uint8_t> image = BlankDisAsmImage();
    DisAsmListing listing;
    std::string outName = "OUT.ASM";
    std::string inName = "IN.HEX";
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Returns up to n lines after the first copy of marker, or nothing if the marker is absent.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& marker, std::size_t n)
{
    auto it = std::find(lines.begin(), lines.end(), marker);
    if (it == lines.end())
        return {};
    ++it;
    // Clamps n to the lines that are left, so a marker on the last line gives an empty result
    // instead of reading past the end.
    return {it, it + static_cast<long>(std::min<std::size_t>(n, static_cast<std::size_t>(lines.end() - it)))};
}

TEST(AsmFile, WholeFileOfASmallProgram)
{
    Program p("PIC16F84A");
    // start: bsf STATUS,5 / movwf 0x86 / incf 0x0C,f / goto start / (gap) / 0x10: retlw 0x42
    p.Words(0, {0x1683, 0x0086, 0x0A8C, 0x2800}).Words(0x10, {0x3442}).Config(0x3FF1).Eeprom(1, 0xA5);
    const std::vector<std::string> expected = {
        "; =========================================================================",
        "; DISSASSEMBLED FILE: OUT.ASM",
        "; Input File:         IN.HEX",
        "; Processor Type:     PIC16F84A",
        "; =========================================================================",
        "",
        "        LIST   N=0,  P=PIC16F84A",
        "        __CONFIG 0x3FF1",
        "",
        "; -------------------------------------------------------------------------",
        "; Destination for byte-oriented instructions",
        "w       equ     0",
        "f       equ     1",
        "",
        "; -------------------------------------------------------------------------",
        "; Register names (both SFRs and general purpose)",
        "; * Note: SFRs depending on bank selection are named using \"?\", e.g.",
        ";         TMR0?OPTIONREG means TMR0 in Bank 0 and OPTIONREG in Bank 1.",
        "STATUS          equ     0x03",
        "PORTB?TRISB     equ     0x06",
        "R_0Ch           equ     0x0C",
        "",
        "; -------------------------------------------------------------------------",
        "; Disassembled code",
        "",
        "        org     0",
        "L_000h: bsf     STATUS,5",
        "        movwf   PORTB?TRISB",
        "        incf    R_0Ch,f",
        "        goto    L_000h",
        "",
        "        org     0x0010",
        "        retlw   0x42",
        "",
        "; -------------------------------------------------------------------------",
        "; EEPROM data:",
        "",
        "        org     0x2100",
        "        DE      0xFF",
        "        DE      0xA5",
        "",
        "        END     ; end of disassembled code",
    };
    // Word 0x10 follows a gap of blank words, so it is listed under its own org line, and EEPROM
    // byte 0 is never set, so it is listed as 0xFF before 0xA5.
    EXPECT_EQ(p.Compose(), expected);
}

TEST(AsmFile, UnprogrammedWordZeroStartsWithTwoOrgLines)
{
    Program p("PIC16F84A");
    // Word 0 is left blank here, so the code section opens with org 0 and then jumps straight to a
    // second org at the first programmed word.
    p.Words(5, {0x0000});
    const auto lines = p.Compose();
    EXPECT_EQ(After(lines, "        org     0", 3),
              (std::vector<std::string>{"", "        org     0x0005", "        nop"}));
}

TEST(AsmFile, EepromSectionOnlyWithData)
{
    Program none("PIC16F84A");
    none.Words(0, {0x0000});
    EXPECT_FALSE(Contains(none.Compose(), "; EEPROM data:"));

    Program five("PIC16F84A");
    // Every blank EEPROM byte below the highest programmed one is still written out, so byte 5
    // produces five 0xFF lines before 0x12.
    five.Words(0, {0x0000}).Eeprom(5, 0x12);
    const auto lines = five.Compose();
    EXPECT_EQ(After(lines, "        org     0x2100", 7),
              (std::vector<std::string>{"        DE      0xFF", "        DE      0xFF", "        DE      0xFF",
                                        "        DE      0xFF", "        DE      0xFF", "        DE      0x12",
                                        ""}));

    // Bytes above the processor's EEPROM are not its data.
    Program beyond("PIC16F84A");
    // 0x40 lies one past this part's eepromTop of 0x3F, so the byte is ignored and no section
    // appears.
    beyond.Words(0, {0x0000}).Eeprom(0x40, 0x12);
    EXPECT_FALSE(Contains(beyond.Compose(), "; EEPROM data:"));

    // A part without EEPROM never writes the section.
    Program rom("PIC16C711");
    rom.Words(0, {0x0000}).Eeprom(0, 0x12);
    EXPECT_FALSE(Contains(rom.Compose(), "; EEPROM data:"));
}

TEST(AsmFile, PagedPartsHaveNumericTargetsAndTheNote)
{
    for (const char* name : {"PIC12C509A", "PIC16C56A", "PIC16C58B"}) {
        Program p(name);
        // Word 5 is programmed so that the jump target holds code, and the paged parts must still
        // print numeric targets rather than labels.
        p.Words(0, {0x0A05, 0x0905}).Words(5, {0x0000});  // goto 0x005, call 0x05
        const auto lines = p.Compose();
        EXPECT_TRUE(Contains(lines, "; * Note: Labels cannot be shown due to program memory paging.")) << name;
        EXPECT_TRUE(Contains(lines, "        goto    0x005")) << name;
        EXPECT_TRUE(Contains(lines, "        call    0x005")) << name;
        EXPECT_TRUE(Contains(lines, "        nop")) << name;
    }
    Program p("PIC12C508A");
    p.Words(0, {0x0A05});
    EXPECT_FALSE(Contains(p.Compose(), "; * Note: Labels cannot be shown due to program memory paging."));
}

TEST(AsmFile, ConfigurationWord)
{
    Program missing("PIC16F84A");
    missing.Words(0, {0x0000});
    // With no configuration bytes written, the blank image yields 0xFFFF.
    EXPECT_TRUE(Contains(missing.Compose(), "        __CONFIG 0xFFFF"));

    Program c12("PIC12C508A");
    c12.Words(0, {0x0000}).Config(0x0FEA);
    EXPECT_TRUE(Contains(c12.Compose(), "        __CONFIG 0x0FEA"));
}

TEST(AsmFile, EquLinesForUsedRegistersOnly)
{
    Program p("PIC12C508A");
    // tris GPIO alone still needs GPIO defined; a register above the 12-bit mask cannot occur.
    p.Words(0, {0x0006, 0x0C3F, 0x02BF});  // tris 6, movlw, incf 0x1F,f
    const auto lines = p.Compose();
    // Only GPIO and R_1Fh follow the note, so no register that the code leaves unused gets an equ
    // line.
    EXPECT_EQ(After(lines, ";         TMR0?OPTIONREG means TMR0 in Bank 0 and OPTIONREG in Bank 1.", 3),
              (std::vector<std::string>{"GPIO            equ     0x06", "R_1Fh           equ     0x1F", ""}));
}

TEST(AsmFile, JumpIntoUnprogrammedMemoryStillAssembles)
{
    Program p("PIC16F84A");
    p.Words(0, {0x2810, 0x2FFF});  // goto 0x010 (unprogrammed), goto 0x7FF (beyond the top)
    const auto lines = p.Compose();
    EXPECT_EQ(After(lines, "; Jump targets without disassembled code", 2),
              (std::vector<std::string>{"L_010h          equ     0x010", "L_7FFh          equ     0x7FF"}));
    // Either form is accepted because nothing jumps to address 0, so a label on the first line is
    // optional.
    EXPECT_TRUE(Contains(lines, "L_000h: goto    L_010h") || Contains(lines, "        goto    L_010h"));
    // No line of the output may contain this marker.
    EXPECT_FALSE(Contains(lines, "$$$"));
}

}  // namespace
}  // namespace zepa
