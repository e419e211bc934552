#pragma once
// What the new and edit project dialogs offer and do: the equipment list, the processors each entry
// supports, the checks of OK and the creation or change of the project. The dialogs only show the
// lists and collect the choices.

#include "core/device/DeviceParams.h"
#include "core/device/EquipmentKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

class ProjectShell;
class Session;

inline constexpr int kNoSelection = -1;

// One entry of the equipment list of both dialogs.
struct EquipmentChoice {
    std::string text;
    EquipmentKind kind = EquipmentKind::Demo;
};

inline constexpr std::size_t kEquipmentChoices = 5;

// DEMO, VX Alpha, VX Beta, XICD-TK @ TORNIK, VXUSB; the XICD-VX kinds are never offered.
const std::array<EquipmentChoice, kEquipmentChoices>& EquipmentChoices();

// The entry of a stored equipment code, kNoSelection when the list has none.
int EquipmentEntryFor(int equipmentCode);

// The processors offered with an entry of the equipment list, in table order; empty for kNoSelection.
std::vector<PartChoice> PartsForEntry(int equipmentEntry);

// Position of a processor in a list, kNoSelection when it is not there.
int PartPosition(const std::vector<PartChoice>& parts, int procType);

enum class NewProjectType { Asm = 0, Cod = 1 };
enum class NewProjectMethod { Template = 0, ExistingSource = 1 };

// The choices of the new-project dialog.
struct NewProjectRequest {
    NewProjectType type = NewProjectType::Asm;
    NewProjectMethod method = NewProjectMethod::Template;
    std::string path;  // directory
    std::string name;  // without extension
    int equipmentEntry = kNoSelection;
    int procType = 0;  // the chosen processor's index, 0 when none is chosen
};

// The dialog's start: the directory it offers (ProjectDirectory, which becomes the example folder when
// empty), the equipment proposed by the global options and the second processor of its list.
struct NewProjectStart {
    std::string path;
    int equipmentEntry = kNoSelection;
    int partPosition = kNoSelection;
};
NewProjectStart BeginNewProject(Session& session);

// The filter of the Browse chooser: debug files, existing sources or project files.
std::string BrowseFilter(NewProjectType type, NewProjectMethod method);

// OK of the new-project dialog: the checks of the chosen way (each failure is reported and false is
// returned, the dialog stays open), then the project is created: the open project saved, the new one
// set up with the choices, the default window layout and its project file written. True when created.
bool CreateNewProject(Session& session, ProjectShell& shell, const NewProjectRequest& request);

// The choices of the edit-project dialog.
struct EditProjectRequest {
    int projectType = 0;  // 0 ASM, 1 COD
    int equipmentEntry = kNoSelection;
    int procType = 0;     // 0 when no processor is chosen
};

enum class EditOutcome {
    Refused,    // a check failed and was reported: the dialog stays open
    Changed,    // type, equipment and processor stored in the project (not saved yet)
    Declined,   // the user did not confirm: nothing changed
};

// "ASM", "COD" or "unknown!".
std::string ProjectTypeText(int32_t projectType);

EditOutcome ApplyProjectEdit(Session& session, const EditProjectRequest& request);

}  // namespace zepa
