/*
 * Builds the five-page global options dialog and keeps its controls in step with a
 * GlobalOptionsEdit that is attached only while Execute runs. Fill copies the edit's state into
 * the controls with filling_ set, so the change handlers, which pass each list or box change
 * straight on to the edit, stay quiet while it runs. Base and serial edits are checked only when
 * left or at OK: LeaveBase and LeaveSerial hand the text to the edit, report any refusal through
 * Ui, and then show the edit's own text again. Confirm accepts only when every pending entry was
 * kept.
 */
#include "gui/TWinOptGlob.h"

#include "core/hw/EquipmentNames.h"
#include "core/platform/Ui.h"
#include "core/settings/OptionsDialogTexts.h"
#include "gui/Text1250.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

using namespace options_texts;

// Slack added below the last row, on top of the rows and the two frame edges, when a list's fixed
// height is computed.
constexpr int kListRowPadding = 6;
constexpr int kBaseEditWidth = 220;
constexpr int kSerialEditWidth = 80;
// The number of digits a serial may have; the edit accepts one more character (see MakeUsbPage).
constexpr int kSerialDigits = 4;

// A list as tall as its entries, so a page shows all of them without scrolling.
QListWidget* MakeList(const QString& name, const QStringList& entries, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(entries);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rows = static_cast<int>(entries.size());
    // Example: rows 18 pixels high, 5 entries and a frame width of 1 give 18*5 + 2 + 6 = 98
    // pixels. Row 0's size hint is used for every row.
    list->setFixedHeight(list->sizeHintForRow(0) * rows + 2 * list->frameWidth() + kListRowPadding);
    return list;
}

// Wraps one content widget in a titled box whose height never grows past what the content needs.
QGroupBox* Group(const char* title, QWidget* content, QWidget* parent)
{
    auto* group = new QGroupBox(Text(title), parent);
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// Gives the page's part of object names, such as ListPortAlpha; VxUsb is returned after the
// switch, so every path returns a value.
const char* PageName(EquipmentPage page)
{
    switch (page) {
    case EquipmentPage::Alpha: return "Alpha";
    case EquipmentPage::Beta: return "Beta";
    case EquipmentPage::VxUsb: break;
    }
    return "VxUsb";
}

// A negative row also clears the selection, so the list shows no choice at all rather than keeping
// an old highlight.
void SelectRow(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    if (row < 0)
        list->clearSelection();
}

}  // namespace

// Builds all pages and buttons; the controls stay empty until Execute fills them from an edit.
TWinOptGlob::TWinOptGlob(Ui& ui, QWidget* parent) : QDialog(parent), ui_(ui)
{
    setObjectName(QStringLiteral("TWinOptGlob"));
    setWindowTitle(Text(kGlobalCaption));
    setModal(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    pages_->addTab(MakePortPage(EquipmentPage::Alpha), Text(kPageAlpha));
    pages_->addTab(MakePortPage(EquipmentPage::Beta), Text(kPageBeta));
    pages_->addTab(MakeUsbPage(), Text(kPageVxUsb));
    pages_->addTab(MakeEditorPage(), Text(kPageEditor));
    pages_->addTab(MakeOtherPage(), Text(kPageOther));

    ok_ = new QPushButton(Text(kOk), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(Text(kCancel), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(Text(kHelp), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    // OK goes through Confirm, which may keep the dialog open; Cancel rejects without checking any
    // pending entry.
    connect(ok_, &QPushButton::clicked, this, &TWinOptGlob::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(kGlobalHelpTopic);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
}

QWidget* TWinOptGlob::MakePortPage(EquipmentPage page)
{
    auto* widget = new QWidget(this);
    // Every page other than Alpha writes beta_, so this is called only for the two port pages.
    PortPage& controls = page == EquipmentPage::Alpha ? alpha_ : beta_;
    QStringList entries;
    for (const char* entry : kPortEntries)
        entries << Text(entry);
    // Object names join a fixed prefix with the page name, e.g. ListPortBeta and EditBaseBeta.
    controls.ports = MakeList(QStringLiteral("ListPort%1").arg(Text(PageName(page))), entries, widget);
    controls.base = new QLineEdit(widget);
    controls.base->setObjectName(QStringLiteral("EditBase%1").arg(Text(PageName(page))));
    controls.base->setMinimumWidth(kBaseEditWidth);

    auto* portBox = new QWidget(widget);
    auto* portLayout = new QVBoxLayout(portBox);
    portLayout->setContentsMargins(0, 0, 0, 0);
    portLayout->addWidget(controls.ports);
    auto* baseLabel = new QLabel(Text(kBaseLabel), portBox);
    baseLabel->setBuddy(controls.base);
    portLayout->addWidget(baseLabel);
    portLayout->addWidget(controls.base);

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(Group(kPortGroup, portBox, widget));
    layout->addWidget(Group(kConnectorGroup, MakeConnectorList(page, widget), widget));
    layout->addStretch();

    // The port's base follows the list at once; a typed base is checked when the edit is left.
    connect(controls.ports, &QListWidget::currentRowChanged, this, [this, page](int row) {
        // Ignored while Fill sets rows, when no edit is attached, and for the -1 row a cleared
        // list reports.
        if (filling_ || !edit_ || row < 0)
            return;
        // Choosing a port can change both the base text and whether it may be edited, so ShowBase
        // runs right after.
        edit_->SelectPort(page, row);
        ShowBase(page);
    });
    connect(controls.base, &QLineEdit::editingFinished, this, [this, page] { LeaveBase(page); });
    return widget;
}

QListWidget* TWinOptGlob::MakeConnectorList(EquipmentPage page, QWidget* parent)
{
    QStringList entries;
    for (const char* entry : kConnectorEntries)
        entries << Text(entry);
    QListWidget* list = MakeList(QStringLiteral("ListConnector%1").arg(Text(PageName(page))), entries, parent);
    (page == EquipmentPage::Alpha ? alphaConnector_ : page == EquipmentPage::Beta ? betaConnector_ : usbConnector_) =
        list;
    connect(list, &QListWidget::currentRowChanged, this, [this, page](int row) {
        // Row 1 means the training board and row 0 the other entry; Fill uses the same mapping.
        if (!filling_ && edit_ && row >= 0)
            edit_->SetTrainingBoard(page, row == 1);
    });
    return list;
}

QWidget* TWinOptGlob::MakeUsbPage()
{
    auto* widget = new QWidget(this);
    serial_ = new QLineEdit(widget);
    serial_->setObjectName(QStringLiteral("EditSerialNo"));
    serial_->setMaxLength(kSerialDigits + 1);  // room for a fifth digit, so that 10000 is refused, not cut
    serial_->setFixedWidth(kSerialEditWidth);
    auto* serialLabel = new QLabel(Text(kSerialLabel), widget);
    serialLabel->setBuddy(serial_);
    auto* serialRow = new QHBoxLayout;
    serialRow->addWidget(serialLabel);
    serialRow->addWidget(serial_);
    serialRow->addStretch();

    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(serialRow);
    layout->addWidget(Group(kConnectorGroup, MakeConnectorList(EquipmentPage::VxUsb, widget), widget));
    layout->addStretch();
    // The serial is checked when the edit loses focus or Return is pressed, not on each keystroke.
    connect(serial_, &QLineEdit::editingFinished, this, [this] { LeaveSerial(); });
    return widget;
}

QWidget* TWinOptGlob::MakeEditorPage()
{
    auto* widget = new QWidget(this);
    editor_ = new QCheckBox(Text(kExternalEditorBox), widget);
    editor_->setObjectName(QStringLiteral("CheckExternalEditor"));
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(editor_);
    layout->addStretch();
    connect(editor_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && edit_)
            edit_->SetExternalEditor(on);
    });
    return widget;
}

QWidget* TWinOptGlob::MakeOtherPage()
{
    auto* widget = new QWidget(this);
    QStringList entries;
    // Entries follow the order of NewProjectEquipmentKinds, and the row number is what reaches
    // SelectEquipmentEntry.
    for (EquipmentKind kind : NewProjectEquipmentKinds())
        entries << QString::fromStdString(EquipmentLongName(kind));
    equipment_ = MakeList(QStringLiteral("ListEquipment"), entries, widget);
    openLast_ = new QCheckBox(Text(kOpenLastProjectBox), widget);
    openLast_->setObjectName(QStringLiteral("CheckOpenLastProject"));
    // The last project is always opened at start; the box only says so.
    openLast_->setChecked(true);
    openLast_->setEnabled(false);

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(Group(kEquipmentGroup, equipment_, widget));
    layout->addWidget(openLast_);
    layout->addStretch();
    connect(equipment_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && edit_)
            edit_->SelectEquipmentEntry(row);
    });
    return widget;
}

QListWidget* TWinOptGlob::PortList(EquipmentPage page) const
{
    switch (page) {
    case EquipmentPage::Alpha: return alpha_.ports;
    case EquipmentPage::Beta: return beta_.ports;
    case EquipmentPage::VxUsb: break;
    }
    // VxUsb has no port list or base edit, so callers get null for it.
    return nullptr;
}

QLineEdit* TWinOptGlob::BaseEdit(EquipmentPage page) const
{
    switch (page) {
    case EquipmentPage::Alpha: return alpha_.base;
    case EquipmentPage::Beta: return beta_.base;
    case EquipmentPage::VxUsb: break;
    }
    return nullptr;
}

QListWidget* TWinOptGlob::ConnectorList(EquipmentPage page) const
{
    switch (page) {
    case EquipmentPage::Alpha: return alphaConnector_;
    case EquipmentPage::Beta: return betaConnector_;
    case EquipmentPage::VxUsb: break;
    }
    // Every page other than Alpha and Beta gets the USB list.
    return usbConnector_;
}

// edit_ is set only while the dialog runs; afterwards the handlers find it null and do nothing,
// and a later Execute refills every control from its own edit.
bool TWinOptGlob::Execute(GlobalOptionsEdit& edit)
{
    edit_ = &edit;
    Fill();
    const bool accepted = exec() == QDialog::Accepted;
    edit_ = nullptr;
    return accepted;
}

void TWinOptGlob::Fill()
{
    // filling_ keeps the change handlers from writing the values being shown back into the edit.
    filling_ = true;
    for (EquipmentPage page : {EquipmentPage::Alpha, EquipmentPage::Beta}) {
        SelectRow(PortList(page), edit_->PortMode(page));
        ShowBase(page);
    }
    for (EquipmentPage page : {EquipmentPage::Alpha, EquipmentPage::Beta, EquipmentPage::VxUsb})
        SelectRow(ConnectorList(page), edit_->TrainingBoard(page) ? 1 : 0);
    serial_->setText(QString::fromStdString(edit_->SerialText()));
    editor_->setChecked(edit_->ExternalEditor());
    SelectRow(equipment_, edit_->EquipmentEntry());
    filling_ = false;
}

void TWinOptGlob::ShowBase(EquipmentPage page)
{
    QLineEdit* base = BaseEdit(page);
    base->setText(QString::fromStdString(edit_->BaseText(page)));
    // A base the selected port does not let the user edit stays visible but read-only, and
    // LeaveBase then skips it.
    base->setReadOnly(!edit_->BaseEditable(page));
}

bool TWinOptGlob::LeaveBase(EquipmentPage page)
{
    // Counts as kept (true) when no edit is attached, while an error box is open, or when the base
    // is read-only.
    if (!edit_ || reporting_ || !edit_->BaseEditable(page))
        return true;
    QLineEdit* base = BaseEdit(page);
    const std::optional<std::string> error = edit_->LeaveBase(page, base->text().toStdString());
    if (error) {
        // Set only for the time the box is open; once it closes, the next leave is checked again.
        reporting_ = true;
        ui_.Message(MsgKind::Error, *error, MsgButtons::Ok);
        reporting_ = false;
    }
    // Runs after a kept entry too, so the text shown is always the edit's own text for the base,
    // whatever was typed.
    ShowBase(page);
    return !error;
}

bool TWinOptGlob::LeaveSerial()
{
    if (!edit_ || reporting_)
        return true;
    // Same steps as LeaveBase: check, report a refusal, then show the edit's serial text.
    const std::optional<std::string> error = edit_->LeaveSerial(serial_->text().toStdString());
    if (error) {
        reporting_ = true;
        ui_.Message(MsgKind::Error, *error, MsgButtons::Ok);
        reporting_ = false;
    }
    serial_->setText(QString::fromStdString(edit_->SerialText()));
    return !error;
}

void TWinOptGlob::Confirm()
{
    // An entry still being typed is checked as if its edit had been left; a refused one keeps the
    // dialog open, so the user sees what was kept.
    bool kept = true;
    // Only edits changed since their text was last set are checked, because setText clears
    // isModified; an untouched field never raises an error at OK.
    for (EquipmentPage page : {EquipmentPage::Alpha, EquipmentPage::Beta})
        if (BaseEdit(page)->isModified())
            kept = LeaveBase(page) && kept;
    if (serial_->isModified())
        kept = LeaveSerial() && kept;
    if (kept)
        accept();
}

}  // namespace zepa::gui
