// The shipped help: a page for every topic the program opens, and no link in the pages that leads
// nowhere.

#include "core/disassembler/HexImportTexts.h"
#include "core/session/HelpFiles.h"
#include "core/session/ProjectTexts.h"
#include "core/settings/BuildOptionTexts.h"
#include "core/settings/EquipmentOptionTexts.h"
#include "core/settings/OptionsDialogTexts.h"
#include "core/views/WatchTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zepa {
namespace {

namespace fs = std::filesystem;

// Pages are found by appending a bare file name to this string, which points at the help folder in
// the source tree's share directory.
const std::string kShippedHelp = std::string(ZEPA_SOURCE_DIR) + "share/" + kHelpFolder;

// The whole file is read in binary mode, so bytes are compared unchanged. A file that cannot be
// opened reads as an empty string.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsTopic(const std::string& topic)
{
    // Compares the contents of the strings, not pointers, so a topic built at run time still
    // matches its table entry.
    return std::any_of(kHelpTopics.begin(), kHelpTopics.end(), [&](const char* t) { return topic == t; });
}

std::vector<fs::path> ShippedPages()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kShippedHelp))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    // directory_iterator gives no fixed order. Sorting makes the failures of each run appear in
    // the same order.
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The targets of every href and src in a page.
std::vector<std::string> Links(const std::string& html)
{
    // Attribute names match in any case, but only double-quoted values are collected. Group 1 is
    // the value between the quotes. The regex is static, so it is compiled only once.
    static const std::regex link(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
        links.push_back((*it)[1].str());
    return links;
}

bool HasAnchor(const std::string& html, const std::string& anchor)
{
    // This is a plain text search for id="…" or name="…" written with double quotes. It does not
    // check that the text lies inside a tag.
    return html.find("id=\"" + anchor + "\"") != std::string::npos ||
           html.find("name=\"" + anchor + "\"") != std::string::npos;
}

TEST(HelpPages, EveryTopicOfTheTableHasAShippedPage)
{
    std::set<std::string> seen;
    for (const char* topic : kHelpTopics) {
        // insert returns false on the second copy of a topic, which catches duplicates in the
        // table.
        EXPECT_TRUE(seen.insert(topic).second) << "listed twice: " << topic;
        // Generated topics have no page in the source tree, so looking for one would always fail.
        if (IsGeneratedHelpTopic(topic))
            continue;
        const fs::path page = HelpTopicPath(std::string(ZEPA_SOURCE_DIR) + "share/", topic);
        EXPECT_TRUE(fs::is_regular_file(page)) << "no page for topic " << topic << ": " << page;
    }
    // The keyboard page is written at build time and must not be shadowed by a stale shipped copy.
    EXPECT_FALSE(fs::exists(HelpTopicPath(std::string(ZEPA_SOURCE_DIR) + "share/", kHelpKeyboardTopic)));
}

TEST(HelpPages, TheTopicsTheWindowsAndDialogsOpenAreInTheTable)
{
    const std::vector<const char*> opened = {
        kHelpIndexTopic,
        kHelpKeyboardTopic,
        kHelpAboutTopic,
        prjtexts::kNewProjectHelp,
        prjtexts::kEditProjectHelp,
        WatchText::kWindowHelp,
        WatchText::kSetupHelp,
        WatchText::kEditHelp,
        HexImportTexts::kHelpTopic,
        equipment_texts::kHelpTopic,
        options_texts::kGlobalHelpTopic,
        options_texts::kDisplayHelpTopic,
        build_option_texts::kEnvironmentHelp,
        build_option_texts::kBuildOptionsHelp,
    };
    // Each topic that a window or dialog opens must appear in kHelpTopics, or its page would go
    // unchecked by the tests above.
    for (const char* topic : opened)
        EXPECT_TRUE(IsTopic(topic)) << topic;
}

TEST(HelpPages, EveryLinkOfEveryPageLeadsToAPageOrAnchorThatExists)
{
    const std::vector<fs::path> pages = ShippedPages();
    // One topic may lack a shipped page, such as the generated keyboard page.
    ASSERT_GE(pages.size(), kHelpTopics.size() - 1);
    for (const fs::path& page : pages) {
        const std::string html = Read(page);
        for (const std::string& link : Links(html)) {
            SCOPED_TRACE(page.filename().string() + " -> " + link);
            // External links cannot be checked against files, so they are skipped.
            if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("mailto:", 0) == 0)
                continue;
            const size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            // For "Page.htm#menus" the file is "Page.htm" and the anchor is "menus". For "#top"
            // the file is empty and the anchor is "top". substr up to npos keeps the whole link.
            const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
            EXPECT_EQ(file.find('/'), std::string::npos) << "the help pages link within their folder";
            // A link with only an anchor is looked up in the page that holds it.
            std::string target = html;
            if (!file.empty()) {
                const fs::path stem = fs::path(file).stem();
                // A generated page cannot be read here, so links to it may carry only no anchor,
                // "menus" or "window".
                if (IsGeneratedHelpTopic(stem.string()) && fs::path(file).extension() == ".htm") {
                    EXPECT_TRUE(anchor.empty() || anchor == "menus" || anchor == "window");
                    continue;
                }
                // ASSERT stops at the first missing page, because reading it would only give empty
                // text and a string of false anchor failures.
                ASSERT_TRUE(fs::is_regular_file(kShippedHelp + file)) << "no such page";
                target = Read(kShippedHelp + file);
            }
            if (!anchor.empty()) {
                EXPECT_TRUE(HasAnchor(target, anchor)) << "no such anchor";
            }
        }
    }
}

TEST(HelpPages, EveryPageHasATitleAndIsReachableFromTheIndex)
{
    const std::string index = Read(HelpFilePath(std::string(ZEPA_SOURCE_DIR) + "share/"));
    for (const fs::path& page : ShippedPages()) {
        const std::string html = Read(page);
        SCOPED_TRACE(page.filename().string());
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
        // [^<]+ requires at least one character, so an empty title fails.
        const std::regex title("<title>([^<]+)</title>");
        EXPECT_TRUE(std::regex_search(html, title));
        // The index is not required to link to itself.
        if (page.stem() != kHelpIndexTopic) {
            EXPECT_NE(index.find("href=\"" + page.filename().string() + "\""), std::string::npos)
                << "the index does not lead to this page";
        }
    }
    // The keyboard page is generated and so absent from ShippedPages. Its link from the index is
    // checked on its own.
    EXPECT_NE(index.find("href=\"Zepa_Keyboard.htm\""), std::string::npos);
}

TEST(HelpPages, TheAboutPageAsksForVersionBuildDateAndLicence)
{
    const std::string about = Read(HelpTopicPath(std::string(ZEPA_SOURCE_DIR) + "share/", kHelpAboutTopic));
    // The three fields must appear literally, @ signs included, in the page source.
    for (const char* field : {"@ZEPA_VERSION@", "@ZEPA_BUILD_DATE@", "@ZEPA_LICENCE@"})
        EXPECT_NE(about.find(field), std::string::npos) << field;
}

}  // namespace
}  // namespace zepa
