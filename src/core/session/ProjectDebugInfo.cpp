/*
 * Reads the project's debug file into the session during loading. The debug information and
 * program image are cleared, a reader context and target are filled from the session, and
 * ReadDebugInfo does the reading. Success copies the file time and source files into the record
 * saved with the project. Failure is reported and, when a builder is given, the project is built.
 */
#include "core/session/ProjectDebugInfo.h"

#include "core/session/ProjectBuilder.h"
#include "core/session/Session.h"
#include "core/session/SessionTexts.h"

#include <string>

namespace zepa {

namespace {

constexpr uint8_t kFallbackProcessor = 2;  // PIC16F84A

// Read, or any value the switch does not list, gives an empty string.
const char* FailureText(CodResult result)
{
    switch (result) {
    case CodResult::FileMissing: return texts::kCodNotFound;
    case CodResult::BlockUnreadable: return texts::kCodBlockRead;
    case CodResult::NameTableNotOneBlock: return texts::kCodTooManySources;
    case CodResult::LineTableReversed: return texts::kCodLineTable;
    case CodResult::UnknownProcessor: return texts::kCodUnsupportedProcessor;
    case CodResult::FileTooShort: return texts::kCodTooShort;
    case CodResult::Read: break;
    }
    return "";
}

void RecordSourceFiles(Session& session)
{
    const DebugInfo& info = session.Debug();
    DebugFileRecord& record = session.DebugFiles();
    record.TimeCOD = info.codFileTime;
    // Bounded by both counts, so neither the reader's list nor the saved record is indexed past
    // its end.
    for (int i = 0; i < kSourceFiles && i < kDebugSourceFiles; ++i) {
        const SourceFile& file = info.sourceFiles[static_cast<std::size_t>(i)];
        record.Sources[static_cast<std::size_t>(i)] = {file.name, file.fileTime};
    }
}

}  // namespace

CodResult LoadProjectDebugInfo(Session& session, ProjectBuilder* builder)
{
    ProjectSettings& project = session.Project();
    // What an earlier project left must not show through a file that cannot be read.
    session.Debug().Clear();
    session.Image().Clear(BlankWord(session.Processor()));

    DebugReadContext context;
    context.applicationDirectory = session.Dirs().application;
    context.projectDirectory = session.Dirs().project;
    context.projectName = session.Dirs().projectName;
    context.equipment = project.Equipment;
    context.checkCodTime = project.CheckCodTime;
    DebugReadTarget target{project.ProcType, session.Processor(), session.Image(), session.Debug(),
                           session.Console(), session.GetUi()};
    const CodResult result = ReadDebugInfo(context, target);
    if (result == CodResult::Read) {
        RecordSourceFiles(session);
        return result;
    }

    const std::string text = std::string(FailureText(result)) + texts::kReassembling;
    session.Console().Add(text);
    // The session's descriptor is selected anew, so the build that follows uses the fallback
    // processor.
    if (result == CodResult::UnknownProcessor) {
        project.ProcType = kFallbackProcessor;
        session.Processor() = SelectProcessor(project.ProcType);
    }
    // A missing file is reported on the console only.
    if (result != CodResult::FileMissing)
        session.GetUi().Message(MsgKind::Warning, texts::kUseCodNotSuccessful + text, MsgButtons::Ok);
    if (builder)
        builder->BuildProject(session);
    return result;
}

}  // namespace zepa
