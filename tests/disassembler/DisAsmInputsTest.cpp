/*
 * Tests the disassembler's inputs: the key=value command file, the processor table and the hex
 * reader. Parse feeds text straight to ParseDisAsmCommand, while ReadDisAsmCommandFile is tested
 * against real files in a temporary directory. FindDisAsmProcessor is checked both for the names
 * it accepts and for the register names and memory limits it returns. The hex tests load into a
 * blank image and check the pass/fail flag, the failing line number and the bytes stored. A final
 * random test drives all three readers with the same junk text.
 */
#include "core/disassembler/DisAsmCommand.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "core/disassembler/DisAsmProcessor.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zepa {
namespace {

// Lets the tests pass command text inline instead of writing a file.
DisAsmCommand Parse(const std::string& text)
{
    std::istringstream in(text);
    return ParseDisAsmCommand(in);
}

TEST(CommandFile, KeysAnyCaseValuesExactLaterLineWins)
{
    const DisAsmCommand c = Parse(
        "procType=pic16f84\n"
        "LOGFILE=/tmp/a.log\n"
        "comment line without the sign\n"
        "InFile= spaced name.HEX \n"
        "OutFile=first.asm\n"
        "outfile=second=with=signs.asm\n"
        "Unknown=whatever\n"
        " InFile=not a key (leading blank)\n");
    // Key case is ignored, but the value keeps the case it was given.
    EXPECT_EQ(c.procType, "pic16f84");
    EXPECT_EQ(c.logFile, "/tmp/a.log");
    // Blanks around the value are kept exactly as written.
    EXPECT_EQ(c.inFile, " spaced name.HEX ");
    // The later OutFile line replaces the first one, and only the first '=' splits key from value,
    // so the other signs stay in the value.
    EXPECT_EQ(c.outFile, "second=with=signs.asm");
}

TEST(CommandFile, WindowsLineEndsAndMissingKeys)
{
    const DisAsmCommand c = Parse("ProcType=PIC16F628 \r\nInFile=x.hex\r\n");
    // Only the "\r" of a CRLF line end is removed; the trailing blank survives.
    EXPECT_EQ(c.procType, "PIC16F628 ");  // the blank is the user's; only the line end goes
    EXPECT_EQ(c.inFile, "x.hex");
    EXPECT_TRUE(c.logFile.empty());
    EXPECT_TRUE(c.outFile.empty());
    EXPECT_EQ(Parse("").procType, "");
    EXPECT_EQ(Parse("LogFile=").logFile, "");
}

TEST(CommandFile, MissingFile)
{
    test::TempDir dir;
    // A missing file gives an empty result rather than an empty command.
    EXPECT_FALSE(ReadDisAsmCommandFile(dir / "none.cmd"));
    test::WriteFile(dir / "a.cmd", "LogFile=x");
    ASSERT_TRUE(ReadDisAsmCommandFile(dir / "a.cmd"));
    EXPECT_EQ(ReadDisAsmCommandFile(dir / "a.cmd")->logFile, "x");
}

TEST(Processors, NamesAliasesAndSetUps)
{
    struct Case {
        const char* value;
        // Each case gives an input name and either the name it must resolve to or nullptr when it
        // must be rejected.
        const char* canonical;  // nullptr: unsupported
    };
    // Lower-case names and older letters resolve to one canonical part, but any surrounding blank,
    // a missing "PIC" prefix or an unlisted part is rejected.
    const Case cases[] = {
        {"PIC16F84A", "PIC16F84A"}, {"pic16f84", "PIC16F84A"},   {"PIC12C508", "PIC12C508A"},
        {"PIC12C509", "PIC12C509A"}, {"PIC16C54", "PIC16C54C"},  {"pic16c54b", "PIC16C54C"},
        {"PIC16C56", "PIC16C56A"},  {"PIC16C58A", "PIC16C58B"},  {"PIC16C620", "PIC16C620A"},
        {"PIC16C621", "PIC16C621A"}, {"PIC16C622", "PIC16C622A"}, {"PIC12F675", "PIC12F675"},
        {"PIC16F628", "PIC16F628"}, {"PIC16F84A ", nullptr},     {" PIC16F84A", nullptr},
        {"16F84A", nullptr},        {"PIC10F200", nullptr},      {"PIC16F877", nullptr},
        {"", nullptr},              {"PIC16F628A", nullptr},
    };
    for (const Case& c : cases) {
        const auto p = FindDisAsmProcessor(c.value);
        if (!c.canonical) {
            EXPECT_FALSE(p) << '"' << c.value << '"';
            continue;
        }
        ASSERT_TRUE(p) << c.value;
        EXPECT_EQ(p->canonicalName, c.canonical);
    }

    const auto f84 = *FindDisAsmProcessor("PIC16F84A");
    EXPECT_EQ(f84.core, CoreWidth::Bits14);
    EXPECT_EQ(f84.registerMask, 0x7F);
    EXPECT_EQ(f84.programTop, 0x3FF);
    EXPECT_EQ(f84.eepromTop, 0x3F);
    EXPECT_TRUE(f84.labels);
    EXPECT_EQ(f84.configLowByte, 0x400E);
    EXPECT_EQ(f84.configHighByte, 0x400F);
    EXPECT_EQ(f84.registerNames[0x08], "EEDATA?EECON1");
    EXPECT_EQ(f84.registerNames[0x0B], "INTCON");
    // An empty name marks a general-purpose register, which the writer shows as an R_ name.
    EXPECT_EQ(f84.registerNames[0x0C], "");

    const auto c509 = *FindDisAsmProcessor("PIC12C509A");
    EXPECT_EQ(c509.core, CoreWidth::Bits12);
    EXPECT_EQ(c509.registerMask, 0x1F);
    EXPECT_FALSE(c509.labels);
    // eepromTop is zero for a part without EEPROM, which is what keeps the writer from printing an
    // EEPROM section.
    EXPECT_FALSE(c509.eepromTop);
    EXPECT_EQ(c509.configLowByte, 0x1FFE);
    EXPECT_EQ(c509.configHighByte, 0x1FFF);
    EXPECT_EQ(c509.registerNames[0x05], "OSCCAL");

    // The program top covers all 2K words, so the last address is 0x7FF.
    EXPECT_EQ(FindDisAsmProcessor("PIC16C58B")->programTop, 0x7FF);  // the whole 2K words
    EXPECT_EQ(FindDisAsmProcessor("PIC16F628")->registerNames[0x1A], "RCREG?EEDATA");
    EXPECT_EQ(FindDisAsmProcessor("PIC12F629")->registerNames[0x10], "T1CON?OSCCAL");
    EXPECT_EQ(FindDisAsmProcessor("PIC16C711")->registerNames[0x07], "_?PCON");
    EXPECT_EQ(FindDisAsmProcessor("PIC16C715")->registerNames[0x1E], "ADRES?_");
    EXPECT_EQ(FindDisAsmProcessor("PIC16C622A")->registerNames[0x1F], "CMCON?VRCON");
}

struct HexCase {
    const char* name;
    std::string text;
    bool ok;
    // 1-based line of the first bad record; blank and non-record lines count toward it.
    int failedLine;
};

TEST(HexReader, RecordsAndFailures)
{
    const HexCase cases[] = {
        {"plain", ":020000000A28CC\n:00000001FF\n", true, 0},
        {"lower case digits", ":02000000ab28cc\n", true, 0},
        {"wrong checksum accepted", ":020000000A2800\n", true, 0},
        {"no checksum", ":020000000A28\n", true, 0},
        {"no end record", ":020000000A28CC\n", true, 0},
        {"bad digit in data", "\n:02000000XA28CC\n", false, 2},
        {"bad digit in count", ":0G0000000A28CC\n", false, 1},
        {"bad digit in address", "junk\n:0200Z0000A28CC\n", false, 2},
        {"data shorter than count", ":04000000AB28\n", false, 1},
        {"bad digit after the end", ":00000001FF\n:02000000XX28CC\n", true, 0},
        {"bad digit in a skipped type", ":02000004XXXXCC\n", true, 0},
        {"too short for a type", ":0200\n", true, 0},
        {"empty lines and text", "\n\nnot a record\n", true, 0},
        {"lower-case end record is only skipped", ":00000001ff\n:02000000XA28CC\n", false, 2},
    };
    for (const HexCase& c : cases) {
        std::istringstream in(c.text);
        std::vector<uint8_t> image = BlankDisAsmImage();
        const DisAsmHexLoadResult r = LoadDisAsmHex(in, image);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(r.failedLine, c.failedLine) << c.name;
        }
    }
}

TEST(HexReader, StoresBytesAtTheirSixteenBitAddresses)
{
    std::istringstream in(test::HexRecord(0, {0x0A, 0x28}) +
                          test::HexRecord(0, {0x00, 0x01}, 4) +   // extended address: no effect
                          test::HexRecord(0x10, {0x3F, 0x30}) +
                          ":00000001FF\n" + test::HexRecord(0x20, {0x11, 0x22}));  // after the end
    std::vector<uint8_t> image = BlankDisAsmImage();
    ASSERT_TRUE(LoadDisAsmHex(in, image).ok);
    EXPECT_EQ(image[0], 0x0A);
    EXPECT_EQ(image[1], 0x28);
    EXPECT_EQ(image[0x10], 0x3F);
    EXPECT_EQ(image[0x11], 0x30);
    // This record comes after the end record, so its bytes stay blank.
    EXPECT_EQ(image[0x20], 0xFF);
    EXPECT_EQ(image[0x21], 0xFF);
    EXPECT_EQ(image[2], 0xFF);
}

TEST(HexReader, BytesBeyondTheImageAreDropped)
{
    // Four bytes from 0xFFFE: the first two fill the last two image bytes, and the rest must be
    // dropped rather than wrapped to address 0.
    std::istringstream in(test::HexRecord(0xFFFE, {1, 2, 3, 4}));
    std::vector<uint8_t> image = BlankDisAsmImage();
    ASSERT_TRUE(LoadDisAsmHex(in, image).ok);
    EXPECT_EQ(image[0xFFFE], 1);
    EXPECT_EQ(image[0xFFFF], 2);
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image.size(), kDisAsmImageSize);
}

// Random and mutated input must neither crash nor hang the readers.
TEST(RandomInput, ReadersSurviveAnything)
{
    // A fixed seed makes every run feed the same inputs, so any failure can be reproduced.
    std::mt19937 rng(12345);
    std::string alphabet = ":0123456789ABCDEFabcdefXx=\r\n \t";
    // NUL and a 0xFF byte are added so the readers also see bytes outside printable text.
    alphabet += '\0';
    alphabet += '\xFF';
    const std::string valid = test::HexRecord(0x100, {1, 2, 3, 4, 5, 6, 7, 8}) + ":00000001FF\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds use random text of up to 299 characters; odd rounds change four characters
        // of a valid record, so most of the parser still sees well-formed input.
        if (round % 2 == 0) {
            const std::size_t len = rng() % 300;
            for (std::size_t i = 0; i < len; ++i)
                text += alphabet[rng() % alphabet.size()];
        } else {
            text = valid;
            for (int m = 0; m < 4; ++m)
                text[rng() % text.size()] = alphabet[rng() % alphabet.size()];
        }
        std::istringstream hex(text);
        std::vector<uint8_t> image = BlankDisAsmImage();
        const DisAsmHexLoadResult r = LoadDisAsmHex(hex, image);
        // Loading must never grow or shrink the image, whatever the input.
        EXPECT_EQ(image.size(), kDisAsmImageSize);
        if (!r.ok) {
            EXPECT_GE(r.failedLine, 1);
        }
        // The same text is also passed to the command parser and the processor lookup; their
        // results are ignored, and only a crash or a hang counts as a failure.
        std::istringstream cmd(text);
        ParseDisAsmCommand(cmd);
        FindDisAsmProcessor(text);
    }
}

}  // namespace
}  // namespace zepa
