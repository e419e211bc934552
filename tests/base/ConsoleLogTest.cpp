/*
 * Checks ConsoleLog: it keeps at most 63 lines, it splits added text at line breaks, and its
 * revision counter moves on every change.
 */
#include "core/base/ConsoleLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepa {
namespace {

std::vector<std::string> Lines(const ConsoleLog& log) { return {log.Lines().begin(), log.Lines().end()}; }

TEST(ConsoleLog, KeepsTheLast63Lines)
{
    ConsoleLog log;
    for (int i = 0; i < 100; ++i)
        log.Add("line " + std::to_string(i));
    ASSERT_EQ(log.Lines().size(), 63u);
    EXPECT_EQ(log.Lines().front(), "line 37");
    EXPECT_EQ(log.Lines().back(), "line 99");
}

// "\r\n" counts as one break, while "\r\r" and "\n\r" count as two with an empty line between. A
// break at the end adds no empty line, and an empty text still gives one empty line.
TEST(ConsoleLog, LineBreaksAddOneLinePerPart)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"", {""}},
        {"File not found:\r\n/tmp/x.HEX", {"File not found:", "/tmp/x.HEX"}},
        {"ERROR: Unsupported processor type!\r\rPIC16F84A will be used",
         {"ERROR: Unsupported processor type!", "", "PIC16F84A will be used"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"ends with a break\r\n", {"ends with a break"}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        ConsoleLog log;
        log.Add(c.text);
        EXPECT_EQ(Lines(log), c.lines);
    }
}

// The log holds 1 + 70 + 1 = 72 lines, and trimming to 63 drops 9: "first" and p0 to p7. That
// leaves p8 in front.
TEST(ConsoleLog, MultiLineTextAlsoTrimsTo63)
{
    ConsoleLog log;
    log.Add("first");
    std::string big;
    for (int i = 0; i < 70; ++i)
        big += "p" + std::to_string(i) + "\r\n";
    big += "last";
    log.Add(big);
    ASSERT_EQ(log.Lines().size(), 63u);
    EXPECT_EQ(log.Lines().front(), "p8");
    EXPECT_EQ(log.Lines().back(), "last");
}

// Both Add and Clear must raise the revision, even when Clear leaves nothing.
TEST(ConsoleLog, ClearAndRevision)
{
    ConsoleLog log;
    const auto r0 = log.Revision();
    log.Add("x");
    EXPECT_GT(log.Revision(), r0);
    const auto r1 = log.Revision();
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_GT(log.Revision(), r1);
}

}  // namespace
}  // namespace zepa
