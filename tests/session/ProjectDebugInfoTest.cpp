/*
 * Tests LoadProjectDebugInfo on real gpasm output and on COD files that are missing, too short or
 * altered, all in the fixture's temporary work directory. Each test points the session at project
 * "prog" there and calls the loader with a counting builder or with none. It then checks the
 * returned CodResult, how many builds were asked for, the messages shown and the console lines,
 * and what the loader put into the session's image, debug data and debug file record.
 */
#include "SessionTestSupport.h"

#include "core/session/ProjectBuilder.h"
#include "core/session/ProjectDebugInfo.h"

#include <cstdlib>

namespace zepa::test {
namespace {

// Counts BuildProject calls instead of running a build, so a test can see whether the loader asked
// for reassembly.
class CountingBuilder final : public ProjectBuilder {
public:
    void BuildProject(Session&) override { ++builds; }
    int builds = 0;
};

class ProjectDebugInfoTest : public SessionTest {
protected:
    // Runs after the SessionTest constructor has created the session, so every test body starts
    // with the project directory and name already set to work and "prog".
    void SetUp() override
    {
        session->Dirs().project = work;
        session->Dirs().projectName = "prog";
    }

    bool Assemble()
    {
        // The source is an endless goto loop at address 0, enough for gpasm to write prog.cod next
        // to it.
        WriteFile(work + "prog.asm", "        LIST P=16F84A\n        ORG 0\nstart:  goto start\n        END\n");
        // True only when the shell command exits with 0. The output is discarded, so a missing or
        // failing gpasm shows up only through the ASSERT in the calling test.
        return std::system(("cd '" + work + "' && gpasm -q prog.asm > /dev/null 2>&1").c_str()) == 0;
    }

    bool ConsoleHas(const std::string& line) const
    {
        for (const std::string& l : session->Console().Lines())
            if (l == line)
                return true;
        return false;
    }

    CountingBuilder builder;
};

TEST_F(ProjectDebugInfoTest, ReadFillsTheSessionAndRecordsTheSources)
{
    ASSERT_TRUE(Assemble());
    // A readable COD file is used as it is, so the builder must not be called.
    EXPECT_EQ(LoadProjectDebugInfo(*session, &builder), CodResult::Read);
    EXPECT_EQ(builder.builds, 0);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(session->Image().words[0], 0x2800);  // goto 0
    EXPECT_EQ(session->Debug().sourceFiles[0].name, "prog.asm");
    EXPECT_EQ(session->DebugFiles().Sources[0].Name, "prog.asm");
    // The loader stores a nonzero source time and copies the COD time from the debug data into the
    // debug file record, so both must match.
    EXPECT_NE(session->DebugFiles().Sources[0].Time, 0);
    EXPECT_EQ(session->DebugFiles().TimeCOD, session->Debug().codFileTime);
}

TEST_F(ProjectDebugInfoTest, MissingFileIsLoggedAndBuilt)
{
    // A word that a new load must not keep: the later check for 0x3FFF shows that the image was
    // erased, not left as it was.
    session->Image().words[0] = 0x1234;  // left by an earlier project
    // A missing file is not shown in a message box; it is reported only through console lines and
    // a single build.
    EXPECT_EQ(LoadProjectDebugInfo(*session, &builder), CodResult::FileMissing);
    EXPECT_EQ(builder.builds, 1);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(ConsoleHas("Warning: COD file not found!"));
    EXPECT_TRUE(ConsoleHas(" => Going to assemble source file(s)."));
    EXPECT_TRUE(ConsoleHas("Reassembling source files."));
    EXPECT_EQ(session->Image().words[0], 0x3FFF);
}

TEST_F(ProjectDebugInfoTest, DamagedFileIsShownAsWarningAndBuilt)
{
    // One hundred zero bytes, shorter than the 512 bytes the error text requires, make the file
    // too short to read.
    WriteFile(work + "prog.COD", std::string(100, '\0'));
    // A null builder still gives the result and the warning; only the build itself is skipped.
    EXPECT_EQ(LoadProjectDebugInfo(*session, nullptr), CodResult::FileTooShort);
    const auto warnings = ui.MessageTexts(MsgKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning joins the heading, the error text and the reassembly note with "\r", with an
    // empty line before the note.
    EXPECT_EQ(warnings[0], "UseCOD not successful:\rError8: Invalid COD file (size < 512 B).\r\rReassembling source files.");
    EXPECT_TRUE(ConsoleHas("Error8: Invalid COD file (size < 512 B)."));
}

TEST_F(ProjectDebugInfoTest, UnknownProcessorFallsBackToThePic16F84A)
{
    ASSERT_TRUE(Assemble());
    std::string cod = ReadFile(work + "prog.cod");
    ASSERT_GE(cod.size(), 0x1D0u);
    // Overwrites six bytes of the assembled file so that the processor it names is one the loader
    // does not support.
    cod.replace(0x1C5, 6, std::string("\x05" "16X99", 6));
    WriteFile(work + "prog.cod", cod);
    // A processor other than the fallback, so the checks below show that both the project and the
    // session processor are reset to index 2.
    session->Project().ProcType = 5;
    EXPECT_EQ(LoadProjectDebugInfo(*session, &builder), CodResult::UnknownProcessor);
    EXPECT_EQ(session->Project().ProcType, 2);
    EXPECT_EQ(session->Processor().index, 2);
    EXPECT_EQ(builder.builds, 1);
    const auto warnings = ui.MessageTexts(MsgKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 checks only the start of the text; whatever follows the heading and
    // error line is not fixed here.
    EXPECT_EQ(warnings[0].rfind("UseCOD not successful:\rERROR: Unsupported processor type!\r\r", 0), 0u);
}

}  // namespace
}  // namespace zepa::test
