#pragma once
// Project -> Edit: the project's type, equipment and processor. OK checks the choice and, once the user
// confirms, stores it in the project settings; the project menu then saves, builds and loads anew.

#include "gui/TWinPrjBase.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinPrjEdit : public TWinPrjBase {
    Q_OBJECT

public:
    explicit TWinPrjEdit(Session& session, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the project's parameters were changed.
    bool Execute();

    // The project's values: name, path, type, equipment, processor.
    QLabel* NameLabel() const { return labelName_; }
    QLabel* PathLabel() const { return labelPath_; }
    QLabel* TypeLabel() const { return labelType_; }
    QLabel* EquipmentLabel() const { return labelEqp_; }
    QLabel* PartLabel() const { return labelPart_; }
    QComboBox* EquipmentCombo() const { return comboEqp_; }
    QComboBox* PartCombo() const { return comboPart_; }
    QRadioButton* TypeButton(int projectType) const;

private:
    void EquipmentChanged();
    void FillParts(int procType);
    void Ok();

    Session& session_;
    QLabel* labelName_ = nullptr;
    QLabel* labelPath_ = nullptr;
    QLabel* labelType_ = nullptr;
    QLabel* labelEqp_ = nullptr;
    QLabel* labelPart_ = nullptr;
    QComboBox* comboEqp_ = nullptr;
    QComboBox* comboPart_ = nullptr;
    QButtonGroup* prjType_ = nullptr;
};

}  // namespace zepa::gui
