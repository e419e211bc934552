// The command lines a build runs: the processor switch and extra-options rules, the argument lists
// that are started without a shell, and the language tool's line.

#include "core/debug/BuildCommand.h"

#include <gtest/gtest.h>

namespace zepa {
namespace {

TEST(AssemblerSwitchesTest, ProcessorAndExtraOptionRules)
{
    struct Case {
        const char* options;
        const char* processor;
        const char* switches;
    };
    const Case cases[] = {
        // The default: "/P" cut out (two blanks remain), the processor appended.
        {" /X+ /C- /P /Q", "16F628A", " /X+ /C-  /Q /P16F628A"},
        {" /X+ /C- /P /Q", "16F84A", " /X+ /C-  /Q /P16F84A"},
        // No "/P": no processor switch.
        {" /X+ /C- /Q", "16F84A", " /X+ /C- /Q"},
        {"", "16F84A", ""},
        // The marker disappears wherever it stands; the extra text stays as typed.
        {" /X- /C+ /P /Q $$EXTRA$$/DDEBUG /dX=1", "12F675", " /X- /C+  /Q /DDEBUG /dX=1 /P12F675"},
        {" /X+ /C- /Q $$EXTRA$$", "16F84A", " /X+ /C- /Q "},
        {"$$EXTRA$$ /RDEC", "16F84A", " /RDEC"},
        // Only the first marker is taken out.
        {" /Q $$EXTRA$$a$$EXTRA$$", "16F84A", " /Q a$$EXTRA$$"},
        // A "/P" typed among the extra options is the user's own, not the project's.
        {" /X+ /C- /Q $$EXTRA$$/P16C84", "16F84A", " /X+ /C- /Q /P16C84"},
        // A hand-written processor switch is replaced as a whole.
        {" /X+ /P16F877 /Q", "16F84A", " /X+  /Q /P16F84A"},
        {" /x+ /p /q", "16F84A", " /x+  /q /P16F84A"},
        // The processor is not known: the source chooses.
        {" /X+ /C- /P /Q", "", " /X+ /C-  /Q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssemblerSwitches(c.options, c.processor), c.switches) << '"' << c.options << '"';
}

TEST(AssemblerCommandTest, DefaultSwitchesForPic16F628AProject)
{
    const std::string switches = AssemblerSwitches(" /X+ /C- /P /Q", "16F628A");
    const BuildCommand command = AssemblerCommand("/opt/zepa/", "/home/u/My Project/", "Blink.ASM", switches);
    EXPECT_EQ(command.commandLine, "/opt/zepa/Asm/MPASMWIN Blink.ASM  /X+ /C-  /Q /P16F628A");
    EXPECT_EQ(command.process.program, "/opt/zepa/Asm/MPASMWIN");
    EXPECT_EQ(command.process.arguments, (std::vector<std::string>{"Blink.ASM", "/X+", "/C-", "/Q", "/P16F628A"}));
    EXPECT_EQ(command.process.workingDirectory, "/home/u/My Project/");
}

TEST(AssemblerCommandTest, SourceNameWithBlanksStaysOneArgument)
{
    const BuildCommand command = AssemblerCommand("/a/", "/p/", "Two Words.ASM", " /Q $$EXTRA$$");
    EXPECT_EQ(command.process.arguments, (std::vector<std::string>{"Two Words.ASM", "/Q", "$$EXTRA$$"}));
}

TEST(LanguageToolCommandTest, QuotedExecutableAndArgumentsAsWritten)
{
    const BuildCommand command =
        LanguageToolCommand("/opt/ht pic/bin/picl", "-16F84A \"My File.C\" -O\"out dir/x\"  -Q", "/p/");
    EXPECT_EQ(command.commandLine, "\"/opt/ht pic/bin/picl\" -16F84A \"My File.C\" -O\"out dir/x\"  -Q");
    EXPECT_EQ(command.process.program, "/opt/ht pic/bin/picl");
    EXPECT_EQ(command.process.arguments, (std::vector<std::string>{"-16F84A", "My File.C", "-Oout dir/x", "-Q"}));
    EXPECT_EQ(command.process.workingDirectory, "/p/");
}

TEST(SplitCommandLineTest, BlanksQuotesAndEmptyArguments)
{
    EXPECT_TRUE(SplitCommandLine("").empty());
    EXPECT_TRUE(SplitCommandLine(" \t ").empty());
    EXPECT_EQ(SplitCommandLine("a  b\tc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(SplitCommandLine("\"\" x"), (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(SplitCommandLine("\"unclosed quote"), (std::vector<std::string>{"unclosed quote"}));
}

}  // namespace
}  // namespace zepa
