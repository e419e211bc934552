// The project menu of the main window: open, new, edit and delete, the start-up chooser and the
// chooser shown after a project could not be loaded.

#include "core/hw/HwCtrl.h"
#include "core/image/ProjectFiles.h"
#include "core/platform/Paths.h"
#include "core/session/Session.h"
#include "gui/PollPause.h"
#include "gui/TMain.h"

#include <QMessageBox>
#include <QPushButton>

namespace zepa::gui {

namespace {

constexpr const char* kOpenProjectLog = "File -> Open Project";
constexpr const char* kNoProjectOpened = "No project opened, continuing work with:";
constexpr const char* kProjectFilter = "ZEPA Project files (*.ZPP)";

}  // namespace

void TMain::CreateProjectDialogs() {}

void TMain::OpenProject()
{
    NotImplemented();
}

void TMain::NewProject()
{
    NotImplemented();
}

void TMain::EditProject()
{
    NotImplemented();
}

void TMain::DeleteProject()
{
    NotImplemented();
}

void TMain::ChooseProjectAtStart()
{
    session_.Flags().useExampleLayout = false;
}

bool TMain::OpenProjectAfterFailedLoad()
{
    ConsoleLog& console = session_.Console();
    console.Add(kOpenProjectLog);
    const std::optional<std::string> chosen =
        ui_.OpenFileName("Open Project", session_.Dirs().project, kProjectFilter);
    if (!chosen) {
        console.Add(kNoProjectOpened);
        console.Add(session_.ProjectPath() + kProjectFileExtension);
        return false;
    }
    // Another project may want another FPGA design.
    session_.Hw().RequestFpgaReconfiguration();
    const PathParts parts = SplitPath(FullPath(*chosen, session_.Dirs().work));
    session_.Dirs().project = parts.directory;
    session_.Dirs().projectName = parts.name;
    return true;
}


bool TMain::NewProjectAfterFailedLoad()
{
    NotImplemented();
    return false;
}

ReducedChoice TMain::ShowReducedChooser()
{
    PollPause pause(*this);
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Select action..."));
    box.setText(QStringLiteral("Select action..."));
    QPushButton* open = box.addButton(QStringLiteral("Open existing project"), QMessageBox::AcceptRole);
    QPushButton* create = box.addButton(QStringLiteral("Create new project"), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(QStringLiteral("Quit ZEPA"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.exec();
    if (box.clickedButton() == open)
        return ReducedChoice::OpenProject;
    if (box.clickedButton() == create)
        return ReducedChoice::NewProject;
    if (box.clickedButton() == quit)
        return ReducedChoice::Quit;
    return ReducedChoice::None;
}

}  // namespace zepa::gui
