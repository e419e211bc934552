// Options -> Global and Options -> Display of the main window.

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/session/SessionEquipment.h"
#include "core/settings/DisplayOptions.h"
#include "core/settings/GlobalOptionsEdit.h"
#include "core/settings/OptionsDialogTexts.h"
#include "gui/ColorTagList.h"
#include "gui/PollPause.h"
#include "gui/TMDIConsole.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMDISrcCode.h"
#include "gui/TMain.h"
#include "gui/TWinOptDisplay.h"
#include "gui/TWinOptGlob.h"

#include <QPlainTextEdit>

namespace zepa::gui {

namespace {

// The equipment is given this long to settle after it was brought up again with new settings.
constexpr uint32_t kReinitialiseSettleMs = 200;

// Port numbers run from 1 to kLptPortCount while the array is indexed from 0, so port 1's base
// lands in bases[0].
LptBaseList BasesOf(const HwLptAccess& access)
{
    LptBaseList bases{};
    for (int n = 1; n <= kLptPortCount; ++n)
        bases[static_cast<std::size_t>(n - 1)] = access.LptBase(n);
    return bases;
}

void ApplyToList(ColorTagList* list, const WindowTextStyle& style)
{
    const DisplayStyle shown = TWinOptDisplay::StyleOf(style);
    list->setFont(shown.font);
    list->SetColors(shown.background, shown.text);
    // The list paints through its viewport; updating it repaints the rows with the new font and
    // colours at once.
    list->viewport()->update();
}

void ApplyToConsole(TMDIConsole* console, const WindowTextStyle& style)
{
    // Only a console whose widget is a QPlainTextEdit is restyled; any other widget keeps its
    // look.
    auto* text = qobject_cast<QPlainTextEdit*>(console->widget());
    if (!text)
        return;
    const DisplayStyle shown = TWinOptDisplay::StyleOf(style);
    text->setFont(shown.font);
    // The editor's own palette is copied and only the Base and Text roles change, so its other
    // colours stay.
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, shown.background);
    palette.setColor(QPalette::Text, shown.text);
    text->setPalette(palette);
}

}  // namespace

void TMain::CreateGlobalOptionDialogs()
{
    optGlob_ = new TWinOptGlob(ui_, this);
    optGlob_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };
    optDisplay_ = new TWinOptDisplay(this);
    optDisplay_->onHelp = [this](const std::string& topic) { ShowHelpTopic(topic); };

    // The fonts and colours chosen in an earlier run.
    const zepa::DisplayOptions stored = ReadDisplayOptions(session_.DisplayOptionsFile());
    // The dialog starts from the stored choice, so its Current() holds what DisplayOptions later
    // compares a new choice with.
    optDisplay_->SetCurrent(stored);
    // srcCode_, progMem_ and console_ are dereferenced here, so those windows must be made before
    // this runs.
    ApplyToList(srcCode_->List(), stored[DisplayWindow::SourceCode]);
    ApplyToList(progMem_->List(), stored[DisplayWindow::ProgramMemory]);
    ApplyToConsole(console_, stored[DisplayWindow::Console]);
}

void TMain::GlobalOptionsDialog()
{
    PollPause pause(*this);
    SessionEquipment& equipment = session_.Equipment();
    GlobalOptionsEdit edit(session_.Options(), BasesOf(equipment.PortAccessFor(EquipmentKind::VxAlpha)),
                           BasesOf(equipment.PortAccessFor(EquipmentKind::VxBeta)));
    // On cancel only a console note is added and the windows refreshed; nothing is written and the
    // equipment is left alone.
    if (!optGlob_->Execute(edit)) {
        session_.Console().Add(options_texts::kGlobalUnchanged);
        UpdateAll();
        return;
    }

    const GlobalOptionsApplied applied =
        ApplyGlobalOptionsEdit(session_.Options(), edit.Working(), session_.Project().Equipment);
    for (const std::string& line : applied.consoleLines)
        session_.Console().Add(line);
    if (applied.changed) {
        // A failed write has told the user; the new settings still hold for this run.
        WriteGlobalOptions(session_.Options(), session_.GlobalOptionsFile(), ui_);
        session_.Hw().ApplyProgrammingKit();
    }
    // The pause is still held, so the poll stays stopped while the equipment is brought up again
    // and through the settle time; the refresh comes after both.
    if (applied.reinitialise) {
        InitializeEquipment();
        session_.GetClock().Sleep(kReinitialiseSettleMs);
    }
    UpdateAll();
}

void TMain::DisplayOptions()
{
    PollPause pause(*this);
    // Taken before the dialog runs, so the file is written only for a choice that differs from it.
    const zepa::DisplayOptions before = optDisplay_->Current();
    const std::optional<zepa::DisplayOptions> chosen = optDisplay_->Execute();
    // On cancel nothing is applied or written, and no refresh follows.
    if (!chosen)
        return;
    ApplyToList(srcCode_->List(), (*chosen)[DisplayWindow::SourceCode]);
    ApplyToList(progMem_->List(), (*chosen)[DisplayWindow::ProgramMemory]);
    ApplyToConsole(console_, (*chosen)[DisplayWindow::Console]);
    if (*chosen != before)
        WriteDisplayOptions(*chosen, session_.DisplayOptionsFile(), ui_);
}

}  // namespace zepa::gui
