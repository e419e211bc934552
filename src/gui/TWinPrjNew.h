#pragma once
// Project -> New: a project from a template source, from an existing source or over a debug file made
// by another tool, with the equipment and the processor it is for. OK creates and saves the project
// (core does the checks and the files); the project menu then loads it.

#include "core/session/NewProjectSetup.h"
#include "gui/TWinPrjBase.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zepa {
class ProjectShell;
class Session;
}  // namespace zepa

namespace zepa::gui {

class TWinPrjNew : public TWinPrjBase {
    Q_OBJECT

public:
    TWinPrjNew(Session& session, ProjectShell& shell, QWidget* parent = nullptr);

    // Shows the dialog modally; true when a project was created.
    bool Execute();
    // As Execute, with the project's directory and name already filled in.
    bool Execute(const std::string& directory, const std::string& name);
    // "&Quit ZEPA" was confirmed: the program is to end.
    bool QuitRequested() const { return quitRequested_; }

    // "&Import HEX File".
    std::function<void()> onImportHex;

    QRadioButton* TypeButton(NewProjectType type) const;
    QRadioButton* MethodButton(NewProjectMethod method) const;
    QLineEdit* PathEdit() const { return laedPath_; }
    QLineEdit* NameEdit() const { return laedName_; }
    QComboBox* PartCombo() const { return comboPart_; }
    QComboBox* EquipmentCombo() const { return comboEqpSel_; }

private:
    NewProjectType Type() const;
    NewProjectMethod Method() const;
    void TypeOrMethodChanged();
    void EquipmentChanged();
    void FillParts();
    void Browse();
    void Ok();
    void Quit();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& session_;
    ProjectShell& shell_;
    QGroupBox* rgrpPrjType_ = nullptr;
    QButtonGroup* prjType_ = nullptr;
    QGroupBox* rgrpMethod_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QGroupBox* nameGroup_ = nullptr;
    QLineEdit* laedPath_ = nullptr;
    QLineEdit* laedName_ = nullptr;
    QComboBox* comboPart_ = nullptr;
    QComboBox* comboEqpSel_ = nullptr;
    QPushButton* btnImportHex_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace zepa::gui
