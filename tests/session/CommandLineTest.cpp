/*
 * Exercises ParseCommandLine and SelectStartProject on a SessionTest fixture. The fixture supplies
 * a session, a work directory below a root directory, an application directory and a fake ui that
 * records each message and hands out queued answers to confirmation questions. Each test creates
 * project files with MakeProject or WriteFile, passes a parameter list, and then checks three
 * things: the StartupResult, the project directory and name left in session->Dirs(), and the
 * startup flags. It also checks the exact messages recorded. Session state carries over between
 * calls in one test, so looping tests clear the records and reset any fields they check.
 */
#include "core/session/CommandLine.h"
#include "core/session/SessionTexts.h"
#include "core/session/StartUp.h"
#include "SessionTestSupport.h"

#include <filesystem>
#include <sys/stat.h>

namespace zepa::test {
namespace {

using Params = std::vector<std::string>;

class CommandLineTest : public SessionTest {
protected:
    // Parse forwards to ParseCommandLine on the fixture's session. Repeated calls update the same
    // Dirs() and Flags(), so a later check sees whatever the last call wrote.
    StartupResult Parse(const Params& params) { return ParseCommandLine(*session, params); }
};

TEST_F(CommandLineTest, MoreThanTwoParametersAreFatalEvenWithDemo)
{
    MakeProject(work, "Proj");
    // Each list would be acceptable if cut to two entries, for example "Proj" and "/DEMO", which
    // shows the count is judged before the meaning of any parameter.
    for (const Params& params : {Params{"Proj", "/DEMO", "/DEMO"}, Params{"/DEMO", "Proj", "Proj"},
                                 Params{"a", "b", "c", "d"}}) {
        // Clearing the records lets each case be held to exactly one message.
        ui.ClearRecords();
        EXPECT_EQ(Parse(params), StartupResult::Terminate);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
        EXPECT_EQ(ui.Messages()[0].text, texts::kBadCommandLine);
    }
    // The project name stays empty after every case, so no parameter was resolved before the count
    // was refused.
    EXPECT_TRUE(session->Dirs().projectName.empty());
}

TEST_F(CommandLineTest, DemoIsRecognisedInAnyCase)
{
    MakeProject(work, "Proj");
    for (const char* demo : {"/DEMO", "/demo", "/Demo"}) {
        // Resetting the flag makes each spelling prove on its own that it sets demoRequested.
        // Without the reset, the first spelling that passed would hide a failure in a later one.
        session->Flags().demoRequested = false;
        EXPECT_EQ(Parse({demo, "Proj"}), StartupResult::Continue) << demo;
        EXPECT_TRUE(session->Flags().demoRequested) << demo;
        EXPECT_EQ(session->Dirs().projectName, "Proj");
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CommandLineTest, ProjectExtensionMustBeEmptyOrZpp)
{
    MakeProject(work, "Proj");
    struct Case {
        const char* parameter;
        bool accepted;
    };
    // "Proj.ZPPX" is refused, so the extension must match exactly rather than start with ZPP.
    // "sub/" is refused because a path ending in a separator names no project file.
    const Case cases[] = {
        {"Proj", true}, {"Proj.ZPP", true}, {"Proj.zpp", true}, {"Proj.ZpP", true},
        {"Proj.txt", false}, {"Proj.ASM", false}, {"Proj.ZPPX", false}, {"sub/", false},
    };
    for (const Case& c : cases) {
        ui.ClearRecords();
        // With the name cleared, an accepted case shows that this call set "Proj" rather than a
        // previous one.
        session->Dirs().projectName.clear();
        const StartupResult result = Parse({c.parameter});
        if (c.accepted) {
            EXPECT_EQ(result, StartupResult::Continue) << c.parameter;
            EXPECT_EQ(session->Dirs().project, work) << c.parameter;
            EXPECT_EQ(session->Dirs().projectName, "Proj") << c.parameter;
            EXPECT_TRUE(ui.Messages().empty()) << c.parameter;
        } else {
            EXPECT_EQ(result, StartupResult::Terminate) << c.parameter;
            ASSERT_EQ(ui.Messages().size(), 1u) << c.parameter;
            EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
            // rfind with position 0 tests for a prefix, because the rest of the message holds the
            // full path, which differs from case to case.
            EXPECT_EQ(ui.Messages()[0].text.rfind("FATAL ERROR: Invalid project specification:\r", 0), 0u);
        }
    }
    // The debug file of a project (a double click on it on the desktop) opens that project; without
    // the project beside it, it is refused without offering to create one.
    for (const char* parameter : {"Proj.COD", "Proj.cod"}) {
        ui.ClearRecords();
        session->Dirs().projectName.clear();
        // A debug file in either case maps to the project of the same stem beside it, and the
        // status stays Normal, so nothing is offered for creation.
        EXPECT_EQ(Parse({parameter}), StartupResult::Continue) << parameter;
        EXPECT_EQ(session->Dirs().projectName, "Proj") << parameter;
        EXPECT_EQ(session->Flags().status, StartupStatus::Normal) << parameter;
        EXPECT_TRUE(ui.Messages().empty()) << parameter;
    }
    ui.ClearRecords();
    // "Other.COD" has no "Other" project beside it, so parsing terminates. The message shows the
    // parameter joined to the work directory with its extension exactly as typed.
    EXPECT_EQ(Parse({"Other.COD"}), StartupResult::Terminate);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, texts::InvalidProjectSpecification(work + "Other.COD"));

    ui.ClearRecords();
    Parse({"Proj.txt"});
    EXPECT_EQ(ui.Messages().at(0).text, texts::InvalidProjectSpecification(work + "Proj.txt"));
    // This pins the exact layout of the message: carriage-return line breaks, a blank line, then
    // "Cannot continue.".
    EXPECT_EQ(ui.Messages().at(0).text,
              "FATAL ERROR: Invalid project specification:\r" + work + "Proj.txt\r\rCannot continue.");
}

TEST_F(CommandLineTest, ProjectPathsAreTakenFromTheInitialWorkDirectory)
{
    // The fixture's work directory sits one level below root, so "../elsewhere/" from work is root
    // + "elsewhere/".
    MakeProject(work + "sub/", "Nested");
    MakeProject(root + "elsewhere/", "Far");
    // The directory part of a relative parameter is joined to the work directory and becomes
    // Dirs().project. The stem without its extension becomes the name.
    EXPECT_EQ(Parse({"sub/Nested.ZPP"}), StartupResult::Continue);
    EXPECT_EQ(session->Dirs().project, work + "sub/");
    EXPECT_EQ(session->Dirs().projectName, "Nested");

    // The stored directory equals root + "elsewhere/" exactly, so the ".." step is resolved rather
    // than kept in the path.
    EXPECT_EQ(Parse({"../elsewhere/Far"}), StartupResult::Continue);
    EXPECT_EQ(session->Dirs().project, root + "elsewhere/");

    // An absolute parameter is used as given, so the work directory has no influence here.
    EXPECT_EQ(Parse({root + "elsewhere/Far.ZPP"}), StartupResult::Continue);
    EXPECT_EQ(session->Dirs().project, root + "elsewhere/");
    EXPECT_EQ(session->Dirs().projectName, "Far");
}

TEST_F(CommandLineTest, MissingProjectAsksToCreateIt)
{
    // The queued Yes answers the creation question that the missing project raises.
    ui.QueueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(Parse({"NewOne.zpp"}), StartupResult::Continue);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(ui.Messages()[0].buttons, MsgButtons::YesNo);
    // The question shows the lower-case "NewOne.zpp" as "NewOne.ZPP". A missing file is always
    // named with the upper-case extension.
    EXPECT_EQ(ui.Messages()[0].text, "The project specified in command line does not exist!\r" + work +
                                         "NewOne.ZPP\r\rCreate the new project?");
    // Accepting the question does not create anything here. It leaves CreateRequested and the name
    // for the later start-up steps.
    EXPECT_EQ(session->Flags().status, StartupStatus::CreateRequested);
    EXPECT_EQ(session->Dirs().projectName, "NewOne");
}

// A directory, or a project file that is a directory or FIFO, is not offered for creation: it is refused
// at once, without asking.
TEST_F(CommandLineTest, DirectoryOrSpecialProjectFileIsAnInvalidProject)
{
    std::filesystem::create_directory(work + "Folder");
    std::filesystem::create_directory(work + "Dir.ZPP");
    // The named pipe is required for the FIFO cases, so the test stops if it cannot be made.
    ASSERT_EQ(::mkfifo((work + "Pipe.ZPP").c_str(), 0600), 0);
    // Each pair holds the parameter and the path the error shows. "Dir" and "Pipe" are shown
    // without an extension, although it is their .ZPP entries that are found and refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp", "/tmp"},
        {"Folder", work + "Folder"},
        {"Dir", work + "Dir"},
        {"Dir.zpp", work + "Dir.zpp"},
        {"Pipe", work + "Pipe"},
        {"Pipe.ZPP", work + "Pipe.ZPP"},
    };
    for (const auto& [parameter, shown] : cases) {
        ui.ClearRecords();
        EXPECT_EQ(Parse({parameter}), StartupResult::Terminate) << parameter;
        ASSERT_EQ(ui.Messages().size(), 1u) << parameter;
        EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error) << parameter;
        EXPECT_EQ(ui.Messages()[0].text, texts::InvalidProjectSpecification(shown)) << parameter;
        // No case may leave CreateRequested, because refusal happens before any creation question.
        EXPECT_NE(session->Flags().status, StartupStatus::CreateRequested) << parameter;
    }
}

TEST_F(CommandLineTest, RefusingToCreateTheMissingProjectIsFatal)
{
    ui.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(Parse({"NewOne"}), StartupResult::Terminate);
    // The first message is the creation question. The second is the fatal notice that follows the
    // No answer.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, "Sorry, cannot continue with no project specified.");
    // A refused creation leaves the status at Normal, so a caller cannot mistake it for a request.
    EXPECT_EQ(session->Flags().status, StartupStatus::Normal);
}

TEST_F(CommandLineTest, AgreeingToCreateStopsParsing)
{
    ui.QueueAnswer(MsgAnswer::Yes);
    // After Yes, the "/DEMO" that follows is never read. demoRequested stays false and only the
    // question was shown.
    EXPECT_EQ(Parse({"NewOne", "/DEMO"}), StartupResult::Continue);
    EXPECT_FALSE(session->Flags().demoRequested);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(CommandLineTest, WithTwoProjectsTheSecondIsUsedAndBothAreChecked)
{
    MakeProject(work, "First");
    MakeProject(work, "Second");
    // When both parameters name existing projects, the second one sets the name and nothing is
    // reported.
    EXPECT_EQ(Parse({"First", "Second.ZPP"}), StartupResult::Continue);
    EXPECT_EQ(session->Dirs().projectName, "Second");
    EXPECT_TRUE(ui.Messages().empty());

    // The first one is checked too: when it is missing the user is asked about it.
    ui.QueueAnswer(MsgAnswer::No);
    // The missing first project raises its own creation question, and the No answer ends parsing
    // with Terminate even though "Second" exists.
    EXPECT_EQ(Parse({"Gone", "Second"}), StartupResult::Terminate);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_NE(ui.Messages()[0].text.find(work + "Gone.ZPP"), std::string::npos);
}

TEST_F(CommandLineTest, WithoutProjectTheHistoryDecides)
{
    // History entries are full paths without an extension. Only entry 0 is used when no project
    // parameter is given.
    session->Options().ProjectHistory[0] = root + "projects/Recent";
    session->Options().ProjectHistory[1] = root + "projects/Older";
    // A lone "/DEMO" is not a project, so the most recent history entry is split into its
    // directory and its name.
    EXPECT_EQ(Parse({"/DEMO"}), StartupResult::Continue);
    EXPECT_EQ(session->Dirs().project, root + "projects/");
    EXPECT_EQ(session->Dirs().projectName, "Recent");
    EXPECT_EQ(session->Flags().status, StartupStatus::Normal);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CommandLineTest, EmptyHistoryMeansNoProject)
{
    // With no parameters and an empty history, parsing still continues, and it marks NoProject
    // instead of terminating.
    EXPECT_EQ(Parse({}), StartupResult::Continue);
    EXPECT_EQ(session->Flags().status, StartupStatus::NoProject);
    EXPECT_TRUE(session->Dirs().projectName.empty());
}

TEST_F(CommandLineTest, WithoutAnyProjectStartUpFallsBackToTheExample)
{
    // With nothing to open, the shipped example in the application directory is chosen and marked
    // to use the example layout.
    EXPECT_EQ(SelectStartProject(*session, {}), StartupResult::Continue);
    EXPECT_TRUE(session->Flags().useExampleLayout);
    EXPECT_EQ(session->Dirs().project, app + "Projects/Examples/");
    EXPECT_EQ(session->Dirs().projectName, "Example");
}

TEST_F(CommandLineTest, AProjectToBeCreatedAlsoStartsWithTheExample)
{
    ui.QueueAnswer(MsgAnswer::Yes);
    // Even after creation is accepted, the start project is replaced by the example, so the new
    // project starts from that layout.
    EXPECT_EQ(SelectStartProject(*session, {"Brand.ZPP"}), StartupResult::Continue);
    EXPECT_TRUE(session->Flags().useExampleLayout);
    EXPECT_EQ(session->Dirs().projectName, "Example");
}

TEST_F(CommandLineTest, AGivenProjectKeepsItsOwnLayout)
{
    MakeProject(work, "Proj");
    // An existing project named on the command line keeps its own layout, so the flag stays false.
    EXPECT_EQ(SelectStartProject(*session, {"Proj"}), StartupResult::Continue);
    EXPECT_FALSE(session->Flags().useExampleLayout);
    EXPECT_EQ(session->Dirs().projectName, "Proj");
}


// A project file whose extension was written in lower case is the project named, with or without the
// extension given; nothing is offered for creation.
TEST_F(CommandLineTest, ProjectFileWithLowerCaseExtensionIsFound)
{
    WriteFile(work + "Low.zpp", ProjectFileText());
    for (const char* parameter : {"Low.zpp", "Low", "Low.ZPP"}) {
        ui.ClearRecords();
        session->Dirs().projectName.clear();
        // Resetting the status makes each spelling show for itself that no creation was requested.
        session->Flags().status = StartupStatus::Normal;
        EXPECT_EQ(Parse({parameter}), StartupResult::Continue) << parameter;
        EXPECT_TRUE(ui.Messages().empty()) << parameter;
        EXPECT_EQ(session->Flags().status, StartupStatus::Normal) << parameter;
        EXPECT_EQ(session->Dirs().projectName, "Low") << parameter;
        // Even for "Low.ZPP", ProjectFile() returns the name as it is on disk, "Low.zpp", so later
        // reads and writes hit the existing file.
        EXPECT_EQ(session->ProjectFile(), work + "Low.zpp") << parameter;
    }
}

// A help request is answered with the parameter help, and no project named "--help" is looked for.
TEST_F(CommandLineTest, HelpRequestShowsTheHelpInsteadOfLookingForAProject)
{
    for (const char* parameter : {"--help", "-h"}) {
        ui.ClearRecords();
        // A help request ends start-up after one Information message, with no error and no
        // question.
        EXPECT_EQ(Parse({parameter}), StartupResult::Terminate) << parameter;
        ASSERT_EQ(ui.Messages().size(), 1u) << parameter;
        EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Information);
        EXPECT_EQ(ui.Messages()[0].text, texts::kCommandLineHelp);
        // The creation question's tail must be absent, so the help text was not mixed with a
        // lookup of a project called "--help".
        EXPECT_EQ(ui.Messages()[0].text.find(".ZPP\r\rCreate"), std::string::npos);
    }
    EXPECT_TRUE(session->Dirs().projectName.empty());
    // The terminal form of the help breaks lines with '\n' only. No carriage return is left in it.
    const std::string printed = CommandLineHelpForTerminal();
    EXPECT_EQ(printed.find('\r'), std::string::npos);
    EXPECT_NE(printed.find("/DEMO\n"), std::string::npos);
}

}  // namespace
}  // namespace zepa::test
