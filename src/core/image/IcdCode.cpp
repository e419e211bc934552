/*
 * Loads the in-circuit debugger's Intel HEX code into the program image. MergeIcdCode first looks
 * for user words in the processor's ICD area, then builds the path with IcdCodePath and calls
 * LoadIcdHex. LoadIcdHex reads the file with a size cap, walks its lines, and hands each data
 * record to LoadRecord, which parses fields with HexField and writes little-endian words. Each
 * outcome goes to the console, and the merge stores its problems in image.icdCodeProblem.
 */
#include "core/image/IcdCode.h"

#include "core/image/ImageTexts.h"
#include "core/base/NumberFormat.h"
#include "core/platform/UserFile.h"

#include <sstream>
#include <optional>
#include <string_view>

namespace zepa {

namespace {

// A full 64 KB image takes well under 200 KB of records; this leaves room for comments and long lines.
constexpr uint64_t kMaxHexFileSize = 8u * 1024u * 1024u;

// Compared as text at the start of a line; reaching it stops the read, so any lines after it are
// ignored.
constexpr std::string_view kEndRecord = ":00000001FF";
// Only type 00 records are loaded; records of every other type are skipped.
constexpr std::string_view kDataRecordType = "00";

// Columns of a record line, 0-based.
constexpr std::size_t kCountColumn = 1;
// The address field is 4 digits at columns 3 to 6, after ':' at 0 and the count at 1 to 2.
constexpr std::size_t kAddressColumn = 3;
// The 2-digit type sits at columns 7 to 8.
constexpr std::size_t kTypeColumn = 7;
// The data starts at column 9, 4 characters per word.
constexpr std::size_t kDataColumn = 9;

// Accepts both cases; -1 marks any other character.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The number written by `digits` hex characters at `column`; std::nullopt when the line is too short or
// a character is no hex digit.
std::optional<unsigned> HexField(std::string_view line, std::size_t column, std::size_t digits)
{
    // A field reaching past the line's end fails here, before any digit is read.
    if (column + digits > line.size())
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = HexValue(line[column + i]);
        if (v < 0)
            return std::nullopt;
        // Example: "1A2B" builds 1, 0x1A, 0x1A2, then 0x1A2B.
        value = value * 16 + static_cast<unsigned>(v);
    }
    return value;
}

// One data record into the image; HexLoadError::None when it was taken (or had nothing to take).
HexLoadError LoadRecord(std::string_view line, uint16_t blankWord, ProgramImage& image, ConsoleLog& console)
{
    const auto count = HexField(line, kCountColumn, 2);
    if (!count)
        return HexLoadError::BadDigit;
    // Odd counts are refused before the address is even parsed; a zero count is accepted and
    // stores nothing.
    if (*count % 2 != 0)
        return HexLoadError::OddByteCount;
    if (*count == 0)
        return HexLoadError::None;
    const auto byteAddress = HexField(line, kAddressColumn, 4);
    if (!byteAddress)
        return HexLoadError::BadDigit;
    // Byte address 0x4000 becomes word address 0x2000.
    const unsigned wordAddress = *byteAddress / 2;
    console.Add(HexWord(wordAddress));

    // Only the record's first word is compared with the blank value; an address past program
    // memory is not checked.
    if (wordAddress < kProgramWords && image.words[wordAddress] != blankWord) {
        console.Add(ImageText::kNotEmptyAt + HexWord(wordAddress));
        return HexLoadError::NotEmpty;
    }
    for (unsigned i = 0; i < *count / 2; ++i) {
        // Low byte first: the data characters "FF3F" store 0x3FFF.
        const auto low = HexField(line, kDataColumn + 4 * i, 2);
        const auto high = HexField(line, kDataColumn + 4 * i + 2, 2);
        if (!low || !high)
            return HexLoadError::BadDigit;
        // Words past the end of program memory have nowhere to go; they are dropped.
        if (wordAddress + i < kProgramWords)
            image.words[wordAddress + i] = static_cast<uint16_t>(*high << 8 | *low);
    }
    return HexLoadError::None;
}

}  // namespace

HexLoadResult LoadIcdHex(const std::string& path, uint16_t blankWord, ProgramImage& image, ConsoleLog& console,
                         Ui& ui)
{
    console.Add(ImageText::kIcdLoading);
    console.Add(ImageText::kArrow + path);

    HexLoadResult result;
    const UserFileText read = ReadUserFile(path, kMaxHexFileSize);
    // A missing file returns with loaded false and error None.
    if (read.status == UserFileStatus::Missing) {
        console.Add(ImageText::kIcdFileNotFoundLine);
        ui.Message(MsgKind::Error, ImageText::kFileNotFoundBox + path);
        return result;
    }
    if (read.status != UserFileStatus::Ok) {
        const std::string problem = UserFileProblem(read.status, path, kMaxHexFileSize);
        console.Add(ImageText::kArrow + problem);
        ui.Message(MsgKind::Error, problem);
        return result;
    }
    std::istringstream file(read.data);

    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        // Strips the '\r' left by CRLF line endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] != ':')
            continue;
        if (std::string_view(line).substr(0, kEndRecord.size()) == kEndRecord)
            break;
        // Lines too short to hold a type field are skipped like non-data records.
        if (line.size() < kTypeColumn + kDataRecordType.size() ||
            std::string_view(line).substr(kTypeColumn, kDataRecordType.size()) != kDataRecordType)
            continue;
        // lineNumber counts every line, including skipped ones, so the reported line matches the
        // file.
        const HexLoadError error = LoadRecord(line, blankWord, image, console);
        if (error != HexLoadError::None) {
            result.error = error;
            result.line = lineNumber;
            break;
        }
    }

    if (result.error != HexLoadError::None) {
        console.Add(ImageText::kHexFailedAtLine + std::to_string(result.line));
        return result;
    }
    console.Add(ImageText::kHexLoaded);
    result.loaded = true;
    return result;
}

std::string IcdCodePath(const std::string& applicationDirectory, int processorIndex)
{
    const auto& list = ProcessorList();
    // An index outside the table gives an empty name, so the path becomes "Hardware/ICD.HEX".
    const std::string name =
        processorIndex >= 0 && processorIndex < static_cast<int>(list.size()) ? list[processorIndex].name : "";
    return applicationDirectory + "Hardware/ICD" + name + ".HEX";
}

HexLoadResult MergeIcdCode(const ProcessorDescriptor& processor, const std::string& applicationDirectory,
                           ProgramImage& image, ConsoleLog& console, Ui& ui)
{
    const uint16_t blank = BlankWord(processor);
    bool warned = false;
    // A negative icdAreaStart means there is no area to inspect.
    if (processor.icdAreaStart >= 0) {
        // Runs up to programTop, but never beyond the image's kProgramWords.
        for (int address = processor.icdAreaStart; address <= processor.programTop && address < kProgramWords;
             ++address) {
            if (image.words[address] == blank)
                continue;
            // One console line is written for each non-blank word found in the area.
            console.Add(ImageText::kUserCodeReplaced);
            // One box says it all; a box per overwritten word would have the user click through hundreds.
            if (!warned)
                ui.Message(MsgKind::Warning, ImageText::kUserCodeReplaced);
            warned = true;
        }
    }

    const std::string path = IcdCodePath(applicationDirectory, processor.index);
    const HexLoadResult result = LoadIcdHex(path, blank, image, console, ui);
    // Kept for the in-circuit debugger, which refuses to program a chip that could not halt.
    std::string problem = warned ? ImageText::kUserCodeReplaced : "";
    if (!result.loaded) {
        const std::string text = ImageText::kCannotLoadIcd + path;
        console.Add(text);
        ui.Message(MsgKind::Warning, text);
        // When both problems occur, they are joined with a blank line between them.
        problem += (problem.empty() ? "" : "\r\n\r\n") + text;
    }
    image.icdCodeProblem = problem;
    return result;
}

}  // namespace zepa
