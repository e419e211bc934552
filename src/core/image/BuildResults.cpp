/*
 * Looks up each build-results page's tab caption, file extension and background in one table
 * indexed by the BuildResultsPage value, and maps typed keys to a page and caret row through a
 * second table. LoadBuildResults walks the pages in enum order, builds each path from the project
 * directory and name, and reads it with a size cap. A missing file gets the page's not-found
 * notice, and any other failed read gets the problem text from UserFileProblem. An error file that
 * was read but is empty shows the no-errors notice instead.
 */
#include "core/image/BuildResults.h"

#include "core/image/ImageTexts.h"
#include "core/image/ProjectFiles.h"
#include "core/platform/Paths.h"
#include "core/platform/UserFile.h"

#include <cctype>

namespace zepa {

namespace {

// A listing of the largest program is a few megabytes; the window holds the whole text in memory.
constexpr uint64_t kMaxBuildResultFileSize = 32u * 1024u * 1024u;

struct PageSpec {
    const char* caption;
    const char* extension;
    uint32_t background;  // 0xBBGGRR
};

const std::array<PageSpec, kBuildResultsPages> kPageSpecs = {{
    {ImageText::kListingPage, ".LST", 0xE0E0D0},
    {ImageText::kErrorsPage, ".ERR", 0xE0D0E0},
    {ImageText::kCrossrefPage, ".XRF", 0xD0E0E0},
    {ImageText::kLocalsPage, ".SYL", 0xF0D0C0},
}};

// Indexes kPageSpecs by the enum value, so the table's rows must stay in BuildResultsPage order,
// Listing (0) to LocalVariables (3).
const PageSpec& Spec(BuildResultsPage page) { return kPageSpecs[static_cast<std::size_t>(page)]; }

struct PageKey {
    char digit;
    char letter;
    BuildResultsPageKey target;
};

// The listing opens past its header, the error file at its first messages.
constexpr std::array<PageKey, kBuildResultsPages> kPageKeys = {{
    {'1', 'L', {BuildResultsPage::Listing, 10}},
    {'2', 'E', {BuildResultsPage::Errors, 5}},
    {'3', 'C', {BuildResultsPage::Crossreference, 1}},
    {'4', 'V', {BuildResultsPage::LocalVariables, 1}},
}};

}  // namespace

std::optional<BuildResultsPageKey> BuildResultsKeyPage(char key)
{
    // Goes through unsigned char so a negative char never reaches toupper; 'e' and 'E' both give
    // the Errors page with caret row 5, and digits pass through unchanged.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    for (const PageKey& entry : kPageKeys)
        if (upper == entry.digit || upper == entry.letter)
            return entry.target;
    return std::nullopt;
}

BuildResultsPage NeighbourBuildResultsPage(BuildResultsPage page, bool forward)
{
    // Going back adds kBuildResultsPages - 1 instead of subtracting 1, which keeps the sum
    // non-negative for the modulo: backward from Listing gives (0 + 3) % 4 = 3, LocalVariables,
    // and forward from LocalVariables gives (3 + 1) % 4 = 0.
    const int step = forward ? 1 : kBuildResultsPages - 1;
    return static_cast<BuildResultsPage>((static_cast<int>(page) + step) % kBuildResultsPages);
}

std::string BuildResultsPageCaption(BuildResultsPage page)
{
    return Spec(page).caption;
}

uint32_t BuildResultsPageBackground(BuildResultsPage page)
{
    return Spec(page).background;
}

std::array<BuildResultsPageText, kBuildResultsPages> LoadBuildResults(const std::string& projectDirectory,
                                                                      const std::string& projectName)
{
    using namespace ImageText;
    // Indexed like kPageSpecs; the local-symbol notice gets a second line after a CR LF.
    const std::array<std::string, kBuildResultsPages> notFound = {
        kListingNotFound, kErrorsNotFound, kCrossrefNotFound,
        std::string(kLocalsNotFound) + "\r\n" + kLocalsProbablyNone};

    std::array<BuildResultsPageText, kBuildResultsPages> pages;
    for (int i = 0; i < kBuildResultsPages; ++i) {
        BuildResultsPageText& page = pages[i];
        page.caption = kPageSpecs[i].caption;
        page.background = kPageSpecs[i].background;
        page.path = ProjectFilePath(projectDirectory, projectName, kPageSpecs[i].extension);
        UserFileText read = ReadUserFile(page.path, kMaxBuildResultFileSize);
        // Only a successful read counts as found; a file that exists but is too large or cannot be
        // read is not found and shows the reason as its text.
        page.found = read.status == UserFileStatus::Ok;
        if (page.found)
            page.text = std::move(read.data);
        else if (read.status == UserFileStatus::Missing)
            page.text = notFound[i];
        else
            page.text = UserFileProblem(read.status, page.path, kMaxBuildResultFileSize);
    }
    // Runs after the loop so that only an error file that was really read and is empty gets
    // kNoErrors; a missing error file keeps its not-found notice.
    BuildResultsPageText& errors = pages[static_cast<int>(BuildResultsPage::Errors)];
    if (errors.found && errors.text.empty())
        errors.text = kNoErrors;
    return pages;
}

}  // namespace zepa
