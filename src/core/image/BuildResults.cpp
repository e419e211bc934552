#include "core/image/BuildResults.h"

#include "core/image/ImageTexts.h"
#include "core/image/ProjectFiles.h"
#include "core/platform/Paths.h"

#include <fstream>
#include <iterator>

namespace zepa {

namespace {

struct PageSpec {
    const char* caption;
    const char* extension;
    std::string notFound;
    uint32_t background;
};

}  // namespace

std::array<BuildResultsPageText, kBuildResultsPages> LoadBuildResults(const std::string& projectDirectory,
                                                                      const std::string& projectName)
{
    using namespace ImageText;
    const std::array<PageSpec, kBuildResultsPages> specs = {{
        {kListingPage, ".LST", kListingNotFound, 0xE0E0D0},
        {kErrorsPage, ".ERR", kErrorsNotFound, 0xE0D0E0},
        {kCrossrefPage, ".XRF", kCrossrefNotFound, 0xD0E0E0},
        {kLocalsPage, ".SYL", std::string(kLocalsNotFound) + "\r\n" + kLocalsProbablyNone, 0xF0D0C0},
    }};

    std::array<BuildResultsPageText, kBuildResultsPages> pages;
    for (int i = 0; i < kBuildResultsPages; ++i) {
        BuildResultsPageText& page = pages[i];
        page.caption = specs[i].caption;
        page.background = specs[i].background;
        page.path = ProjectFilePath(projectDirectory, projectName, specs[i].extension);
        std::ifstream file(page.path, std::ios::binary);
        page.found = FileExists(page.path) && file.good();
        if (page.found)
            page.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        else
            page.text = specs[i].notFound;
    }
    BuildResultsPageText& errors = pages[static_cast<int>(BuildResultsPage::Errors)];
    if (errors.found && errors.text.empty())
        errors.text = kNoErrors;
    return pages;
}

}  // namespace zepa
