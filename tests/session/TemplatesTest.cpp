// Every processor of the table has a new-project template that gpasm assembles without a word of
// complaint: no error, no warning, no message.

#include "core/device/DeviceParams.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zepa::test {
namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun RunCaptured(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

TEST(Templates, EveryProcessorOfTheTableHasOneThatAssemblesCleanly)
{
    TempDir work;
    const auto& table = ProcessorList();
    int checked = 0;
    for (int i = 1; i < kProcessorSlots && !table[i].name.empty(); ++i) {
        const std::string name = table[i].name;
        const std::string source = std::string(ZEPA_APP_DIR) + "Template/T" + name + ".ASM";
        ASSERT_TRUE(std::filesystem::is_regular_file(source)) << "no template for PIC" << name;
        const std::string hex = work.Path() + "t" + name + ".hex";  // gpasm names its outputs in lower case
        const ToolRun run = RunCaptured("gpasm -o '" + hex + "' '" + source + "'");
        EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
        EXPECT_EQ(run.output, "") << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(hex) && std::filesystem::file_size(hex) > 0) << name;
        ++checked;
    }
    EXPECT_EQ(checked, kProcessorRows - 1);
}

}  // namespace
}  // namespace zepa::test
