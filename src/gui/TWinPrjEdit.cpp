/*
 * A modal dialog that shows the current project's name, path, type, equipment and processor as
 * read-only labels and offers a type radio group plus equipment and part combos for changing them.
 * Execute copies the session's project settings into both the labels and the controls, then runs
 * the dialog. Activating another equipment entry refills the part combo from that entry's parts.
 * Ok packs the checked type, the equipment position and the chosen processor into an
 * EditProjectRequest for ApplyProjectEdit, and the outcome picks OkSucceeded, OkFailed or reject.
 */
#include "gui/TWinPrjEdit.h"

#include "core/hw/EquipmentNames.h"
#include "core/session/NewProjectSetup.h"
#include "core/session/ProjectTexts.h"
#include "core/session/Session.h"
#include "gui/DialogParts.h"
#include "gui/Text1250.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

// Value labels can be selected with the mouse so their text can be copied, and the object name
// lets callers find each one.
QLabel* MakeValue(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(Text(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TWinPrjEdit::TWinPrjEdit(Session& session, QWidget* parent) : TWinPrjBase(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinPrjEdit"));
    setWindowTitle(Text(prjtexts::kEditProjectCaption));

    labelName_ = MakeValue(this, "labelName");
    labelPath_ = MakeValue(this, "labelPath");
    labelType_ = MakeValue(this, "labelType");
    labelEqp_ = MakeValue(this, "labelEqp");
    labelPart_ = MakeValue(this, "labelPart");
    auto* values = new QFormLayout;
    values->addRow(Text(prjtexts::kEditNameLabel), labelName_);
    values->addRow(Text(prjtexts::kEditPathLabel), labelPath_);
    values->addRow(Text(prjtexts::kEditTypeLabel), labelType_);
    values->addRow(Text(prjtexts::kEditEquipmentLabel), labelEqp_);
    values->addRow(Text(prjtexts::kEditPartLabel), labelPart_);

    auto* typeGroup = new QGroupBox(Text(prjtexts::kPrjTypeGroup), this);
    typeGroup->setObjectName(QStringLiteral("rgrpPrjType"));
    prjType_ = new QButtonGroup(typeGroup);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    // Ids run 0, 1 in list order, so a button's id is the project type number that Execute
    // compares with project.ProjectType and that Ok reads back through checkedId.
    int id = 0;
    for (const char* item : {prjtexts::kPrjTypeAsm, prjtexts::kPrjTypeCod}) {
        auto* radio = new QRadioButton(Text(item), typeGroup);
        radio->setObjectName(QStringLiteral("rgrpPrjType%1").arg(id));
        prjType_->addButton(radio, id++);
        typeLayout->addWidget(radio);
    }

    auto* eqpGroup = new QGroupBox(Text(prjtexts::kEquipmentGroup), this);
    comboEqp_ = new QComboBox(eqpGroup);
    comboEqp_->setObjectName(QStringLiteral("comboEqp"));
    // Combo positions follow the order of EquipmentChoices, so the current index is the equipment
    // entry handed to PartsForEntry and to the edit request.
    for (const EquipmentChoice& choice : EquipmentChoices())
        comboEqp_->addItem(FromWin1250(choice.text));
    (new QVBoxLayout(eqpGroup))->addWidget(comboEqp_);
    auto* partGroup = new QGroupBox(Text(prjtexts::kPartGroup), this);
    comboPart_ = new QComboBox(partGroup);
    comboPart_->setObjectName(QStringLiteral("comboPart"));
    (new QVBoxLayout(partGroup))->addWidget(comboPart_);

    QPushButton* btnOK = MakeButton(this, "btnOK", prjtexts::kOk);
    btnOK->setDefault(true);
    QPushButton* btnCancel = MakeButton(this, "btnCancel", prjtexts::kCancel);
    QPushButton* btnHelp = MakeButton(this, "btnHelp", prjtexts::kHelp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto* choices = new QHBoxLayout;
    choices->addWidget(eqpGroup);
    choices->addWidget(partGroup);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    layout->addWidget(typeGroup);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    // activated fires only on a user choice, not on the setCurrentIndex call in Execute, so
    // Execute refills the parts itself.
    connect(comboEqp_, &QComboBox::activated, this, [this] { EquipmentChanged(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(btnCancel, &QPushButton::clicked, this, &TWinPrjEdit::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(prjtexts::kEditProjectHelp);
    });
    WatchKeys(btnOK);
}

QRadioButton* TWinPrjEdit::TypeButton(int projectType) const
{
    // Null when no button has this id, for example a project type outside 0 and 1.
    return qobject_cast<QRadioButton*>(prjType_->button(projectType));
}

bool TWinPrjEdit::Execute()
{
    // Cleared before each showing so that Confirmed reports only this run.
    ResetResult();
    const ProjectSettings& project = session_.Project();
    labelName_->setText(QString::fromStdString(session_.Dirs().projectName));
    labelPath_->setText(QString::fromStdString(session_.Dirs().project));
    labelType_->setText(QString::fromStdString(ProjectTypeText(project.ProjectType)));
    labelEqp_->setText(FromWin1250(EquipmentLongName(project.Equipment)));
    labelPart_->setText(QString::fromStdString(ProcessorDisplayName(project.ProcType)));

    // A type the dialog does not know leaves both items unchecked.
    prjType_->setExclusive(false);
    for (QAbstractButton* button : prjType_->buttons())
        button->setChecked(prjType_->id(button) == project.ProjectType);
    prjType_->setExclusive(true);

    // FillParts reads this combo's current entry, so the equipment must be set before the parts
    // are filled.
    comboEqp_->setCurrentIndex(EquipmentEntryFor(static_cast<int>(project.Equipment)));
    FillParts(project.ProcType);
    comboEqp_->setFocus();

    exec();
    // The answer comes from Confirmed, not from exec's return value.
    return Confirmed();
}

void TWinPrjEdit::EquipmentChanged()
{
    // Item data holds the processor index, so the current processor is kept across the refill; an
    // empty combo (index -1) falls back to 0.
    const int selected = comboPart_->currentIndex() >= 0 ? comboPart_->currentData().toInt() : 0;
    FillParts(selected);
}

void TWinPrjEdit::FillParts(int procType)
{
    // The part list depends only on the equipment entry currently selected in comboEqp_.
    const std::vector<PartChoice> parts = PartsForEntry(comboEqp_->currentIndex());
    comboPart_->clear();
    for (const PartChoice& part : parts)
        comboPart_->addItem(QString::fromStdString(part.displayName), part.index);
    // PartPosition chooses the row for procType within the new list.
    comboPart_->setCurrentIndex(PartPosition(parts, procType));
}

void TWinPrjEdit::Ok()
{
    EditProjectRequest request;
    const int checked = prjType_->checkedId();
    // When no button is checked (the project had an unknown type), the request keeps the project's
    // current type.
    request.projectType = checked >= 0 ? checked : session_.Project().ProjectType;
    request.equipmentEntry = comboEqp_->currentIndex();
    // Same fallback as EquipmentChanged: 0 when the part combo is empty.
    request.procType = comboPart_->currentIndex() >= 0 ? comboPart_->currentData().toInt() : 0;
    // Declined closes the dialog as a cancel. Changed and Refused go to the base class's success
    // and failure handlers.
    switch (ApplyProjectEdit(session_, request)) {
    case EditOutcome::Changed: OkSucceeded(); break;
    case EditOutcome::Refused: OkFailed(); break;
    case EditOutcome::Declined: reject(); break;
    }
}

}  // namespace zepa::gui
