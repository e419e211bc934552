// The build from a session: a project whose debug file is missing is built while it loads, and the
// session then holds the new program and records its sources for the project file.

#include "BuildTestSupport.h"

#include "core/debug/SessionBuilder.h"
#include "core/session/ProjectDebugInfo.h"
#include "core/session/Session.h"

#include <gtest/gtest.h>

namespace zepa::test {
namespace {

// Drives SessionBuilder through a Session set on a temporary directory that holds only an
// assembler source, using a real PosixProcess and a RecordingHost that writes to the session
// console. The first test loads debug info with no .COD present. The load still reports
// FileMissing, while the builder's outcome shows the file was built and read, and the session then
// holds the image, EEPROM, labels, source record and .COD time. The second test builds once,
// breaks the source and builds again, showing that a failed build clears the valid flag but keeps
// the earlier record and image.
TEST(SessionBuilderTest, MissingDebugFileIsBuiltWhileTheProjectLoads)
{
    TempDir dir;
    dir.Write("Blink.ASM", kSmallProgram);
    ScriptedUi ui;
    FakeClock clock;
    Session session(ui, clock, ZEPA_APP_DIR, dir.Path(), 1280);
    session.Dirs().project = dir.Path();
    session.Dirs().projectName = "Blink";
    session.Processor() = SelectProcessor(session.Project().ProcType);
    RecordingHost host(session.Console());
    PosixProcess process;
    SessionBuilder builder(process, host);

    // The result describes the file as found at load; the build that follows shows only through
    // LastOutcome.
    EXPECT_EQ(LoadProjectDebugInfo(session, &builder), CodResult::FileMissing);

    EXPECT_EQ(builder.LastOutcome().end, BuildEnd::DebugFileRead);
    EXPECT_EQ(builder.LastOutcome().cod, CodResult::Read);
    EXPECT_TRUE(builder.DebugInfoValid());
    EXPECT_TRUE(Exists(dir.Path() + "Blink.COD"));
    EXPECT_EQ(session.Image().words[1], 0x0A8C);  // incf 0x0C,f
    EXPECT_EQ(session.Image().eeprom[0], 0x5A);
    EXPECT_EQ(session.Debug().Label(1), "loop");
    EXPECT_EQ(session.DebugFiles().Sources[0].Name, "Blink.ASM");
    EXPECT_EQ(session.DebugFiles().TimeCOD, session.Debug().codFileTime);
    EXPECT_NE(session.DebugFiles().TimeCOD, kNoFileTime);
    EXPECT_EQ(session.Console().Lines().back(), "Debug info file (.COD) is OK.");
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(SessionBuilderTest, FailedBuildKeepsTheRecordAndClearsTheValidFlag)
{
    TempDir dir;
    dir.Write("Blink.ASM", kSmallProgram);
    ScriptedUi ui;
    FakeClock clock;
    Session session(ui, clock, ZEPA_APP_DIR, dir.Path(), 1280);
    session.Dirs().project = dir.Path();
    session.Dirs().projectName = "Blink";
    RecordingHost host(session.Console());
    PosixProcess process;
    SessionBuilder builder(process, host);
    builder.BuildProject(session);
    ASSERT_TRUE(builder.DebugInfoValid());
    const DebugFileRecord before = session.DebugFiles();

    // A goto to an undefined label makes assembly fail.
    dir.Write("Blink.ASM", "\tlist p=16f84a\n\tgoto nowhere\n\tend\n");
    builder.BuildProject(session);
    EXPECT_EQ(builder.LastOutcome().end, BuildEnd::AssemblyErrors);
    EXPECT_FALSE(builder.DebugInfoValid());
    // The record's .COD time is unchanged, so the failed build did not replace it.
    EXPECT_EQ(session.DebugFiles().TimeCOD, before.TimeCOD);
    EXPECT_EQ(session.Image().words[1], 0x0A8C);  // the program loaded before stays
}

}  // namespace
}  // namespace zepa::test
