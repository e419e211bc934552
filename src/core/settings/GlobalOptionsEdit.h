#pragma once
// What Options -> Global edits: a working copy of the equipment ports, the target connectors, the VXUSB
// serial number, the editor choice and the equipment proposed for new projects, with the checks of
// each entry; and applying the copy, which says what changed and whether the equipment in use has to
// be brought up again.

#include "core/device/EquipmentKind.h"
#include "core/settings/GlobalOptions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa {

// The pages with equipment settings.
enum class EquipmentPage { Alpha, Beta, VxUsb };

// Bases of LPT1..LPT4 as the equipment's port access found them; 0 where the port does not exist.
using LptBaseList = std::array<uint16_t, 4>;

// The equipment offered for new projects, in list order: DEMO, VX Alpha, VX Beta, XICD-TK, VXUSB.
const std::array<EquipmentKind, 5>& NewProjectEquipmentKinds();

// A parallel port base typed as hexadecimal digits (blanks around them allowed): a multiple of 4 from
// 0x100 to 0xFFFC, else std::nullopt.
std::optional<int32_t> ParseLptBaseText(const std::string& text);
// A VXUSB serial number typed as decimal digits (blanks around them allowed): 0..9999, else std::nullopt.
std::optional<int32_t> ParseSerialText(const std::string& text);

class GlobalOptionsEdit {
public:
    static constexpr int kModeDemo = 0;
    static constexpr int kModeLptx = 5;

    // The working copy starts as `current`. The bases are those shown for LPT1..LPT4 on each page.
    GlobalOptionsEdit(const GlobalOptions& current, const LptBaseList& alphaBases, const LptBaseList& betaBases);

    const GlobalOptions& Working() const { return working_; }

    // ---- VX Alpha and VX Beta pages (a VXUSB page has no port: mode 0, no base) ----
    // Index in the port list: the stored mode.
    int PortMode(EquipmentPage page) const;
    // Stores the list's index; an index outside the list is ignored.
    void SelectPort(EquipmentPage page, int mode);
    // The base of the selected port as four upper-case hex digits, followed by " - NO HARDWARE ACCESS!"
    // when it is 0.
    std::string BaseText(EquipmentPage page) const;
    // Only the LPTx base is typed in.
    bool BaseEditable(EquipmentPage page) const;
    // Leaving the base edit: stores a valid base and answers std::nullopt; otherwise nothing is stored
    // and the answer is the error to show (the edit then shows BaseText again). Nothing happens while
    // the edit is not editable.
    std::optional<std::string> LeaveBase(EquipmentPage page, const std::string& text);

    // ---- Target connector of each page: true for the training board ----
    bool TrainingBoard(EquipmentPage page) const;
    void SetTrainingBoard(EquipmentPage page, bool trainingBoard);

    // ---- VXUSB serial number ----
    // Four decimal digits.
    std::string SerialText() const;
    // As LeaveBase.
    std::optional<std::string> LeaveSerial(const std::string& text);

    // ---- Editor: any editor choice but 0 shows as checked; the box stores 1 or 0 ----
    bool ExternalEditor() const { return working_.SrcEdType != 0; }
    void SetExternalEditor(bool on) { working_.SrcEdType = on ? 1 : 0; }

    // ---- Equipment for new projects: the entry of NewProjectEquipmentKinds, -1 when the stored kind
    // is none of them ----
    int EquipmentEntry() const;
    void SelectEquipmentEntry(int entry);

private:
    int32_t& Mode(EquipmentPage page);
    int32_t& Base(EquipmentPage page);
    bool& Kit(EquipmentPage page);
    const LptBaseList* Bases(EquipmentPage page) const;

    GlobalOptions working_;
    LptBaseList alphaBases_;
    LptBaseList betaBases_;
};

// What applying the dialog's working copy did.
struct GlobalOptionsApplied {
    std::vector<std::string> consoleLines;  // the heading, each changed key or "Nothing to change."
    bool changed = false;                   // ZEPA.INI is to be written, the connector setting sent
    bool reinitialise = false;              // a setting of the project's equipment changed
};

// Copies each edited field that differs from `options` and logs its key, in the dialog's order;
// nothing else of `options` is touched.
GlobalOptionsApplied ApplyGlobalOptionsEdit(GlobalOptions& options, const GlobalOptions& working,
                                            EquipmentKind projectEquipment);

}  // namespace zepa
