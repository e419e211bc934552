/*
 * Runs a modal dialog that collects the settings for a new project and hands them to core: a type
 * and a method (two radio choices each), a directory and file name, an equipment entry and a part.
 * Execute resets every control from BeginNewProject's defaults, fills the part list for the chosen
 * equipment and blocks in exec(). The widgets' signals route to TypeOrMethodChanged,
 * EquipmentChanged, Browse, Ok and Quit, which read the checked ids back as NewProjectType and
 * NewProjectMethod. Ok packs the controls into a NewProjectRequest for CreateNewProject, and the
 * base's OkSucceeded or OkFailed follows its result. Quit sets quitRequested_ before rejecting, so
 * the caller can tell quitting the program from a plain cancel.
 */
#include "gui/TWinPrjNew.h"

#include "core/platform/Paths.h"
#include "core/session/ProjectTexts.h"
#include "core/session/Session.h"
#include "gui/DialogParts.h"
#include "gui/Text1250.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

// A radio group of two items whose ids are the enum values.
QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, const char* caption, QButtonGroup*& group,
                          const char* first, const char* second)
{
    // Ids count from 0 in the order the two items are given, so the first caption must belong to
    // the enum value 0 and the second to 1; TypeButton, MethodButton, Type and Method all rely on
    // that numbering.
    auto* box = new QGroupBox(Text(caption), parent);
    box->setObjectName(Text(name));
    // The button group is a child of the box, so it is deleted with the box.
    group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const char* item : {first, second}) {
        auto* radio = new QRadioButton(Text(item), box);
        // Buttons are named after the group with their id appended, e.g. "rgrpPrjType0" and
        // "rgrpPrjType1".
        radio->setObjectName(Text(name) + QString::number(id));
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return box;
}

// Unlike MakeRadioGroup, the object name goes on the combo box and not on the group box around it.
QGroupBox* MakeComboGroup(QWidget* parent, const char* name, const char* caption, QComboBox*& combo)
{
    auto* box = new QGroupBox(Text(caption), parent);
    combo = new QComboBox(box);
    combo->setObjectName(Text(name));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(combo);
    return box;
}

}  // namespace

TWinPrjNew::TWinPrjNew(Session& session, ProjectShell& shell, QWidget* parent)
    : TWinPrjBase(parent), session_(session), shell_(shell)
{
    setObjectName(QStringLiteral("TWinPrjNew"));
    setWindowTitle(Text(prjtexts::kNewProjectCaption));

    // kPrjTypeAsm gets id 0 and kPrjTypeCod id 1; Type() tests only for the Cod id.
    rgrpPrjType_ = MakeRadioGroup(this, "rgrpPrjType", prjtexts::kPrjTypeGroup, prjType_, prjtexts::kPrjTypeAsm,
                                  prjtexts::kPrjTypeCod);
    rgrpMethod_ = MakeRadioGroup(this, "rgrpMethod", prjtexts::kMethodGroup, method_, prjtexts::kMethodTemplate,
                                 prjtexts::kMethodExisting);

    nameGroup_ = new QGroupBox(this);
    nameGroup_->setObjectName(QStringLiteral("grpPrjName"));
    laedPath_ = new QLineEdit(nameGroup_);
    laedPath_->setObjectName(QStringLiteral("laedPath"));
    // The user cannot type a path; only Execute, TypeOrMethodChanged and Browse set it.
    laedPath_->setReadOnly(true);
    laedName_ = new QLineEdit(nameGroup_);
    laedName_->setObjectName(QStringLiteral("laedName"));
    auto* pathLabel = new QLabel(Text(prjtexts::kPathLabel), nameGroup_);
    pathLabel->setBuddy(laedPath_);
    auto* nameLabel = new QLabel(Text(prjtexts::kNameLabel), nameGroup_);
    nameLabel->setBuddy(laedName_);
    QPushButton* btnPrjSel = MakeButton(nameGroup_, "btnPrjSel", prjtexts::kBrowse);
    auto* names = new QGridLayout(nameGroup_);
    names->addWidget(pathLabel, 0, 0);
    names->addWidget(laedPath_, 0, 1);
    names->addWidget(nameLabel, 1, 0);
    names->addWidget(laedName_, 1, 1);
    names->addWidget(btnPrjSel, 1, 2);

    QGroupBox* partGroup = MakeComboGroup(this, "comboPart", prjtexts::kPartGroup, comboPart_);
    QGroupBox* eqpGroup = MakeComboGroup(this, "comboEqpSel", prjtexts::kEquipmentGroup, comboEqpSel_);
    // Filled once, so a row of this combo is a position in EquipmentChoices(); Execute selects it
    // from start.equipmentEntry, and FillParts and Ok pass the row on as the entry.
    for (const EquipmentChoice& choice : EquipmentChoices())
        comboEqpSel_->addItem(FromWin1250(choice.text));

    QPushButton* btnOK = MakeButton(this, "btnOK", prjtexts::kOk);
    btnOK->setDefault(true);
    QPushButton* btnCancel = MakeButton(this, "btnCancel", prjtexts::kCancel);
    QPushButton* btnHelp = MakeButton(this, "btnHelp", prjtexts::kHelp);
    QPushButton* btnQuit = MakeButton(this, "btnQuit", prjtexts::kQuitButton);
    btnImportHex_ = MakeButton(this, "btnImportHex", prjtexts::kImportHexButton);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnImportHex_);
    buttons->addWidget(btnQuit);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto* choices = new QHBoxLayout;
    choices->addWidget(eqpGroup);
    choices->addWidget(partGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgrpPrjType_);
    layout->addWidget(rgrpMethod_);
    layout->addWidget(nameGroup_);
    layout->addLayout(choices);
    layout->addLayout(buttons);

    // idClicked comes only from clicks, not from setChecked, so the resets in Execute do not clear
    // the path and name that Execute has just filled in.
    connect(prjType_, &QButtonGroup::idClicked, this, [this] { TypeOrMethodChanged(); });
    connect(method_, &QButtonGroup::idClicked, this, [this] { TypeOrMethodChanged(); });
    // activated comes only from a user's choice, not from setCurrentIndex, so Execute calls
    // FillParts itself after selecting the equipment.
    connect(comboEqpSel_, &QComboBox::activated, this, [this] { EquipmentChanged(); });
    connect(btnPrjSel, &QPushButton::clicked, this, [this] { Browse(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Ok(); });
    // Cancel rejects directly and leaves quitRequested_ false.
    connect(btnCancel, &QPushButton::clicked, this, &TWinPrjNew::reject);
    // With no handler set, Help does nothing.
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(prjtexts::kNewProjectHelp);
    });
    connect(btnQuit, &QPushButton::clicked, this, [this] { Quit(); });
    connect(btnImportHex_, &QPushButton::clicked, this, [this] {
        if (onImportHex)
            onImportHex();
    });

    // A blank is typed into the name, not taken for OK.
    WatchKeys(btnOK, laedName_);
}

// Gives a null pointer for a value that has no button in the group.
QRadioButton* TWinPrjNew::TypeButton(NewProjectType type) const
{
    return qobject_cast<QRadioButton*>(prjType_->button(static_cast<int>(type)));
}

QRadioButton* TWinPrjNew::MethodButton(NewProjectMethod method) const
{
    return qobject_cast<QRadioButton*>(method_->button(static_cast<int>(method)));
}

NewProjectType TWinPrjNew::Type() const
{
    // Any other id, including -1 when no button is checked, reads as Asm.
    return prjType_->checkedId() == static_cast<int>(NewProjectType::Cod) ? NewProjectType::Cod : NewProjectType::Asm;
}

NewProjectMethod TWinPrjNew::Method() const
{
    // Likewise, anything but the ExistingSource id reads as Template.
    return method_->checkedId() == static_cast<int>(NewProjectMethod::ExistingSource) ? NewProjectMethod::ExistingSource
                                                                                       : NewProjectMethod::Template;
}

bool TWinPrjNew::Execute()
{
    // Empty strings make the path fall back to the default from BeginNewProject and leave the name
    // empty.
    return Execute(std::string(), std::string());
}

bool TWinPrjNew::Execute(const std::string& directory, const std::string& name)
{
    // Each run starts with a cleared result and the quit flag off, so a previous run's outcome
    // does not carry over.
    ResetResult();
    quitRequested_ = false;
    // setChecked emits no idClicked, so the method group and the hex import button are enabled by
    // hand to match the Asm default.
    TypeButton(NewProjectType::Asm)->setChecked(true);
    MethodButton(NewProjectMethod::Template)->setChecked(true);
    rgrpMethod_->setEnabled(true);
    btnImportHex_->setEnabled(true);

    const NewProjectStart start = BeginNewProject(session_);
    // A non-empty directory argument wins; e.g. Execute("", "demo") shows start.path and the name
    // demo.
    laedPath_->setText(QString::fromStdString(directory.empty() ? start.path : directory));
    laedName_->setText(QString::fromStdString(name));
    // The equipment must be selected before FillParts, which reads its current row, and the part
    // position can only be applied once that list is filled.
    comboEqpSel_->setCurrentIndex(start.equipmentEntry);
    FillParts();
    comboPart_->setCurrentIndex(start.partPosition);
    laedName_->setFocus();

    // exec() blocks until the dialog closes; Confirmed() from the base then gives the result.
    exec();
    return Confirmed();
}

void TWinPrjNew::TypeOrMethodChanged()
{
    // A COD project disables the method group and the hex import. Any change of type or method
    // resets the path to the session's project directory and clears the name and the part, so a
    // file chosen under the previous choice is not kept.
    const bool asmProject = Type() == NewProjectType::Asm;
    rgrpMethod_->setEnabled(asmProject);
    btnImportHex_->setEnabled(asmProject);
    laedPath_->setText(QString::fromStdString(session_.Dirs().project));
    laedName_->clear();
    comboPart_->setCurrentIndex(-1);
}

void TWinPrjNew::EquipmentChanged()
{
    FillParts();
    // The user must pick a part again; until then Ok sends procType 0.
    comboPart_->setCurrentIndex(-1);
}

void TWinPrjNew::FillParts()
{
    comboPart_->clear();
    for (const PartChoice& part : PartsForEntry(comboEqpSel_->currentIndex()))
        comboPart_->addItem(QString::fromStdString(part.displayName), part.index);
}

void TWinPrjNew::Browse()
{
    std::string directory = laedPath_->text().toStdString();
    if (directory.empty())
        directory = session_.Dirs().project;
    // A directory with a file name in it opens with that file proposed.
    const std::string start = WithTrailingSlash(directory) + laedName_->text().toStdString();
    // A project from a template is a new file: the save dialog lets the user name it, and make a new
    // folder for it. Existing sources and debug files are opened.
    const bool newFile = Type() == NewProjectType::Asm && Method() == NewProjectMethod::Template;
    Ui& ui = session_.GetUi();
    const std::string filter = BrowseFilter(Type(), Method());
    const std::optional<std::string> chosen = newFile ? ui.SaveFileName(prjtexts::kBrowseTitle, start, filter)
                                                      : ui.OpenFileName(prjtexts::kBrowseTitle, start, filter);
    // A cancelled file dialog leaves both fields as they were.
    if (!chosen)
        return;
    // The chosen file is made absolute against the work directory and split into the path and name
    // fields.
    const PathParts parts = SplitPath(FullPath(*chosen, session_.Dirs().work));
    laedPath_->setText(QString::fromStdString(parts.directory));
    laedName_->setText(QString::fromStdString(parts.name));
}

void TWinPrjNew::Ok()
{
    NewProjectRequest request;
    request.type = Type();
    request.method = Method();
    request.path = laedPath_->text().toStdString();
    // Qt's toStdString gives UTF-8 here, unlike the Windows-1250 conversion used for the equipment
    // texts.
    request.name = laedName_->text().toStdString();  // file names keep the file system's encoding
    request.equipmentEntry = comboEqpSel_->currentIndex();
    // No selected part (row -1 after a type, method or equipment change) sends 0; otherwise the
    // item's data from FillParts.
    request.procType = comboPart_->currentIndex() >= 0 ? comboPart_->currentData().toInt() : 0;
    // CreateNewProject does the checks and writes the files; its result alone chooses between the
    // base's success and failure handling.
    if (CreateNewProject(session_, shell_, request))
        OkSucceeded();
    else
        OkFailed();
}

void TWinPrjNew::Quit()
{
    // Any answer but Yes leaves the dialog open.
    if (session_.GetUi().Message(MsgKind::Confirmation, prjtexts::kQuitConfirmation, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    // The flag is set before reject(), so a caller that sees Execute return false can then read
    // QuitRequested().
    quitRequested_ = true;
    reject();
}

bool TWinPrjNew::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the name group or on either edit, the read-only path edit included, opens
    // Browse. Returning true consumes the event, so the edit does not also handle the
    // double-click.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == nameGroup_ || watched == laedPath_ || watched == laedName_)) {
        Browse();
        return true;
    }
    // All other events go to the base class filter.
    return TWinPrjBase::eventFilter(watched, event);
}

}  // namespace zepa::gui
