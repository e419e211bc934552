// Source files named in the debug file: names, file times, warnings and text.
#include "core/image/CodReader.h"

#include "core/image/ImageTexts.h"
#include "core/platform/FileTime.h"
#include "core/platform/Paths.h"
#include "core/platform/UserFile.h"

#include <vector>

namespace zepa {

namespace {

constexpr std::size_t kTabWidth = 8;
constexpr int32_t kTimeTolerance = 3;  // packed units: a few seconds of clock skew are no news

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Where a source file is opened: names without a directory lie in the project directory.
std::string OpenPath(const std::string& projectDirectory, const std::string& name)
{
    return IsAbsolute(name) ? name : projectDirectory + name;
}

// Far more than the views can show (kMaxSourceLines of kSourceLineWidth), yet small enough to hold.
constexpr uint64_t kMaxSourceFileSize = 16u * 1024u * 1024u;

// A source line as the views show it: tabs expanded to the next multiple of 8 columns, cut after 80.
std::string ExpandLine(std::string_view raw)
{
    std::string line;
    line.reserve(kSourceLineWidth);
    for (char c : raw) {
        if (line.size() >= kSourceLineWidth)
            break;
        if (c == '\t')
            line.append(kTabWidth - line.size() % kTabWidth, ' ');
        else
            line += c;
    }
    if (line.size() > kSourceLineWidth)
        line.resize(kSourceLineWidth);
    return line;
}

}  // namespace

CodResult CodReader::ReadSourceNames()
{
    DebugInfo& info = target_.info;
    // Assemblers write a block of 8 names per 8 source files; only a reversed table is broken.
    if (names_.first > names_.last)
        return CodResult::NameTableNotOneBlock;
    info.sourceFiles.fill(SourceFile{});
    info.codFileTime = DosFileTime(path_);
    // A table naming the directory block is no table: the program comes without sources.
    if (names_.first == 0)
        return CodResult::Read;

    // The views have room for the first 8 files; the rest are named on the console so that the user
    // knows why their lines do not show. Their line records are skipped with the file numbers.
    std::vector<std::string> leftOut;
    for (uint32_t block = names_.first + 1u; block <= names_.last; ++block) {
        if (!blocks_.Read(block))
            return CodResult::BlockUnreadable;
        for (int i = 0; i < kSourceFiles; ++i) {
            std::string stored = blocks_.PascalString(i * Cod::kNameEntry, Cod::kNameEntry);
            if (!stored.empty())
                leftOut.push_back(std::move(stored));
        }
    }
    if (!leftOut.empty()) {
        target_.console.Add(ImageText::kSourcesLeftOut);
        for (const std::string& name : leftOut)
            target_.console.Add(ImageText::kArrow + name);
    }
    if (!blocks_.Read(names_.first))
        return CodResult::BlockUnreadable;

    for (int i = 0; i < kSourceFiles; ++i) {
        const std::string stored = blocks_.PascalString(i * Cod::kNameEntry, Cod::kNameEntry);
        if (stored.empty())
            continue;
        SourceFile& file = info.sourceFiles[i];
        const PathParts parts = SplitPath(stored);
        file.name = parts.directory == context_.projectDirectory ? parts.name + parts.extension : stored;
        file.fileTime = DosFileTime(OpenPath(context_.projectDirectory, file.name));
        if (i == 0)
            file.displayPath = context_.projectDirectory + context_.projectName + parts.extension;
        else
            file.displayPath = OpenPath(context_.projectDirectory, stored);
        if (file.displayPath.size() > kDisplayPathMax)
            file.displayPath.resize(kDisplayPathMax);
    }
    return CodResult::Read;
}

void CodReader::WarnAboutSources()
{
    const DebugInfo& info = target_.info;
    for (const SourceFile& file : info.sourceFiles) {
        if (file.IsEmpty())
            continue;
        if (file.fileTime == kNoFileTime) {
            Warn(ImageText::kSourceMissing + file.displayPath);
            continue;
        }
        // Packed times order like the moments they stand for when compared without sign.
        const int64_t source = static_cast<uint32_t>(file.fileTime);
        const int64_t cod = static_cast<uint32_t>(info.codFileTime);
        if (context_.checkCodTime && info.codFileTime != kNoFileTime && source - cod > kTimeTolerance) {
            Warn(std::string(ImageText::kSourceNewer) + "\r\n" + ImageText::kPathArrow + file.displayPath + "\r\n" +
                 ImageText::kRebuildAdvice);
        }
    }
}

void CodReader::ReadSourceTexts()
{
    DebugInfo& info = target_.info;
    info.sourceLines.clear();
    int total = 0;
    for (int i = 0; i < kSourceFiles; ++i) {
        info.lineStart[i] = total;
        const SourceFile& file = info.sourceFiles[i];
        if (file.IsEmpty())
            continue;
        const std::string path = OpenPath(context_.projectDirectory, file.name);
        const UserFileText read = ReadUserFile(path, kMaxSourceFileSize);
        // A missing file has been reported with the file times; anything else in its place is named here.
        if (read.status != UserFileStatus::Ok && read.status != UserFileStatus::Missing)
            Warn(ImageText::kSourceNotRead + UserFileProblem(read.status, path, kMaxSourceFileSize));
        const std::string& text = read.data;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            const std::size_t next = end == std::string::npos ? text.size() : end + 1;
            if (end == std::string::npos)
                end = text.size();
            if (end > start && text[end - 1] == '\r')
                --end;
            if (total < kMaxSourceLines)
                info.sourceLines.push_back(ExpandLine(std::string_view(text).substr(start, end - start)));
            ++total;
            start = next;
        }
    }
    info.lineStart[kSourceFiles] = total;
}

}  // namespace zepa
