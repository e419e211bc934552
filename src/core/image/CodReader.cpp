/*
 * Reads a COD debug file into the target. The directory block supplies the code index, each
 * table's block range and the processor. Then come the program words and EEPROM, symbols, break
 * and trace flags, local variables, the memory map, source names and texts, and line records, each
 * step using what earlier ones stored. Run stops at the first step that does not return Read and
 * passes that result on. Every step reads through the one CodBlockReader and the ranges and
 * codeIndex_ that ReadDirectory fills.
 */
#include "core/image/CodReader.h"

#include "core/image/ImageTexts.h"
#include "core/image/ProjectFiles.h"

#include <algorithm>
#include <cctype>

namespace zepa {

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string CodFilePath(const std::string& projectDirectory, const std::string& projectName)
{
    return ProjectFilePath(projectDirectory, projectName, ".COD");
}

CodResult ReadDebugInfo(const DebugReadContext& context, DebugReadTarget& target)
{
    return CodReader(context, target).Run();
}

CodReader::CodReader(const DebugReadContext& context, DebugReadTarget& target)
    : context_(context),
      target_(target),
      path_(CodFilePath(context.projectDirectory, context.projectName)),
      blocks_(path_)
{
}

void CodReader::Warn(const std::string& text)
{
    target_.console.Add(text);
    target_.ui.Message(MsgKind::Warning, text);
}

CodResult CodReader::Run()
{
    ConsoleLog& console = target_.console;
    console.Add("");
    console.Add(ImageText::kReadingFrom);
    console.Add(ImageText::kArrow + path_);
    // A missing file returns FileMissing with no console line; any other open failure is written
    // under the path.
    if (!blocks_.IsOpen()) {
        if (blocks_.OpenStatus() == UserFileStatus::Missing)
            return CodResult::FileMissing;
        // There is something under that name, so it must not be taken for a missing file (which would
        // have it assembled over); it is reported and not read.
        console.Add(ImageText::kArrow + UserFileProblem(blocks_.OpenStatus(), path_, CodBlockReader::kMaxFileSize));
        return CodResult::BlockUnreadable;
    }

    if (const CodResult r = ReadDirectory(); r != CodResult::Read)
        return r;
    if (const CodResult r = ReadProgram(); r != CodResult::Read)
        return r;
    // ResetSymbols clears the labels, symbol lists and markers_ before ReadSymbols runs, and
    // SetBreakAndTraceFlags reads markers_ only once the symbols are in.
    ResetSymbols();
    if (const CodResult r = ReadSymbols(); r != CodResult::Read)
        return r;
    SetBreakAndTraceFlags();
    if (const CodResult r = ReadLocalVariables(); r != CodResult::Read)
        return r;
    if (const CodResult r = ReadMemoryMap(); r != CodResult::Read)
        return r;
    if (const CodResult r = ReadSourceNames(); r != CodResult::Read)
        return r;
    WarnAboutSources();
    ReadSourceTexts();
    if (const CodResult r = ReadLineNumbers(); r != CodResult::Read)
        return r;
    // BuildLineToAddress sizes its table from the sourceLines filled by ReadSourceTexts and reads
    // the lineMap filled by ReadLineNumbers, so these steps keep this order.
    BuildLineToAddress();

    if (IsIcdKind(context_.equipment)) {
        const HexLoadResult icd =
            MergeIcdCode(target_.processor, context_.applicationDirectory, target_.image, console, target_.ui);
        // icdStatus is optional; the merge's error code is stored only where the caller gave a
        // place for it.
        if (target_.icdStatus)
            *target_.icdStatus = static_cast<uint8_t>(icd.error);
    }
    return CodResult::Read;
}

CodResult CodReader::ReadDirectory()
{
    // A file shorter than one full directory block ends the read as FileTooShort.
    if (!blocks_.Read(0))
        return CodResult::FileTooShort;

    DebugInfo& info = target_.info;
    info.builtBy = blocks_.PascalString(Cod::kTool, Cod::kToolField);
    info.buildDate = blocks_.PascalString(Cod::kDate, Cod::kDateField);
    if (info.buildDate.empty()) {
        // Some assemblers leave the length byte empty and write the date, zero-ended, right after it.
        for (std::size_t i = 1; i < Cod::kDateField && std::isprint(blocks_.Byte(Cod::kDate + i)); ++i)
            info.buildDate += static_cast<char>(blocks_.Byte(Cod::kDate + i));
    }
    info.buildTime = blocks_.Word(Cod::kTime);
    // buildTime packs hours * 100 + minutes, and the minutes get a leading zero, so 905 prints as
    // 9:05.
    const std::string minutes = std::to_string(info.buildTime % 100);
    target_.console.Add(ImageText::kBuiltBy + info.builtBy);
    target_.console.Add(ImageText::kBuiltAt + info.buildDate + " " + std::to_string(info.buildTime / 100) + ":" +
                        (minutes.size() < 2 ? "0" + minutes : minutes));

    // Entries are kept only up to the EEPROM's entry; each holds the block number of 256 code
    // words, or 0 for none.
    for (std::size_t i = 0; i < codeIndex_.size(); ++i)
        codeIndex_[i] = blocks_.Word(Cod::kCodeIndex + 2 * i);
    auto range = [this](std::size_t first, std::size_t last) {
        return BlockRange{blocks_.Word(first), blocks_.Word(last)};
    };
    symbols_ = range(Cod::kSymbolsFirst, Cod::kSymbolsLast);
    names_ = range(Cod::kNamesFirst, Cod::kNamesLast);
    lines_ = range(Cod::kLinesFirst, Cod::kLinesLast);
    map_ = range(Cod::kMapFirst, Cod::kMapLast);
    locals_ = range(Cod::kLocalsFirst, Cod::kLocalsLast);
    longSymbols_ = range(Cod::kLongSymbolsFirst, Cod::kLongSymbolsLast);

    // Exact name match among the table's rows; row 0 is the "no processor" placeholder.
    const std::string processorName = UpperCase(blocks_.PascalString(Cod::kProcessor, Cod::kProcessorField));
    const auto& list = ProcessorList();
    info.codProcType = 0;
    info.codProcessorName = processorName;
    // The scan stops at the first row with an empty name; with no match, codProcType stays 0.
    for (int i = 1; i < static_cast<int>(list.size()) && !list[i].name.empty(); ++i) {
        if (UpperCase(list[i].name) == processorName) {
            info.codProcType = i;
            break;
        }
    }
    // An unknown processor is accepted only when the target already has a processor type and
    // accepts unknown ones; a preset procType is kept over the file's.
    if (info.codProcType == 0 && (target_.procType == 0 || !target_.acceptUnknownProcessor))
        return CodResult::UnknownProcessor;
    if (target_.procType == 0)
        target_.procType = static_cast<uint8_t>(info.codProcType);
    target_.processor = SelectProcessor(target_.procType);
    // Capping at the image size keeps every later loop up to programTop_ inside the image arrays.
    programTop_ = std::min<int>(target_.processor.programTop, kProgramWords - 1);
    return CodResult::Read;
}

CodResult CodReader::ReadProgram()
{
    ProgramImage& image = target_.image;
    // A fresh image, so that nothing of an earlier program (or its ICD code) survives the new one.
    image.Clear(BlankWord(target_.processor));

    // Whole code blocks only: a programTop_ of 2047 gives 2048 / 256 = 8 index entries, and
    // entries of 0 leave their words blank.
    const int codeBlocks = (programTop_ + 1) / Cod::kWordsPerCodeBlock;
    for (int entry = 0; entry < codeBlocks; ++entry) {
        if (codeIndex_[entry] == 0)
            continue;
        if (!blocks_.Read(codeIndex_[entry]))
            return CodResult::BlockUnreadable;
        for (int w = 0; w < Cod::kWordsPerCodeBlock; ++w)
            image.words[entry * Cod::kWordsPerCodeBlock + w] = blocks_.Word(2 * w);
    }

    // EEPROM data has its own code-index entry, and each byte is the low byte of a word, hence
    // offset 2 * b.
    const uint16_t eepromBlock = codeIndex_[Cod::kEepromIndexEntry];
    const int eepromTop = std::min<int>(target_.processor.eepromTop, kEepromBytes - 1);
    if (eepromBlock != 0 && eepromTop > 0) {
        if (!blocks_.Read(eepromBlock))
            return CodResult::BlockUnreadable;
        for (int b = 0; b <= eepromTop; ++b)
            image.eeprom[b] = blocks_.Byte(2 * b);
    }
    return CodResult::Read;
}

void CodReader::ResetSymbols()
{
    DebugInfo& info = target_.info;
    // Every address first gets its generated name, so addresses without a label still have one.
    for (int a = 0; a < kProgramWords; ++a)
        info.addressLabels[a] = AddressName(a);
    info.codeLabels.clear();
    info.dataSymbols.clear();
    info.localVariables.clear();
    markers_.fill(0);
}

void CodReader::SetBreakAndTraceFlags()
{
    auto& attributes = target_.image.addressAttributes;
    bool breakRange = false;
    bool tracing = true;
    // Each address starts from its old attributes with Trace set and Break cleared. A BreakOn
    // opens a break range that lasts until a BreakOff, and BreakHere marks a single address.
    // Tracing runs until a TraceOff and resumes at the next TraceOn. When BreakOn and BreakOff
    // share an address, the off wins there.
    for (int a = 0; a <= programTop_; ++a) {
        uint8_t attr = static_cast<uint8_t>((attributes[a] | AddressAttribute::Trace) & ~AddressAttribute::Break);
        if (markers_[a] & BreakOn)
            breakRange = true;
        if (markers_[a] & BreakOff)
            breakRange = false;
        if (breakRange || (markers_[a] & BreakHere))
            attr |= AddressAttribute::Break;
        if (markers_[a] & TraceOn)
            tracing = true;
        if (markers_[a] & TraceOff)
            tracing = false;
        if (!tracing)
            attr &= static_cast<uint8_t>(~AddressAttribute::Trace);
        attributes[a] = attr;
    }
    // The in-circuit debugger has no break or trace requests of this kind.
    if (context_.equipment == EquipmentKind::XicdTk) {
        for (auto& attr : attributes)
            attr &= static_cast<uint8_t>(~(AddressAttribute::Break | AddressAttribute::Trace));
    }
}

CodResult CodReader::ReadMemoryMap()
{
    auto& attributes = target_.image.addressAttributes;
    // The map is read only when it fills exactly one nonzero block; otherwise every address up to
    // programTop_ counts as used.
    if (map_.first == map_.last && map_.first != 0) {
        if (!blocks_.Read(map_.first))
            return CodResult::BlockUnreadable;
        std::array<bool, kEepromBytes> eepromUsed{};
        for (std::size_t r = 0; r < Cod::kMapRanges; ++r) {
            const uint16_t firstByte = blocks_.Word(r * Cod::kMapRange);
            const uint16_t lastByte = blocks_.Word(r * Cod::kMapRange + 2);
            // Unused entries are all zero; no real range is a single byte at address 0.
            if ((firstByte == 0 && lastByte == 0) || firstByte > lastByte)
                continue;
            // Ranges hold byte addresses, halved to word addresses: bytes 0x4200 to 0x4203 become
            // words 0x2100 and 0x2101, the first two EEPROM bytes.
            const int first = firstByte / 2;
            const int last = lastByte / 2;
            // The EEPROM part is recorded before the program-top check, because the continue below
            // skips ranges above programTop_.
            for (int a = std::max(first, Cod::kEepromAddress); a <= last && a < Cod::kEepromAddress + kEepromBytes; ++a)
                eepromUsed[a - Cod::kEepromAddress] = true;
            if (first > programTop_)
                continue;
            for (int a = first; a <= std::min(last, programTop_); ++a)
                attributes[a] |= AddressAttribute::Used;
        }
        // The debug file's EEPROM block is zero where the program defines nothing; such bytes keep the
        // erased value, so that the EEPROM view and device programming see what the program asked for.
        if (codeIndex_[Cod::kEepromIndexEntry] != 0) {
            for (int b = 0; b < kEepromBytes; ++b) {
                if (!eepromUsed[b])
                    target_.image.eeprom[b] = kErasedEepromByte;
            }
        }
    } else {
        for (int a = 0; a <= programTop_; ++a)
            attributes[a] |= AddressAttribute::Used;
    }

    // Words outside every used range get the blank word, so leftover contents of a code block do
    // not show as program.
    const uint16_t blank = BlankWord(target_.processor);
    for (int a = 0; a <= programTop_; ++a) {
        if (!(attributes[a] & AddressAttribute::Used))
            target_.image.words[a] = blank;
    }
    return CodResult::Read;
}

CodResult CodReader::ReadLineNumbers()
{
    auto& lineMap = target_.info.lineMap;
    // Cleared first, so a reversed table or a file without line records leaves every address
    // without a line.
    lineMap.fill(kNoLine);
    if (lines_.first > lines_.last)
        return CodResult::LineTableReversed;
    if (lines_.first == 0)
        return CodResult::Read;

    for (uint32_t block = lines_.first; block <= lines_.last; ++block) {
        if (!blocks_.Read(block))
            return CodResult::BlockUnreadable;
        for (std::size_t r = 0; r < Cod::kLinesPerBlock; ++r) {
            const std::size_t at = r * Cod::kLineRecord;
            // Only records whose kind byte is exactly kCodeLineKind map an address to a line.
            if (blocks_.Byte(at + Cod::kLineKind) != Cod::kCodeLineKind)
                continue;
            const int file = blocks_.Byte(at + Cod::kLineFile) & Cod::kLineFileMask;
            const int line = blocks_.Word(at + Cod::kLineNumber);
            const int address = blocks_.Word(at + Cod::kLineAddress);
            // Only the 8 source-file entries exist, and lines count from 1.
            if (address > programTop_ || file >= kSourceFiles || line == 0)
                continue;
            // Lines are stored 0-based, and a later record for the same address replaces an
            // earlier one.
            lineMap[address] = DebugInfo::MapEntry(file, line - 1);
        }
    }
    return CodResult::Read;
}

void CodReader::BuildLineToAddress()
{
    DebugInfo& info = target_.info;
    // One slot per loaded source line plus one. Because addresses are visited in ascending order,
    // the highest address mapped to a line is the one kept.
    info.lineToAddress.assign(info.sourceLines.size() + 1, kNoAddress);
    for (int a = 0; a <= programTop_; ++a) {
        if (info.lineMap[a] == kNoLine)
            continue;
        // A record naming a line past the end of its file must not land on the next file's lines.
        const int line = info.GlobalLine(DebugInfo::MapFile(info.lineMap[a]), DebugInfo::MapLineIndex(info.lineMap[a]));
        if (line >= 0)
            info.lineToAddress[line] = a;
    }
}

}  // namespace zepa
