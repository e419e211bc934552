#pragma once
// The texts of the build results window's four pages: the listing, error, cross-reference and local
// symbol files of the project, or what to say when a file is missing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

enum class BuildResultsPage { Listing = 0, Errors = 1, Crossreference = 2, LocalVariables = 3 };
constexpr int kBuildResultsPages = 4;

struct BuildResultsPageText {
    std::string caption;      // page tab, with its "&" accelerator
    std::string path;         // the file the page shows
    bool found = false;       // the file exists and was read
    std::string text;         // the file's content, or the page's notice
    uint32_t background = 0;  // plain-text background, 0xBBGGRR
};

// Loads the four pages (order of BuildResultsPage) for directory + name + ".LST"/".ERR"/".XRF"/".SYL".
std::array<BuildResultsPageText, kBuildResultsPages> LoadBuildResults(const std::string& projectDirectory,
                                                                      const std::string& projectName);

// A page's tab caption (with its "&" accelerator) and plain-text background (0xBBGGRR).
std::string BuildResultsPageCaption(BuildResultsPage page);
uint32_t BuildResultsPageBackground(BuildResultsPage page);

// A page key of the window ("1" or "L", "2" or "E", "3" or "C", "4" or "V"): the page it selects and the
// row (1-based) the caret goes to; the caret keeps its column.
struct BuildResultsPageKey {
    BuildResultsPage page = BuildResultsPage::Listing;
    int caretRow = 1;
    bool operator==(const BuildResultsPageKey&) const = default;
};

// The page key a typed character stands for (either case); nothing for any other character.
std::optional<BuildResultsPageKey> BuildResultsKeyPage(char key);

// The page after (or before) `page`, going round from the last to the first.
BuildResultsPage NeighbourBuildResultsPage(BuildResultsPage page, bool forward);

}  // namespace zepa
