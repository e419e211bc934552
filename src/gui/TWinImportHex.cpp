/*
 * Runs the HEX import dialog: the constructor lays out group boxes for the source file, processor
 * and destination file, then the Translate, Close and Help buttons and a fixed-width, read-only
 * log. Execute refills the processor list from HexImportParts each time before running the dialog
 * modally. The select buttons pass the current text and the session's project and work folders to
 * ChooseHexImportFile. Translate packs the three fields and the work folder into a
 * HexImportRequest, and TranslateHexImport reports its log lines back through ShowLog. An event
 * filter on the dialog's children turns a plain Space into Translate.
 */
#include "gui/TWinImportHex.h"

#include "core/disassembler/HexImport.h"
#include "core/disassembler/HexImportTexts.h"
#include "core/session/Session.h"
#include "gui/DialogParts.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

namespace T = HexImportTexts;

// Reparents the field and the optional button into the new box, so widgets created without a
// parent end up owned by the dialog through the group.
QGroupBox* MakeGroup(QWidget* parent, const char* caption, QWidget* field, QWidget* button = nullptr)
{
    auto* box = new QGroupBox(Text(caption), parent);
    field->setParent(box);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(field, 1);
    if (button) {
        button->setParent(box);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

TWinImportHex::TWinImportHex(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinImportHex"));
    setWindowTitle(Text(T::kCaption));
    setModal(true);

    editSource_ = new QLineEdit;
    editSource_->setObjectName(QStringLiteral("editSource"));
    QPushButton* btnSource = MakeButton(nullptr, "btnSelectSource", T::kSelectSource);
    comboPart_ = new QComboBox;
    comboPart_->setObjectName(QStringLiteral("comboPart"));
    editDestination_ = new QLineEdit;
    editDestination_->setObjectName(QStringLiteral("editDestination"));
    QPushButton* btnDestination = MakeButton(nullptr, "btnSelectDestination", T::kSelectDestination);

    QPushButton* btnTranslate = MakeButton(this, "btnTranslate", T::kTranslate);
    QPushButton* btnClose = MakeButton(this, "btnClose", T::kClose);
    QPushButton* btnHelp = MakeButton(this, "btnHelp", T::kHelp);

    memoLog_ = new QPlainTextEdit(this);
    memoLog_->setObjectName(QStringLiteral("memoLog"));
    memoLog_->setReadOnly(true);
    memoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoLog_->setMinimumSize(520, 220);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTranslate);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGroup(this, T::kSourceGroup, editSource_, btnSource));
    layout->addWidget(MakeGroup(this, T::kPartGroup, comboPart_));
    layout->addWidget(MakeGroup(this, T::kDestinationGroup, editDestination_, btnDestination));
    layout->addLayout(buttons);
    layout->addWidget(memoLog_, 1);

    connect(btnSource, &QPushButton::clicked, this, [this] { SelectSource(); });
    connect(btnDestination, &QPushButton::clicked, this, [this] { SelectDestination(); });
    connect(btnTranslate, &QPushButton::clicked, this, [this] { Translate(); });
    connect(btnClose, &QPushButton::clicked, this, &TWinImportHex::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(T::kHelpTopic);
    });

    // Space translates from anywhere but the file names, which may contain blanks.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TWinImportHex::Execute()
{
    comboPart_->clear();
    // The list is cleared and refilled on each showing; each item keeps its part index as data,
    // though Translate passes the shown name.
    for (const PartChoice& part : HexImportParts())
        comboPart_->addItem(QString::fromStdString(part.displayName), part.index);
    // When the list has no entry at kHexImportProposedPart, -1 leaves no processor chosen.
    comboPart_->setCurrentIndex(kHexImportProposedPart < comboPart_->count() ? kHexImportProposedPart : -1);
    editSource_->setFocus();
    exec();
}

void TWinImportHex::SelectSource()
{
    const SessionDirectories& dirs = session_.Dirs();
    // Only a chosen file replaces the field; a cancelled choice leaves the text as it was.
    if (const auto chosen = ChooseHexImportFile(session_.GetUi(), HexImportFile::Source,
                                                editSource_->text().toStdString(), dirs.project, dirs.work))
        editSource_->setText(QString::fromStdString(*chosen));
}

void TWinImportHex::SelectDestination()
{
    const SessionDirectories& dirs = session_.Dirs();
    if (const auto chosen = ChooseHexImportFile(session_.GetUi(), HexImportFile::Destination,
                                                editDestination_->text().toStdString(), dirs.project, dirs.work))
        editDestination_->setText(QString::fromStdString(*chosen));
}

void TWinImportHex::Translate()
{
    // The log line is painted while the translation runs; a second Space meanwhile is not a second run.
    if (translating_)
        return;
    translating_ = true;
    HexImportRequest request;
    request.source = editSource_->text().toStdString();  // file names keep the file system's encoding
    // The processor goes into the request by its displayed name, not by the index stored with the
    // item.
    request.part = comboPart_->currentText().toStdString();
    request.destination = editDestination_->text().toStdString();
    request.baseDirectory = session_.Dirs().work;
    // Each time the callback runs, ShowLog replaces the whole log with the lines it receives.
    TranslateHexImport(session_.GetUi(), request, [this](const std::vector<std::string>& lines) { ShowLog(lines); });
    // The flag is cleared only after TranslateHexImport returns, so a Space handled while it runs
    // is dropped by the check above.
    translating_ = false;
}

void TWinImportHex::ShowLog(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    // Lines are joined with newlines and replace the log's content rather than being appended to
    // it.
    memoLog_->setPlainText(text.join(QLatin1Char('\n')));
}

bool TWinImportHex::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed in the two file-name fields are left alone so that a blank can go into a path.
    if (event->type() == QEvent::KeyPress && watched != editSource_ && watched != editDestination_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Space without modifiers counts; Shift+Space and similar keys still reach the
        // widget.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            Translate();
            // Returning true consumes the key, so the focused widget, such as a button or the
            // combo box, does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zepa::gui
