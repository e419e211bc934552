// The example project and the new-project template shipped in the application directory.

#include "core/session/LoadProject.h"
#include "core/session/StartUp.h"
#include "SessionTestSupport.h"

#include <cstdlib>

namespace zepa::test {
namespace {

using ExampleProjectTest = SessionTest;

// Assembles a copy of the source with gpasm in the test's own directory; the gpasm exit code.
int Assemble(const std::string& source, const std::string& directory, const std::string& name)
{
    std::filesystem::copy_file(source, directory + name, std::filesystem::copy_options::overwrite_existing);
    const std::string command = "cd '" + directory + "' && gpasm -q '" + name + "' > gpasm.log 2>&1";
    return std::system(command.c_str());
}

TEST_F(ExampleProjectTest, ShippedExampleLoadsAsAFallback)
{
    Session shipped(ui, clock, ZEPA_APP_DIR, work, kScreenWidth);
    ASSERT_EQ(SelectStartProject(shipped, {}), StartupResult::Continue);
    ASSERT_EQ(shipped.Dirs().project, std::string(ZEPA_APP_DIR) + "Projects/Examples/");
    ASSERT_EQ(LoadProject(shipped, shell), LoadOutcome::Loaded);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(shipped.Processor().index, FindProcessor("PIC16F84A"));
    EXPECT_EQ(shipped.Project().Equipment, EquipmentKind::VxBeta);
    EXPECT_EQ(shipped.Project().Watches[0][0].Name, "counter");
    EXPECT_FALSE(shipped.Project().Watches[0][2].IsEmpty());
    EXPECT_EQ(shipped.Project().BuildOptMpAsm, " /X+ /C- /P /Q");
    EXPECT_EQ(shell.caption, "ZEPA: " + std::string(ZEPA_APP_DIR) + "Projects/Examples/Example");
}

TEST_F(ExampleProjectTest, ExampleAndTemplateAssemble)
{
    const std::string sources[][2] = {
        {std::string(ZEPA_APP_DIR) + "Projects/Examples/Example.ASM", "Example.ASM"},
        {std::string(ZEPA_APP_DIR) + "Template/T16F84A.ASM", "T16F84A.ASM"},
    };
    for (const auto& [path, name] : sources) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(Assemble(path, work, name), 0) << name << ":\n" << ReadFile(work + "gpasm.log");
    }
    // The example uses the data EEPROM: its pattern lands in the HEX file at 0x2100 (byte address 0x4200).
    EXPECT_NE(ReadFile(work + "Example.hex").find(":10420000"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(work + "Example.cod"));
}

}  // namespace
}  // namespace zepa::test
