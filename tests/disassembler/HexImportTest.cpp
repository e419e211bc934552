// File -> Import HEX File without a window: the choosers, the checks and questions of Translate, the
// companion files, and a real translation of a gpasm-made HEX file that gpasm assembles back to it.

#include "TestFiles.h"

#include "core/disassembler/DisAsmProcessor.h"
#include "core/disassembler/HexImport.h"
#include "core/platform/ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace zepa {
namespace {

namespace fs = std::filesystem;

// gpasm source for a PIC16F84A with a configuration word, a small loop with a call, and two EEPROM
// bytes placed by de at 0x2100, giving the round trip code, configuration and EEPROM data to carry
// back.
constexpr const char* kProgram =
    "        list    p=16f84a\n"
    "        __config 0x3FF1\n"
    "        org     0\n"
    "start:  bsf     0x03,5\n"
    "        clrf    0x86\n"
    "        bcf     0x03,5\n"
    "loop:   incf    0x06,f\n"
    "        call    wait\n"
    "        goto    loop\n"
    "wait:   decfsz  0x20,f\n"
    "        goto    wait\n"
    "        retlw   0x00\n"
    "        org     0x2100\n"
    "        de      0x12, 0x34\n"
    "        end\n";

// Linear search used to check for whole log lines in a view state.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Fixture that runs the import against a ScriptedUi, which answers with queued replies and records
// messages and file dialogs, inside a temporary directory.
class HexImport : public testing::Test {
protected:
    test::TempDir dir;
    ScriptedUi ui;
    // One entry per view update, in the order the import made them.
    std::vector<std::vector<std::string>> shown;  // every state of the log view

    HexImportOutcome Translate(const std::string& source, const std::string& destination,
                               const std::string& part = "PIC16F84A")
    {
        // The base directory is dir with a trailing separator, so relative source and destination
        // names resolve inside the temporary directory.
        return TranslateHexImport(ui, {source, part, destination, dir / ""},
                                  [this](const std::vector<std::string>& lines) { shown.push_back(lines); });
    }

    // A small valid HEX file: two words at address 0.
    std::string SmallHex(const std::string& name)
    {
        const std::string path = dir / name;
        // One data record and the end record, with nothing else in the file.
        test::WriteFile(path, test::HexRecord(0, {0x00, 0x00, 0x03, 0x28}) + ":00000001FF\n");
        return path;
    }

    bool Exists(const std::string& name) { return fs::exists(dir / name); }
};

// Offering a part the DisAssembler cannot translate only led to "Unsupported processor type!" in the log.
TEST(HexImportChoices, PartsAreThoseOfDemoThatTheDisAssemblerTranslates)
{
    const std::vector<PartChoice> parts = HexImportParts();
    const std::vector<PartChoice> demo = PartsForEquipment(EquipmentKind::Demo);
    // The proposed index must lie inside the list before it is used to pick the default part.
    ASSERT_GT(parts.size(), static_cast<std::size_t>(kHexImportProposedPart));
    EXPECT_EQ(parts[kHexImportProposedPart].displayName, "PIC16F84A");
    std::size_t translatable = 0;
    for (const PartChoice& part : demo)
        translatable += FindDisAsmProcessor(part.displayName).has_value();
    EXPECT_EQ(parts.size(), translatable);
    // Fewer entries than the Demo list shows that untranslatable parts are filtered out, not just
    // listed.
    EXPECT_LT(parts.size(), demo.size());
    for (const PartChoice& part : parts) {
        EXPECT_TRUE(FindDisAsmProcessor(part.displayName)) << part.displayName;
        // In the order of the DEMO list.
        EXPECT_TRUE(std::any_of(demo.begin(), demo.end(), [&](const PartChoice& d) { return d.index == part.index; }));
    }
    EXPECT_FALSE(std::any_of(parts.begin(), parts.end(), [](const PartChoice& p) { return p.displayName == "PIC10F200"; }));
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end(), [](const PartChoice& a, const PartChoice& b) { return a.index < b.index; }));
}

// ForceExtension keeps an extension that matches apart from case (.hex stays) and replaces any
// other; ChangeExtension always writes the given spelling. Only a dot in the file name counts, so
// /p.d/prog gets .HEX appended, and for prog.v1.ihx only .ihx is replaced.
TEST(HexImportChoices, ExtensionsAreForcedButAMatchingOneKeepsItsCase)
{
    const struct {
        const char* path;
        const char* forced;
        const char* changed;
    } cases[] = {
        {"/p/prog.hex", "/p/prog.hex", "/p/prog.HEX"},
        {"/p/prog.HEX", "/p/prog.HEX", "/p/prog.HEX"},
        {"/p/prog.txt", "/p/prog.HEX", "/p/prog.HEX"},
        {"/p/prog", "/p/prog.HEX", "/p/prog.HEX"},
        {"/p.d/prog", "/p.d/prog.HEX", "/p.d/prog.HEX"},
        {"/p/prog.v1.ihx", "/p/prog.v1.HEX", "/p/prog.v1.HEX"},
        {"prog", "prog.HEX", "prog.HEX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForceExtension(c.path, ".HEX"), c.forced) << c.path;
        EXPECT_EQ(ChangeExtension(c.path, ".HEX"), c.changed) << c.path;
    }
}

// The chooser opens in the directory of the current file when that directory exists, with relative
// names resolved against the base. Otherwise, and for an empty name, it falls back to the project
// directory. Results end in a separator.
TEST(HexImportChoices, ChooserStartsInTheTextsDirectoryElseTheProjects)
{
    test::TempDir dir;
    fs::create_directories(dir / "sub");
    const std::string project = dir / "project/";
    const std::string base = dir / "";
    EXPECT_EQ(HexImportStartDirectory(dir / "sub/prog.HEX", project, base), dir / "sub/");
    EXPECT_EQ(HexImportStartDirectory("sub/prog.HEX", project, base), dir / "sub/");  // relative to the base
    EXPECT_EQ(HexImportStartDirectory("prog.HEX", project, base), project);            // no directory in it
    EXPECT_EQ(HexImportStartDirectory("", project, base), project);
    EXPECT_EQ(HexImportStartDirectory(dir / "gone/prog.HEX", project, base), project);  // not there
}

TEST(HexImportChoices, ChoosersUseTheirFiltersAndForceTheExtension)
{
    test::TempDir dir;
    ScriptedUi ui;
    // Chosen names have their extension forced: prog.ihx becomes prog.HEX and out becomes out.ASM.
    // A cancelled dialog (nullopt) returns nullopt.
    ui.QueueFileName(dir / "prog.ihx");
    EXPECT_EQ(ChooseHexImportFile(ui, HexImportFile::Source, dir / "old.HEX", "/project/", "/"),
              std::optional<std::string>(dir / "prog.HEX"));
    ui.QueueFileName(dir / "out");
    EXPECT_EQ(ChooseHexImportFile(ui, HexImportFile::Destination, "", "/project/", "/"),
              std::optional<std::string>(dir / "out.ASM"));
    ui.QueueFileName(std::nullopt);
    EXPECT_EQ(ChooseHexImportFile(ui, HexImportFile::Source, "", "/project/", "/"), std::nullopt);

    const auto& calls = ui.FileDialogs();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].save);
    EXPECT_EQ(calls[0].filter, "HEX files (*.HEX)");
    EXPECT_EQ(calls[0].directory, dir / "");
    EXPECT_TRUE(calls[1].save);  // the destination need not exist
    EXPECT_EQ(calls[1].filter, "Assembler files (*.ASM)");
    EXPECT_EQ(calls[1].directory, "/project/");
}

// Each refusal shows exactly one error and never updates the view. No ASM, log or command file is
// left behind, including the .LOG and .TMP names an empty destination would give.
TEST_F(HexImport, ChecksStopBeforeAnyFileIsWritten)
{
    const std::string hex = SmallHex("prog.HEX");
    const struct {
        std::string source, destination, message;
    } cases[] = {
        {"", "out.ASM", "Source file must be specified!"},
        {"missing.HEX", "out.ASM", "Source file does not exist!"},
        {dir / "", "out.ASM", "Source file does not exist!"},  // a directory is no HEX file
        {hex, "", "Destination file must be specified!"},
    };
    for (const auto& c : cases) {
        // Clears earlier messages so MessageTexts holds only the current case.
        ui.ClearRecords();
        EXPECT_EQ(Translate(c.source, c.destination), HexImportOutcome::Refused) << c.message;
        EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(shown.empty());
    for (const char* name : {"out.ASM", "out.LOG", "out.TMP", ".LOG", ".TMP"})
        EXPECT_FALSE(Exists(name)) << name;
}

TEST_F(HexImport, AnExistingDestinationIsOverwrittenOnlyAfterYes)
{
    const std::string hex = SmallHex("prog.HEX");
    test::WriteFile(dir / "out.ASM", "mine\n");

    // Answering No leaves the existing file untouched, creates no log and never shows the view.
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(Translate(hex, "out.ASM"), HexImportOutcome::Declined);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.Messages()[0].text, "Destination file already exists! Are you sure to overwrite it?");
    EXPECT_EQ(test::ReadFile(dir / "out.ASM"), "mine\n");
    EXPECT_FALSE(Exists("out.LOG"));
    EXPECT_TRUE(shown.empty());

    ui.QueueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(Translate(hex, "out.ASM"), HexImportOutcome::Translated);
    EXPECT_NE(test::ReadFile(dir / "out.ASM").find("        LIST   N=0,  P=PIC16F84A"), std::string::npos);
}

TEST_F(HexImport, CompanionFilesThatCannotBeMadeAreReported)
{
    // The log name is the destination with .LOG and the command file uses .TMP; each error text
    // joins the message and the path with \r.
    const std::string hex = SmallHex("prog.HEX");
    // No directory for the log.
    EXPECT_EQ(Translate(hex, dir / "gone/out.ASM"), HexImportOutcome::Refused);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"Failed to create disassembler log file!\r" + (dir / "gone/out.LOG")});

    // A directory where the command file would go.
    ui.ClearRecords();
    // A directory named out.TMP blocks the command file and stops the import before the ASM file
    // is created.
    fs::create_directories(dir / "out.TMP");
    EXPECT_EQ(Translate(hex, "out.ASM"), HexImportOutcome::Refused);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"Failed to create disassembler control file!\r" + (dir / "out.TMP")});
    EXPECT_FALSE(Exists("out.ASM"));
    EXPECT_TRUE(shown.empty());
}

// When the HEX file carries a companion name (prog.LOG or prog.TMP next to prog.ASM), the import
// is refused with a "Failed to create disassembler" error and the HEX content stays the same.
TEST_F(HexImport, CompanionFilesNeverReplaceTheHexFile)
{
    // The HEX file has the name the log or the command file would get.
    for (const char* name : {"prog.LOG", "prog.TMP"}) {
        ui.ClearRecords();
        const std::string hex = SmallHex(name);
        const std::string before = test::ReadFile(hex);
        EXPECT_EQ(Translate(hex, "prog.ASM"), HexImportOutcome::Refused) << name;
        ASSERT_EQ(ui.MessageTexts(MsgKind::Error).size(), 1u);
        EXPECT_EQ(ui.MessageTexts(MsgKind::Error)[0].rfind("Failed to create disassembler ", 0), 0u);
        EXPECT_EQ(test::ReadFile(hex), before) << name;
        fs::remove(hex);
    }
    // The destination is named like the log: the ASM file would be written over its own log.
    ui.ClearRecords();
    // The destination out.LOG is its own log name, so the import is refused with the log error.
    EXPECT_EQ(Translate(SmallHex("prog.HEX"), "out.LOG"), HexImportOutcome::Refused);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"Failed to create disassembler log file!\r" + (dir / "out.LOG")});
}

TEST_F(HexImport, ErrorsOfTheRunAreInTheLogShown)
{
    // A processor the disassembler does not know: no ASM file, the log says why.
    EXPECT_EQ(Translate(SmallHex("prog.HEX"), "out.ASM", "PIC10F200"), HexImportOutcome::Failed);
    EXPECT_TRUE(ui.Messages().empty());
    // Two view states: first the placeholder line while the run is going, then the log as written.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::vector<std::string>{"SOURCE FILE IS BEING DISASSEMBLED..."});
    EXPECT_TRUE(Contains(shown[1], "Unsupported processor type!"));
    EXPECT_TRUE(Contains(shown[1], "Program terminated with error."));
    EXPECT_EQ(shown[1].back(), "Done.");
    EXPECT_FALSE(Exists("out.ASM"));

    // A broken HEX file: the failing line is named.
    shown.clear();
    test::WriteFile(dir / "bad.HEX", test::HexRecord(0, {0x00, 0x00}) + ":02000000ZZ00FE\n");
    EXPECT_EQ(Translate(dir / "bad.HEX", "bad.ASM"), HexImportOutcome::Failed);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Contains(shown[1], "HEX file load failed at line: 2"));
    EXPECT_EQ(test::ReadFile(dir / "bad.ASM"), "");  // created to test it, then not written
    EXPECT_FALSE(Exists("bad.TMP"));
}

TEST_F(HexImport, GpasmAssemblesTheTranslationBackToTheSameHexFile)
{
    // Skipped when gpasm is not installed, since both the original HEX file and the check need it.
    if (!test::HaveGpasm())
        GTEST_SKIP() << "gpasm not installed";
    test::WriteFile(dir / "prog.asm", kProgram);
    auto r = test::RunCommand("gpasm -o " + (dir / "prog.hex") + " " + (dir / "prog.asm"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Relative names are taken from the base directory.
    EXPECT_EQ(Translate("prog.hex", "back.ASM"), HexImportOutcome::Translated);
    EXPECT_TRUE(ui.Messages().empty());
    // The command file is removed after a successful run.
    EXPECT_FALSE(Exists("back.TMP"));

    // The view shows the log file as the disassembler wrote it.
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<std::string> log = test::CrLfLines(test::ReadFile(dir / "back.LOG"));
    // The final view state equals the log file line for line.
    EXPECT_EQ(shown[1], log);
    const std::vector<std::string> expected = {
        "DisAssembler", "~~~~~~~~~~~~", "* ProcessorType: ", "  PIC16F84A", "* Input HEX File:    ",
        "  " + (dir / "prog.hex"), "* Output ASM File:   ", "  " + (dir / "back.ASM"), "", "HEX file loaded.",
        "Creating ASM file.", "", "Done.",
    };
    EXPECT_EQ(log, expected);

    r = test::RunCommand("gpasm -o " + (dir / "back.hex") + " " + (dir / "back.ASM"));
    ASSERT_EQ(r.exitCode, 0) << r.output << test::ReadFile(dir / "back.ASM");
    // Guards against both HEX files being empty, which would make the comparison below pass
    // trivially.
    EXPECT_NE(test::ReadFile(dir / "prog.hex"), "");
    // Byte-for-byte equality shows the ASM file carries program, configuration and EEPROM data
    // back unchanged.
    EXPECT_EQ(test::ReadFile(dir / "back.hex"), test::ReadFile(dir / "prog.hex")) << test::ReadFile(dir / "back.ASM");
}

}  // namespace
}  // namespace zepa
