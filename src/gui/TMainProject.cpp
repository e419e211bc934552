// The project menu of the main window: open, new, edit and delete, the start-up chooser and the
// chooser shown after a project could not be loaded. Core decides and does the file work; this file
// shows the dialogs and loads the project that results.

#include "core/session/ProjectBuilder.h"
#include "core/session/ProjectCommands.h"
#include "core/session/Session.h"
#include "gui/PollPause.h"
#include "gui/TMain.h"
#include "gui/TUniButtonBox.h"
#include "gui/TWinPrjEdit.h"
#include "gui/TWinPrjNew.h"

#include <utility>

namespace zepa::gui {

void TMain::CreateProjectDialogs()
{
    chooser_ = new TUniButtonBox(this);
    prjNew_ = new TWinPrjNew(session_, *this, this);
    prjNew_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    prjNew_->onImportHex = [this] { ImportHex(); };
    prjEdit_ = new TWinPrjEdit(session_, this);
    prjEdit_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
}

void TMain::OpenProject()
{
    PollPause pause(*this);
    if (ChooseProjectToOpen(session_, *this) && !StartProject())
        close();
}

void TMain::ReopenProject(const std::string& projectPath)
{
    PollPause pause(*this);
    if (ChooseRecentProject(session_, *this, projectPath) && !StartProject())
        close();
}

void TMain::NewProject()
{
    PollPause pause(*this);
    const bool created = prjNew_->Execute();
    if (prjNew_->QuitRequested()) {
        // Ends as File -> Exit does: a project that is open is saved.
        close();
        return;
    }
    if (created && !StartProject())
        close();
}

void TMain::EditProject()
{
    PollPause pause(*this);
    const int oldProcType = session_.Project().ProcType;
    if (!prjEdit_->Execute())
        return;
    OfferSourceProcessorUpdate(session_, oldProcType);
    PrepareRestartWithNewParameters(session_, *this);
    // The equipment is brought up for the new processor first: a build before that would upload its
    // program to equipment still configured for the old one.
    if (!StartProject()) {
        close();
        return;
    }
    if (builder_)
        builder_->BuildProject(session_);
}

void TMain::DeleteProject()
{
    bool openOneDeleted = false;
    {
        PollPause pause(*this);
        openOneDeleted = zepa::DeleteProject(session_);
    }
    if (openOneDeleted)
        ChooseProjectAfterDelete();
}

void TMain::ChooseProjectAfterDelete()
{
    PollPause pause(*this);
    for (;;) {
        BeginStartChoice(session_);
        const int answer = chooser_->Ask(TUniButtonBox::Configuration::StartUp);
        switch (ApplyStartChoice(session_, answer)) {
        case StartChoice::OpenProject:
            if (ChooseProjectToOpen(session_, *this)) {
                if (!StartProject())
                    close();
                return;
            }
            break;  // cancelled: there is still no project, so the chooser comes again
        case StartChoice::NewProject:
            if (prjNew_->Execute()) {
                if (!StartProject())
                    close();
                return;
            }
            if (prjNew_->QuitRequested()) {
                close();
                return;
            }
            break;
        case StartChoice::Quit: close(); return;  // nothing open, nothing saved
        case StartChoice::UseExample:
        case StartChoice::Closed:
            // The windows still show the deleted project: the example is loaded in its place.
            if (!StartProject())
                close();
            return;
        }
    }
}

void TMain::ChooseProjectAtStart()
{
    PollPause pause(*this);
    StartupFlags& flags = session_.Flags();
    if (!flags.createName.empty()) {
        // The project named on the command line, which the user agreed to create.
        const std::string directory = std::exchange(flags.createDirectory, std::string());
        const std::string name = std::exchange(flags.createName, std::string());
        BeginStartChoice(session_);
        session_.Dirs().project = directory;
        const bool created = prjNew_->Execute(directory, name);
        if (prjNew_->QuitRequested()) {
            close();
            return;
        }
        if (created) {
            if (!StartProject())
                close();
            return;
        }
        // Cancelled: the usual choice follows.
    }
    BeginStartChoice(session_);
    const int answer = chooser_->Ask(TUniButtonBox::Configuration::StartUp);
    switch (ApplyStartChoice(session_, answer)) {
    case StartChoice::OpenProject: OpenProject(); break;
    case StartChoice::NewProject: NewProject(); break;
    case StartChoice::Quit: close(); break;  // no project any more: nothing is saved
    case StartChoice::UseExample:
    case StartChoice::Closed: break;
    }
}

bool TMain::OpenProjectAfterFailedLoad()
{
    PollPause pause(*this);
    return ChooseProjectToOpen(session_, *this);
}

bool TMain::NewProjectAfterFailedLoad()
{
    // The dialog ran in the chooser (see ShowReducedChooser).
    return prjNew_->Confirmed();
}

ReducedChoice TMain::ShowReducedChooser()
{
    PollPause pause(*this);
    switch (chooser_->Ask(TUniButtonBox::Configuration::AfterFailedLoad)) {
    case 1: return ReducedChoice::OpenProject;
    case 2:
        // The new-project dialog runs here, while the load still can end: its "Quit ZEPA" ends the
        // program as the chooser's own button does.
        prjNew_->Execute();
        return prjNew_->QuitRequested() ? ReducedChoice::Quit : ReducedChoice::NewProject;
    case 3: return ReducedChoice::Quit;
    default: return ReducedChoice::None;
    }
}

}  // namespace zepa::gui
