// Assemble a varied program with gpasm, translate its HEX file back to source with DisAssembler,
// assemble that again: program words, configuration word and EEPROM bytes must come out the same.

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace zepa {
namespace {

struct Part {
    const char* name;  // as the command file and gpasm take it
    bool core14;
    unsigned programTop;
    int eepromTop;  // -1: none
};

const Part kParts[] = {
    {"PIC12C508A", false, 0x1FF, -1}, {"PIC12C509A", false, 0x3FF, -1}, {"PIC16C54C", false, 0x1FF, -1},
    {"PIC16C56A", false, 0x3FF, -1},  {"PIC16C58B", false, 0x7FF, -1},  {"PIC12F629", true, 0x3FF, 0x7F},
    {"PIC12F675", true, 0x3FF, 0x7F}, {"PIC16C554", true, 0x1FF, -1},   {"PIC16C558", true, 0x7FF, -1},
    {"PIC16C620A", true, 0x1FF, -1},  {"PIC16C621A", true, 0x3FF, -1},  {"PIC16C622A", true, 0x7FF, -1},
    {"PIC16C710", true, 0x1FF, -1},   {"PIC16C711", true, 0x3FF, -1},   {"PIC16C715", true, 0x7FF, -1},
    {"PIC16F627", true, 0x3FF, 0x7F}, {"PIC16F628", true, 0x7FF, 0x7F}, {"PIC16F84A", true, 0x3FF, 0x3F},
};

std::string Hex(unsigned v)
{
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << v;
    return s.str();
}

// Every instruction class, every register of the core, both banks, jumps forward and back, a gap in
// the middle of program memory, code at the last address, EEPROM data with holes.
std::string VariedProgram(const Part& p)
{
    std::ostringstream a;
    const unsigned regCount = p.core14 ? 0x80 : 0x20;
    a << "        __config " << (p.core14 ? "0x3F71" : "0x0FEA") << "\n";
    a << "        org     0\n";
    a << "        goto    main\n";
    a << "sub:    retlw   0x00\n";  // low in the page: a 12-bit call reaches only the first 256 words
    if (p.core14)
        a << "        org     4\nisr:    movwf   0x70\n        retfie\n";
    a << "main:   bsf     0x03,5\n";
    if (p.core14)
        a << "        movwf   0x85\n        movf    0x86,w\n";  // bank-1 registers by their full address
    a << "        bcf     0x03,5\n";

    static const char* const byteOps[] = {"addwf", "andwf", "comf", "decf", "decfsz", "incf", "incfsz", "iorwf",
                                          "movf",  "rlf",   "rrf",  "subwf", "swapf", "xorwf"};
    const unsigned opCount = sizeof byteOps / sizeof *byteOps;
    for (unsigned r = 0; r < regCount; ++r) {
        a << "        " << byteOps[r % opCount] << "   " << Hex(r) << "," << (r % 2 ? "f" : "w") << "\n";
        a << "        " << (r % 3 ? "movwf" : "clrf") << "   " << Hex(r) << "\n";
    }
    static const char* const bitOps[] = {"bcf", "bsf", "btfsc", "btfss"};
    for (unsigned b = 0; b < 8; ++b)
        for (unsigned op = 0; op < 4; ++op)
            a << "        " << bitOps[op] << "     " << Hex((b * 5 + op) % regCount) << "," << b << "\n";

    a << "        movlw   0xA5\n        iorlw   0x5A\n        andlw   0xFF\n        xorlw   0x0F\n"
         "        retlw   0x42\n";
    if (p.core14)
        a << "        addlw   0x80\n        sublw   0x01\n        return\n        retfie\n";
    a << "        nop\n        clrw\n        clrwdt\n        sleep\n        option\n"
         "        tris    5\n        tris    6\n";

    a << "loop:   decfsz  0x10,f\n        goto    loop\n        call    sub\n        goto    far\n";
    a << "        org     " << Hex(p.programTop - 8) << "\n";
    a << "far:    movlw   0x01\n        call    sub\n        goto    main\n";
    a << "        org     " << Hex(p.programTop) << "\n        goto    far\n";
    if (p.eepromTop >= 0) {
        // One run of cells from the start: gpasm misplaces data after an org inside the EEPROM.
        a << "        org     0x2100\n        de      0x00, 0x01, 0xFF, 0x80";
        for (int e = 4; e <= p.eepromTop - 2; ++e)
            a << ", " << (e == p.eepromTop - 2 ? "0x5A" : e % 5 ? "0xFF" : "0x33");
        a << "\n";
    }
    a << "        end\n";
    return a.str();
}

// Bytes of an Intel HEX file by full byte address.
std::map<uint32_t, uint8_t> ReadHex(const std::string& text)
{
    std::map<uint32_t, uint8_t> bytes;
    uint32_t upper = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 11 || line[0] != ':')
            continue;
        auto byte = [&line](std::size_t i) { return static_cast<uint8_t>(std::stoul(line.substr(i, 2), nullptr, 16)); };
        const unsigned count = byte(1);
        const uint32_t address = static_cast<uint32_t>(byte(3) << 8 | byte(5));
        const unsigned type = byte(7);
        if (type == 4)
            upper = static_cast<uint32_t>(byte(9) << 8 | byte(11)) << 16;
        if (type != 0)
            continue;
        for (unsigned i = 0; i < count; ++i)
            bytes[upper + address + i] = byte(9 + 2 * i);
    }
    return bytes;
}

std::string Hex4(unsigned v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

struct Memory {
    std::vector<uint16_t> words;
    uint16_t config = 0xFFFF;
    std::vector<uint8_t> eeprom;
};

Memory Extract(const std::map<uint32_t, uint8_t>& bytes, const Part& p)
{
    auto at = [&bytes](uint32_t a) -> uint8_t {
        const auto it = bytes.find(a);
        return it == bytes.end() ? 0xFF : it->second;
    };
    auto word = [&at](uint32_t w) { return static_cast<uint16_t>(at(2 * w) | at(2 * w + 1) << 8); };
    Memory m;
    for (unsigned w = 0; w <= p.programTop; ++w)
        m.words.push_back(word(w));
    m.config = word(p.core14 ? 0x2007 : 0xFFF);
    for (int e = 0; e <= p.eepromTop; ++e)
        m.eeprom.push_back(at(2 * (0x2100 + static_cast<uint32_t>(e))));
    return m;
}

class RoundTrip : public testing::TestWithParam<Part> {};

TEST_P(RoundTrip, GpasmDisAssemblerGpasmKeepsTheProgram)
{
    if (!test::HaveGpasm())
        GTEST_SKIP() << "gpasm not installed";
    const Part& p = GetParam();
    test::TempDir dir;
    const std::string source = dir / "orig.asm";
    const std::string hex = dir / "orig.hex";
    const std::string out = dir / "back.asm";
    const std::string rehex = dir / "back.hex";
    test::WriteFile(source, VariedProgram(p));

    std::string gpasmName = p.name;
    gpasmName.erase(0, 3);
    auto r = test::RunCommand("gpasm -p " + gpasmName + " -o " + hex + " " + source);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    test::WriteFile(dir / "job.TMP",
                    std::string("ProcType=") + p.name + "\nLogFile=" + (dir / "job.LOG") + "\nInFile=" + hex +
                        "\nOutFile=" + out + "\n");
    r = test::RunCommand(test::DisAssemblerPath() + " " + (dir / "job.TMP"));
    ASSERT_EQ(r.exitCode, 0) << test::ReadFile(dir / "job.LOG");

    r = test::RunCommand("gpasm -o " + rehex + " " + out);  // the processor comes from the LIST line
    ASSERT_EQ(r.exitCode, 0) << r.output << test::ReadFile(out);

    const Memory before = Extract(ReadHex(test::ReadFile(hex)), p);
    const Memory after = Extract(ReadHex(test::ReadFile(rehex)), p);

    // The program really has what the round trip is meant to cover.
    const auto programmed = std::count_if(before.words.begin(), before.words.end(), [](uint16_t w) { return w != 0xFFFF; });
    EXPECT_GT(programmed, p.core14 ? 300 : 100);
    EXPECT_NE(before.words[p.programTop], 0xFFFF);
    EXPECT_EQ(before.words[p.programTop - 9], 0xFFFF);
    EXPECT_NE(before.config, 0xFFFF);
    if (p.eepromTop >= 0) {
        EXPECT_EQ(before.eeprom[static_cast<std::size_t>(p.eepromTop) - 2], 0x5A);
        EXPECT_EQ(before.eeprom[static_cast<std::size_t>(p.eepromTop)], 0xFF);
    }

    for (unsigned w = 0; w <= p.programTop; ++w)
        ASSERT_EQ(after.words[w], before.words[w]) << "word " << Hex(w) << "\n" << test::ReadFile(out);
    EXPECT_EQ(after.config, before.config);
    EXPECT_EQ(after.eeprom, before.eeprom);
}

INSTANTIATE_TEST_SUITE_P(EverySupportedProcessor, RoundTrip, testing::ValuesIn(kParts),
                         [](const testing::TestParamInfo<Part>& info) { return std::string(info.param.name); });

// A HEX file as a programmer reads it back from a chip: words that are no instruction, long runs of erased
// words (all bits set), a lone erased word inside code, and the ID locations. Through DisAssembler and
// gpasm it must give the same chip image, where an erased word and an unprogrammed one are the same.
struct ChipCase {
    const char* name;
    bool core14;
    unsigned programTop;
    std::vector<uint16_t> ids;   // the four ID words
    const char* idLine;          // expected first ID line of the ASM file
    uint16_t illegal;            // a word the core does not decode
};

const ChipCase kChipCases[] = {
    {"PIC16F84A", true, 0x3FF, {0x1, 0x2, 0xA, 0xF}, "        __IDLOCS 0x12AF", 0x0070},
    {"PIC16F628", true, 0x7FF, {0x1234, 0x3FFF, 0xFFFF, 0x0005}, "        org     0x2000", 0x0001},
    {"PIC12C508A", false, 0x1FF, {0x0, 0x7, 0x8, 0xE}, "        __IDLOCS 0x078E", 0x0001},
};

class ChipReadBack : public testing::TestWithParam<ChipCase> {};

TEST_P(ChipReadBack, IllegalWordsErasedGapsAndIdLocationsSurviveTheRoundTrip)
{
    if (!test::HaveGpasm())
        GTEST_SKIP() << "gpasm not installed";
    const ChipCase& c = GetParam();
    const uint16_t erased = c.core14 ? 0x3FFF : 0x0FFF;
    const uint16_t movlw = c.core14 ? 0x3000 : 0x0C00;
    const uint16_t gotoZero = c.core14 ? 0x2800 : 0x0A00;

    std::vector<uint16_t> words(c.programTop + 1, erased);  // a read-back chip: erased where nothing is
    words[0] = static_cast<uint16_t>(movlw | 0x12);
    words[1] = erased;  // a lone erased word between two instructions
    words[2] = static_cast<uint16_t>(movlw | 0x34);
    words[3] = c.illegal;
    words[4] = static_cast<uint16_t>(gotoZero | 0x100);  // into the erased run
    words[c.programTop - 1] = static_cast<uint16_t>(movlw | 0x56);
    words[c.programTop] = c.illegal;

    std::string hexText;
    const unsigned idAddress = c.core14 ? 0x2000 : c.programTop + 1;
    auto put = [&hexText](unsigned wordAddress, const std::vector<uint16_t>& ws) {
        std::vector<uint8_t> bytes;
        for (uint16_t w : ws) {
            if (w == 0xFFFF)
                continue;  // no record: never programmed
            bytes = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
            hexText += test::HexRecord(2 * wordAddress, bytes);
            ++wordAddress;
            continue;
        }
    };
    for (unsigned a = 0; a <= c.programTop; ++a)
        put(a, {words[a]});
    for (unsigned i = 0; i < 4; ++i)
        put(idAddress + i, {c.ids[i]});
    const unsigned configAddress = c.core14 ? 0x2007 : 0xFFF;
    put(configAddress, {static_cast<uint16_t>(c.core14 ? 0x3FF1 : 0x0FEA)});
    hexText += ":00000001FF\n";

    test::TempDir dir;
    const std::string hex = dir / "chip.hex";
    const std::string out = dir / "chip.asm";
    const std::string rehex = dir / "back.hex";
    test::WriteFile(hex, hexText);
    test::WriteFile(dir / "job.TMP", std::string("ProcType=") + c.name + "\nLogFile=" + (dir / "job.LOG") +
                                         "\nInFile=" + hex + "\nOutFile=" + out + "\n");
    auto r = test::RunCommand(test::DisAssemblerPath() + " " + (dir / "job.TMP"));
    ASSERT_EQ(r.exitCode, 0) << test::ReadFile(dir / "job.LOG");
    const std::string asmText = test::ReadFile(out);
    r = test::RunCommand("gpasm -o " + rehex + " " + out);
    ASSERT_EQ(r.exitCode, 0) << r.output << asmText;
    EXPECT_EQ(r.output.find("Error"), std::string::npos) << r.output;

    const auto lines = test::CrLfLines(asmText);
    auto count = [&lines](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
    const std::string erasedText = c.core14 ? "        addlw   0xFF" : "        xorlw   0xFF";
    EXPECT_EQ(count(erasedText), 0) << asmText;  // erased memory is no code
    EXPECT_EQ(count("        DW      0x" + Hex4(c.illegal)), 2) << asmText;
    EXPECT_EQ(count(c.idLine), 1) << asmText;
    EXPECT_LT(lines.size(), 120u) << asmText;

    const Part part{c.name, c.core14, c.programTop, -1};
    const auto before = ReadHex(hexText);
    const auto after = ReadHex(test::ReadFile(rehex));
    const Memory m0 = Extract(before, part);
    const Memory m1 = Extract(after, part);
    auto blank = [erased](uint16_t w) { return w == 0xFFFF ? erased : w; };
    for (unsigned a = 0; a <= c.programTop; ++a)
        ASSERT_EQ(blank(m1.words[a]), blank(m0.words[a])) << "word " << Hex(a) << "\n" << asmText;
    EXPECT_EQ(m1.config, m0.config);
    auto word = [](const std::map<uint32_t, uint8_t>& bytes, uint32_t w) -> uint16_t {
        const auto lo = bytes.find(2 * w);
        const auto hi = bytes.find(2 * w + 1);
        return lo == bytes.end() ? 0xFFFF : static_cast<uint16_t>(lo->second | hi->second << 8);
    };
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(word(after, idAddress + i), c.ids[i]) << "ID " << i << "\n" << asmText;
}

INSTANTIATE_TEST_SUITE_P(ReadBackChips, ChipReadBack, testing::ValuesIn(kChipCases),
                         [](const testing::TestParamInfo<ChipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zepa
