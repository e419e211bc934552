/*
 * Builds the build options dialog with an assembler page and a language tool page, and moves a
 * BuildOptionsForm between the project's settings and the controls. Execute loads the form from
 * the session's project and Show writes it into the controls; Form reads the controls back into a
 * new form, which the F4 string, both default buttons and OK all start from. The four assembler
 * choice groups use button ids equal to the option values, so no mapping table is needed either
 * way. Enabling on the tool page and the memo's line limit follow each change, and OK stores the
 * form into the project.
 */
#include "gui/TWinPrjBuildOpt.h"

#include "core/session/Session.h"
#include "core/settings/BuildOptionTexts.h"
#include "core/settings/LanguageTool.h"
#include "gui/DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <iterator>

namespace zepa::gui {

namespace t = build_option_texts;

namespace {

// Paths, command lines and the control file go to the file system and to programs, which take UTF-8.
QString Local(const std::string& text)
{
    return QString::fromStdString(text);
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(Text(name));
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QWidget* buddy)
{
    auto* label = new QLabel(Text(caption), parent);
    label->setBuddy(buddy);
    return label;
}

// One radio group: object name, caption, and `count` item captions, whose positions become the
// button ids.
struct GroupSpec {
    const char* name;
    const char* caption;
    const char* const* items;
    int count;
};

}  // namespace

TWinPrjBuildOpt::TWinPrjBuildOpt(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinPrjBuildOpt"));
    setWindowTitle(Text(t::kBuildOptionsCaption));
    setModal(true);

    pages_ = Named(new QTabWidget(this), "PageControl");
    asmPage_ = MakeAssemblerPage();
    toolPage_ = MakeLanguageToolPage();
    pages_->addTab(asmPage_, Text(t::kAssemblerPage));
    pages_->addTab(toolPage_, Text(t::kLanguageToolPage));

    QPushButton* ok = MakeButton(this, "btnOK", t::kOk);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(this, "btnCancel", t::kCancel);
    QPushButton* help = MakeButton(this, "btnHelp", t::kHelp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TWinPrjBuildOpt::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(t::kBuildOptionsHelp);
    });
    // F4 reaches the dialog from every control, also from those that have a use of their own for it.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// True when the key was F4 and has been handled; the keypad flag is masked out, so F4 carrying
// only that flag still counts. The string shown is built from the form on screen, not from the
// stored settings.
bool TWinPrjBuildOpt::ShowStringKey(const QKeyEvent* event)
{
    // F4 alone; Shift+F4 is another key.
    if (event->key() != Qt::Key_F4 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    Form().ShowOptionString(session_.GetUi());
    return true;
}

bool TWinPrjBuildOpt::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key before the watched child sees it.
    if (event->type() == QEvent::KeyPress && ShowStringKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TWinPrjBuildOpt::keyPressEvent(QKeyEvent* event)
{
    // Reached when the dialog itself has focus and no child filter took the key.
    if (!ShowStringKey(event))
        QDialog::keyPressEvent(event);
}

QWidget* TWinPrjBuildOpt::MakeAssemblerPage()
{
    auto* page = Named(new QWidget, "TabAssembler");
    // The order, radix, warning, hex, macro, is the one ShowAssembler's choices use; Form reads
    // groups_ through the Radix, Warning, Hex and Macro indexes.
    const GroupSpec specs[kGroups] = {
        {"rgrpRadix", t::kRadixGroup, t::kRadixItems, static_cast<int>(std::size(t::kRadixItems))},
        {"rgrpWarning", t::kWarningGroup, t::kWarningItems, static_cast<int>(std::size(t::kWarningItems))},
        {"rgrpHexOutput", t::kHexGroup, t::kHexItems, static_cast<int>(std::size(t::kHexItems))},
        {"rgrpMacro", t::kMacroGroup, t::kMacroItems, static_cast<int>(std::size(t::kMacroItems))},
    };
    auto* groupGrid = new QGridLayout;
    for (int g = 0; g < kGroups; ++g) {
        auto* box = Named(new QGroupBox(Text(specs[g].caption), page), specs[g].name);
        auto* boxLayout = new QVBoxLayout(box);
        groups_[static_cast<std::size_t>(g)] = new QButtonGroup(box);
        for (int i = 0; i < specs[g].count; ++i) {
            auto* radio = new QRadioButton(Text(specs[g].items[i]), box);
            // Radio names add the item's index to the group's name, e.g. rgrpRadix0.
            radio->setObjectName(Text(specs[g].name) + QString::number(i));
            groups_[static_cast<std::size_t>(g)]->addButton(radio, i);  // the ids are the choices' values
            boxLayout->addWidget(radio);
        }
        boxLayout->addStretch();
        // Two boxes per row: the four groups land at cells (0,0), (0,1), (1,0) and (1,1).
        groupGrid->addWidget(box, g / 2, g % 2);
    }

    errorFile_ = Named(new QCheckBox(Text(t::kErrorFile), page), "chkErrorFile");
    listFile_ = Named(new QCheckBox(Text(t::kListFile), page), "chkListFile");
    crossReference_ = Named(new QCheckBox(Text(t::kCrossReference), page), "chkCrossRef");
    objectFile_ = Named(new QCheckBox(Text(t::kObjectFile), page), "chkObjectFile");
    caseSensitive_ = Named(new QCheckBox(Text(t::kCaseSensitive), page), "chkCaseSensitive");
    projectProcessor_ = Named(new QCheckBox(Text(t::kProjectProcessor), page), "chkProcessorType");
    quietMode_ = Named(new QCheckBox(Text(t::kQuietMode), page), "chkQuietMode");
    auto* boxes = new QVBoxLayout;
    for (QCheckBox* box :
         {errorFile_, listFile_, crossReference_, objectFile_, caseSensitive_, projectProcessor_, quietMode_})
        boxes->addWidget(box);
    boxes->addStretch();

    tabSize_ = Named(new QSpinBox(page), "spinTabSize");
    // The spin box clamps any value outside this range, also a stored tab size shown by
    // ShowAssembler.
    tabSize_->setRange(kTabSizeMin, kTabSizeMax);
    extraOptions_ = Named(new QLineEdit(page), "editExtraOptions");
    QPushButton* defaults = MakeButton(page, "btnDefault", t::kDefaultButton);
    auto* bottom = new QGridLayout;
    bottom->addWidget(MakeLabel(page, t::kTabSize, tabSize_), 0, 0);
    bottom->addWidget(tabSize_, 0, 1);
    bottom->addWidget(defaults, 0, 3);
    bottom->addWidget(MakeLabel(page, t::kExtraOptions, extraOptions_), 1, 0);
    bottom->addWidget(extraOptions_, 1, 1, 1, 3);
    // Column 2 takes the spare width, which pushes the default button to the right edge.
    bottom->setColumnStretch(2, 1);

    auto* top = new QHBoxLayout;
    // The radio groups get two thirds of the width, the check boxes one third.
    top->addLayout(groupGrid, 2);
    top->addLayout(boxes, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(defaults, &QPushButton::clicked, this, &TWinPrjBuildOpt::DefaultPressed);
    return page;
}

QWidget* TWinPrjBuildOpt::MakeLanguageToolPage()
{
    auto* page = Named(new QWidget, "TabLanguageTool");
    toolUse_ = Named(new QCheckBox(Text(t::kToolUse), page), "chkLngToolUse");
    toolLabel_ = Named(new QLabel(page), "labelLngTool");
    suite_ = Named(new QComboBox(page), "comboSuite");
    for (const std::string& name : LanguageToolSuiteNames())
        suite_->addItem(Local(name));
    setDefaults_ = MakeButton(page, "btnSetDefaults", t::kSetDefaults);
    executable_ = Named(new QLineEdit(page), "editExecutable");
    browseExecutable_ = MakeButton(page, "btnBrowseExecutable", t::kBrowseButton);
    commandLine_ = Named(new QLineEdit(page), "editCmdLine");
    controlFileUse_ = Named(new QCheckBox(Text(t::kControlFileUse), page), "chkCtrlFileUse");
    controlFile_ = Named(new QLineEdit(page), "editCtrlFile");
    browseControlFile_ = MakeButton(page, "btnBrowseCtrlFile", t::kBrowseButton);
    memo_ = Named(new QPlainTextEdit(page), "memoCtrlFile");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = memo_->font();
    // The TypeWriter hint picks a fixed-width font where no family answers to monospace.
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    memo_->setFont(fixed);

    auto* layout = new QGridLayout(page);
    int row = 0;
    layout->addWidget(toolUse_, row, 0);
    // row++ on a row's last widget moves on to the next grid row; spans of 2 or 3 columns fill the
    // three columns.
    layout->addWidget(toolLabel_, row++, 1, 1, 2);
    layout->addWidget(suite_, row, 0, 1, 2);
    layout->addWidget(setDefaults_, row++, 2);
    layout->addWidget(MakeLabel(page, t::kExecutable, executable_), row++, 0, 1, 3);
    layout->addWidget(executable_, row, 0, 1, 2);
    layout->addWidget(browseExecutable_, row++, 2);
    layout->addWidget(MakeLabel(page, t::kCommandLine, commandLine_), row++, 0, 1, 3);
    layout->addWidget(commandLine_, row++, 0, 1, 3);
    layout->addWidget(controlFileUse_, row++, 0, 1, 3);
    layout->addWidget(MakeLabel(page, t::kControlFile, controlFile_), row++, 0, 1, 3);
    layout->addWidget(controlFile_, row, 0, 1, 2);
    layout->addWidget(browseControlFile_, row++, 2);
    layout->addWidget(memo_, row, 0, 1, 3);
    // Only the memo's row and the middle column grow with the dialog.
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(1, 1);

    connect(toolUse_, &QCheckBox::toggled, this, &TWinPrjBuildOpt::UpdateEnabling);
    connect(controlFileUse_, &QCheckBox::toggled, this, &TWinPrjBuildOpt::UpdateEnabling);
    connect(setDefaults_, &QPushButton::clicked, this, &TWinPrjBuildOpt::SetDefaultsPressed);
    connect(browseExecutable_, &QPushButton::clicked, this, &TWinPrjBuildOpt::BrowseExecutable);
    connect(browseControlFile_, &QPushButton::clicked, this, &TWinPrjBuildOpt::BrowseControlFile);
    // Each change, typed or pasted, is checked against the line limit.
    connect(memo_, &QPlainTextEdit::textChanged, this, &TWinPrjBuildOpt::LimitMemo);
    return page;
}

bool TWinPrjBuildOpt::Execute()
{
    const ProjectSettings& project = session_.Project();
    Show(BuildOptionsForm::Load(project));
    // FirstBuildOptionsPage picks the page from the project type; any answer other than Assembler
    // opens the tool page.
    pages_->setCurrentWidget(FirstBuildOptionsPage(project.ProjectType) == BuildOptionsPage::Assembler ? asmPage_
                                                                                                        : toolPage_);
    return exec() == QDialog::Accepted;
}

void TWinPrjBuildOpt::Show(const BuildOptionsForm& form)
{
    ShowAssembler(form);
    ShowTool(form.tool);
}

void TWinPrjBuildOpt::ShowAssembler(const BuildOptionsForm& form)
{
    const BuildOptions& a = form.assembler;
    // The option values become button ids, matching the ids given in MakeAssemblerPage.
    const int choices[kGroups] = {static_cast<int>(a.radix), static_cast<int>(a.warningLevel),
                                  static_cast<int>(a.hexFormat), static_cast<int>(a.macroExpansion)};
    for (int g = 0; g < kGroups; ++g)
        groups_[static_cast<std::size_t>(g)]->button(choices[g])->setChecked(true);
    crossReference_->setChecked(a.crossReference);
    caseSensitive_->setChecked(a.caseSensitive);
    projectProcessor_->setChecked(a.projectProcessor);
    quietMode_->setChecked(a.quietMode);
    tabSize_->setValue(a.tabSize);
    extraOptions_->setText(Local(a.extraOptions));
    // The listing switches come from form.listing, kept apart from the assembler options though
    // they share the page.
    errorFile_->setChecked(form.listing.errorFile);
    listFile_->setChecked(form.listing.listFile);
    objectFile_->setChecked(form.listing.objectFile);
}

void TWinPrjBuildOpt::ShowTool(const LanguageToolSettings& tool)
{
    toolUse_->setChecked(tool.use);
    // A suite index outside the combo's entries shows no selection (-1); Form then reads -1 back.
    suite_->setCurrentIndex(tool.suite >= 0 && tool.suite < suite_->count() ? tool.suite : -1);
    executable_->setText(Local(tool.executable));
    commandLine_->setText(Local(tool.commandLine));
    controlFileUse_->setChecked(tool.useControlFile);
    controlFile_->setText(Local(tool.controlFile));
    QStringList lines;
    for (const std::string& line : tool.controlLines)
        lines.append(Local(line));
    // Lines are joined with newlines and Form splits them again, so an empty list shows as one
    // empty line and comes back as one empty string.
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
    // Called directly because setChecked emits toggled only when the state changes.
    UpdateEnabling();
}

BuildOptionsForm TWinPrjBuildOpt::Form() const
{
    // Reads every control into a new form, so the result holds unsaved edits; nothing is stored
    // here.
    BuildOptionsForm form;
    BuildOptions& a = form.assembler;
    a.radix = static_cast<AsmRadix>(groups_[Radix]->checkedId());
    a.warningLevel = static_cast<AsmWarningLevel>(groups_[Warning]->checkedId());
    a.hexFormat = static_cast<AsmHexFormat>(groups_[Hex]->checkedId());
    a.macroExpansion = static_cast<AsmMacroExpansion>(groups_[Macro]->checkedId());
    a.crossReference = crossReference_->isChecked();
    a.caseSensitive = caseSensitive_->isChecked();
    a.projectProcessor = projectProcessor_->isChecked();
    a.quietMode = quietMode_->isChecked();
    a.tabSize = tabSize_->value();
    a.extraOptions = extraOptions_->text().toStdString();
    form.listing = {errorFile_->isChecked(), listFile_->isChecked(), objectFile_->isChecked()};

    LanguageToolSettings& tool = form.tool;
    tool.use = toolUse_->isChecked();
    tool.suite = suite_->currentIndex();
    tool.executable = executable_->text().toStdString();
    tool.commandLine = commandLine_->text().toStdString();
    tool.useControlFile = controlFileUse_->isChecked();
    tool.controlFile = controlFile_->text().toStdString();
    // Each memo line becomes one control line; a trailing newline adds an empty last line.
    for (const QString& line : memo_->toPlainText().split(QLatin1Char('\n')))
        tool.controlLines.push_back(line.toStdString());
    return form;
}

void TWinPrjBuildOpt::UpdateEnabling()
{
    // LanguageToolControls decides from the two boxes which label to show and which of the two
    // control sets is enabled.
    const LanguageToolEnabling enabling = LanguageToolControls(toolUse_->isChecked(), controlFileUse_->isChecked());
    toolLabel_->setText(Text(enabling.label));
    for (QWidget* widget : std::initializer_list<QWidget*>{suite_, setDefaults_, executable_, browseExecutable_,
                                                           commandLine_, controlFileUse_})
        widget->setEnabled(enabling.toolControls);
    for (QWidget* widget : std::initializer_list<QWidget*>{controlFile_, browseControlFile_, memo_})
        widget->setEnabled(enabling.controlFileControls);
}

void TWinPrjBuildOpt::LimitMemo()
{
    // limitingMemo_ stops the textChanged that removeSelectedText emits itself from starting a
    // second cut.
    if (limitingMemo_ || memo_->blockCount() <= kBldLngLinesMax)
        return;
    limitingMemo_ = true;
    // Cut from the end of the last line kept, so what was typed or pasted beyond it is seen to go.
    QTextCursor cut(memo_->document()->findBlockByNumber(kBldLngLinesMax - 1));
    cut.movePosition(QTextCursor::EndOfBlock);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    limitingMemo_ = false;
}

void TWinPrjBuildOpt::DefaultPressed()
{
    // Defaults start from the form on screen and are shown only when SetAssemblerDefaults returns
    // true; otherwise the page stays as it was.
    BuildOptionsForm form = Form();
    if (form.SetAssemblerDefaults(session_.GetUi()))
        ShowAssembler(form);
}

void TWinPrjBuildOpt::SetDefaultsPressed()
{
    BuildOptionsForm form = Form();
    // Compared afterwards so ShowTool, which rewrites every tool control, runs only when the
    // defaults changed something.
    const LanguageToolSettings before = form.tool;
    // The defaults are given the project's processor type, its directory and its name.
    form.SetToolDefaults(session_.GetUi(), session_.Project().ProcType, session_.Dirs().project,
                         session_.Dirs().projectName);
    if (!(form.tool == before))
        ShowTool(form.tool);
}

namespace {

// Where a file chooser starts: the folder of the name already given, else the project's.
std::string StartDirectory(const QString& current, const std::string& projectDirectory)
{
    const QFileInfo info(current);
    // Example: /opt/tools/asm in an existing /opt/tools gives /opt/tools; a bare asm, being
    // relative, or a folder that no longer exists gives the project directory.
    if (!current.isEmpty() && info.isAbsolute() && info.dir().exists())
        return info.absolutePath().toStdString();
    return projectDirectory;
}

}  // namespace

void TWinPrjBuildOpt::BrowseExecutable()
{
    const auto chosen = session_.GetUi().OpenFileName(
        t::kBrowseTitle, StartDirectory(executable_->text(), session_.Dirs().project), t::kExecutableFilter);
    // No chosen name leaves the edit as it was.
    if (chosen)
        executable_->setText(Local(*chosen));
}

void TWinPrjBuildOpt::BrowseControlFile()
{
    // The build creates the file, so a name that does not exist yet is a fine answer.
    const auto chosen = session_.GetUi().SaveFileName(
        t::kBrowseTitle, StartDirectory(controlFile_->text(), session_.Dirs().project), t::kAnyFileFilter);
    if (chosen)
        controlFile_->setText(Local(*chosen));
}

void TWinPrjBuildOpt::Accept()
{
    // Both pages are stored together at OK; before it only the dialog's controls change, so Cancel
    // leaves the project as it was.
    Form().Store(session_.Project());
    accept();
}

}  // namespace zepa::gui
