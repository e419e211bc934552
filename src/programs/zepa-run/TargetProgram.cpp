#include "TargetProgram.h"

#include "ZepaRunTexts.h"
#include "core/disassembler/DisAsmHexReader.h"
#include "core/image/CodBlockReader.h"
#include "core/image/DebugInfo.h"
#include "core/image/DebugInfoReader.h"
#include "core/platform/Paths.h"
#include "core/platform/UserFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace zepa::run {

namespace {

// Word addresses of the configuration word and the EEPROM data in the files.
constexpr uint32_t kConfigAddress14 = 0x2007;
constexpr uint32_t kConfigAddress12 = 0x0FFF;
constexpr uint32_t kEepromAddress14 = 0x2100;

constexpr uint8_t kErased = 0xFF;

uint32_t ConfigAddress(const ProcessorDescriptor& d) { return d.Is14Bit() ? kConfigAddress14 : kConfigAddress12; }

std::size_t ProgramWords(const ProcessorDescriptor& d) { return static_cast<std::size_t>(d.programTop) + 1; }

std::size_t EepromBytes(const ProcessorDescriptor& d) { return d.eepromTop ? d.eepromTop + 1u : 0u; }

enum class FileKind { Missing, Hex, Cod };

// A HEX file of the whole 64K image is well under 200 KB.
constexpr uint64_t kMaxHexFileSize = 8u * 1024u * 1024u;

// A HEX file is text whose first record starts with ':'; anything else is taken for a debug file.
FileKind Sniff(const std::string& path)
{
    if (!FileExists(path))
        return FileKind::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileKind::Missing;
    // An editor that saves UTF-8 may put a byte order mark in front of the first record.
    char bom[3] = {};
    if (!in.read(bom, 3) || std::string_view(bom, 3) != "\xEF\xBB\xBF") {
        in.clear();
        in.seekg(0);
    }
    char c = 0;
    while (in.get(c)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == ':' ? FileKind::Hex : FileKind::Cod;
    }
    return FileKind::Cod;
}

std::optional<int> ProcessorByName(const std::string& name, std::string& error)
{
    const int index = FindProcessor(name);
    if (index <= 0) {
        error = Text::kUnknownProcessor + name;
        return std::nullopt;
    }
    return index;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A part name without its revision letters: "12C508A" and "12c508" both give "12C508".
std::string WithoutRevision(const std::string& name)
{
    std::string base = UpperCase(name);
    while (!base.empty() && std::isalpha(static_cast<unsigned char>(base.back())))
        base.pop_back();
    return base;
}

// The table's processor that is the named part in another revision; 0 when there is none.
int SameRevisionProcessor(const std::string& name)
{
    const std::string base = WithoutRevision(name);
    if (base.empty())
        return 0;
    const auto& list = ProcessorList();
    for (int i = 1; i < static_cast<int>(list.size()) && !list[i].name.empty(); ++i) {
        if (WithoutRevision(list[i].name) == base)
            return i;
    }
    return 0;
}

TargetLoad Failed(std::string error)
{
    TargetLoad r;
    r.error = std::move(error);
    return r;
}

TargetLoad LoadHex(const std::string& path, const std::string& processorName)
{
    if (processorName.empty())
        return Failed(Text::kProcessorNeeded + path);
    std::string error;
    const auto index = ProcessorByName(processorName, error);
    if (!index)
        return Failed(error);

    const UserFileText file = ReadUserFile(path, kMaxHexFileSize);
    if (file.status != UserFileStatus::Ok)
        return Failed(UserFileProblem(file.status, path, kMaxHexFileSize));
    std::istringstream in(file.data);
    std::vector<uint8_t> bytes = BlankDisAsmImage();
    const DisAsmHexLoadResult loaded = LoadDisAsmHex(in, bytes);
    if (!loaded.ok)
        return Failed(Text::kBadHexRecord + std::to_string(loaded.failedLine) + ": " + path);

    // PIC words lie little-endian at twice their address.
    auto word = [&bytes](uint32_t address) -> uint16_t {
        const std::size_t at = 2 * static_cast<std::size_t>(address);
        return at + 1 < bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0xFFFF;
    };
    TargetProgram p;
    p.processor = SelectProcessor(*index);
    p.words.resize(ProgramWords(p.processor));
    for (std::size_t a = 0; a < p.words.size(); ++a)
        p.words[a] = word(static_cast<uint32_t>(a));
    p.configWord = word(ConfigAddress(p.processor));
    p.eeprom.resize(EepromBytes(p.processor));
    for (std::size_t a = 0; a < p.eeprom.size(); ++a)
        p.eeprom[a] = static_cast<uint8_t>(word(kEepromAddress14 + static_cast<uint32_t>(a)));
    TargetLoad r;
    r.program = std::move(p);
    return r;
}

// The configuration word lies outside the program memory the debug-file reader takes in.
uint16_t CodConfigWord(const std::string& path, const ProcessorDescriptor& d)
{
    CodBlockReader blocks(path);
    const uint32_t address = ConfigAddress(d);
    const uint32_t entry = address / Cod::kWordsPerCodeBlock;
    if (!blocks.IsOpen() || !blocks.Read(0))
        return 0xFFFF;
    const uint16_t block = blocks.Word(Cod::kCodeIndex + 2 * entry);
    if (block == 0 || !blocks.Read(block))
        return 0xFFFF;
    return blocks.Word(2 * (address % Cod::kWordsPerCodeBlock));
}

TargetLoad LoadCod(const std::string& path, const std::string& processorName, Ui& ui)
{
    uint8_t procType = 0;
    if (!processorName.empty()) {
        std::string error;
        const auto index = ProcessorByName(processorName, error);
        if (!index)
            return Failed(error);
        procType = static_cast<uint8_t>(*index);
    }
    const PathParts parts = SplitPath(FullPath(path, CurrentDirectory()));
    if (parts.extension != ".cod" && parts.extension != ".COD")
        return Failed(Text::kCodName + path);

    DebugReadContext context;
    context.applicationDirectory = ApplicationDirectory();
    context.projectDirectory = parts.directory;
    context.projectName = parts.name;
    context.checkCodTime = false;  // a runner does not rebuild; stale sources do not matter here

    ProcessorDescriptor processor;
    auto image = std::make_unique<ProgramImage>();
    auto info = std::make_unique<DebugInfo>();
    ConsoleLog console;  // the reader's progress lines; nobody reads them here
    DebugReadTarget target{procType, processor, *image, *info, console, ui};
    // gpasm names parts the table knows in another revision only ("12c508" for the 12C508A):
    // with --proc the file is read for that processor and its name checked below.
    target.acceptUnknownProcessor = !processorName.empty();
    switch (ReadDebugInfo(context, target)) {
    case CodResult::Read:
        break;
    case CodResult::FileMissing:
        return Failed(Text::kCannotRead + path);
    case CodResult::UnknownProcessor:
        return Failed(Text::kCodProcessorUnknown + path);
    default:
        return Failed(Text::kBadDebugFile + path);
    }
    if (!processorName.empty() && info->codProcType != procType) {
        // Code of one core means nothing on the other: only another part of the same core runs.
        const int named = info->codProcType ? info->codProcType : SameRevisionProcessor(info->codProcessorName);
        if (named == 0)
            return Failed(Text::kCodProcessorUnknown + path);
        const std::string namedText =
            info->codProcType ? ProcessorList()[named].name : UpperCase(info->codProcessorName);
        if (SelectProcessor(named).Is14Bit() != processor.Is14Bit())
            return Failed(std::string(Text::kOtherProcessor) + namedText + Text::kOtherCore + ProcessorList()[procType].name);
        ui.Message(MsgKind::Warning,
                   std::string(Text::kOtherProcessor) + namedText + Text::kRunningAs + ProcessorList()[procType].name);
    }

    TargetProgram p;
    p.fromDebugFile = true;
    p.processor = processor;
    p.words.assign(image->words.begin(),
                   image->words.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                              ProgramWords(processor), image->words.size())));
    p.configWord = CodConfigWord(context.projectDirectory + parts.name + parts.extension, processor);
    p.eeprom.assign(EepromBytes(processor), kErased);
    for (std::size_t a = 0; a < p.eeprom.size() && a < image->eeprom.size(); ++a)
        p.eeprom[a] = image->eeprom[a];
    for (const DataSymbol& label : info->codeLabels)
        p.labels.push_back(CodeLabel{label.name, label.value});
    for (std::size_t a = 0; a < p.words.size(); ++a) {
        if (image->addressAttributes[a] & AddressAttribute::Break)
            p.breaks.push_back(static_cast<uint16_t>(a));
    }
    TargetLoad r;
    r.program = std::move(p);
    return r;
}

}  // namespace

TargetLoad LoadTargetProgram(const std::string& path, const std::string& processorName, Ui& ui)
{
    switch (Sniff(path)) {
    case FileKind::Missing:
        return Failed(Text::kCannotRead + path);
    case FileKind::Hex:
        return LoadHex(path, processorName);
    case FileKind::Cod:
        break;
    }
    return LoadCod(path, processorName, ui);
}

std::optional<uint16_t> FindLabel(const TargetProgram& program, const std::string& name)
{
    for (const CodeLabel& label : program.labels) {
        if (label.name == name)
            return label.address;
    }
    // A debug file with only the 12-character table keeps the names cut.
    const std::string kept = name.substr(0, kSymbolNameMax);
    for (const CodeLabel& label : program.labels) {
        if (label.name == kept)
            return label.address;
    }
    return std::nullopt;
}

}  // namespace zepa::run
