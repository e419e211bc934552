/*
 * Edits one byte held in value_ through three line edits. Ask loads the byte and fills all three
 * fields, then runs modally. Each keystroke in one field is parsed into value_, with kInvalid for
 * text that is not a byte, and ShowValue rewrites only the other two fields, so the text being
 * typed is never disturbed. Ask returns value_ as it stands when the dialog closes. The event
 * filter on the edits and the buttons turns Space into accept.
 */
#include "gui/TWinValueEdit.h"

#include "core/base/NumberFormat.h"
#include "gui/Text1250.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

constexpr int kByteMax = 255;
constexpr std::size_t kBinaryDigits = 8;
constexpr const char* kHelpTopic = "Dialogs_EditValue";
const QString kUnknown = QStringLiteral("?");

}  // namespace

TWinValueEdit::TWinValueEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinValueEdit"));
    setWindowTitle(QStringLiteral("Edit Value"));
    setModal(true);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("LabelTitle"));
    hex_ = new QLineEdit(this);
    hex_->setObjectName(QStringLiteral("EditHex"));
    decimal_ = new QLineEdit(this);
    decimal_->setObjectName(QStringLiteral("EditDecimal"));
    binary_ = new QLineEdit(this);
    binary_->setObjectName(QStringLiteral("EditBinary"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Hex"), hex_);
    form->addRow(QStringLiteral("Decimal"), decimal_);
    form->addRow(QStringLiteral("Binary"), binary_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp(kHelpTopic);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    for (QLineEdit* edit : {hex_, decimal_, binary_}) {
        edit->installEventFilter(this);
        // textEdited fires only for typing, not for setText, so ShowValue's rewrites do not call
        // Edited again.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Edited(edit); });
    }
    // Space accepts wherever the focus is, also on Cancel or Help.
    for (QAbstractButton* button : buttons->buttons())
        button->installEventFilter(this);
}

ValueEditAnswer TWinValueEdit::Ask(const std::string& title, uint8_t value)
{
    title_->setText(FromWin1250(title));
    value_ = value;
    // Passing no field writes all three.
    ShowValue(nullptr);
    hex_->setFocus();
    // The hex text is selected, so typing replaces it.
    hex_->selectAll();
    const bool accepted = exec() == QDialog::Accepted;
    return {accepted, value_};
}

int TWinValueEdit::ParseHexText(const QString& text)
{
    // ParseHex is given 255 as its limit, and its result is returned as an int.
    return static_cast<int>(ParseHex(text.toStdString(), kByteMax));
}

int TWinValueEdit::ParseDecimalText(const QString& text)
{
    // Empty text or more than three characters is refused, so "0255" fails although "255" passes.
    if (text.isEmpty() || text.size() > 3)
        return kInvalid;
    int value = 0;
    for (QChar c : text) {
        // Signs and blanks are refused along with every other non-digit.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return kInvalid;
        value = value * 10 + (c.unicode() - '0');
    }
    // "256" parses to 256 and is refused; "042" gives 42.
    return value <= kByteMax ? value : kInvalid;
}

int TWinValueEdit::ParseBinaryText(const QString& text)
{
    return static_cast<int>(ParseBinary(text.toStdString(), kBinaryDigits));
}

void TWinValueEdit::Edited(QLineEdit* source)
{
    if (source == hex_)
        value_ = ParseHexText(hex_->text());
    else if (source == decimal_)
        value_ = ParseDecimalText(decimal_->text());
    else
        value_ = ParseBinaryText(binary_->text());
    ShowValue(source);
}

void TWinValueEdit::ShowValue(QLineEdit* except)
{
    // When the value is invalid, byte is never used, so the cast of -1 does no harm.
    const bool valid = value_ != kInvalid;
    const auto byte = static_cast<uint32_t>(value_);
    if (except != hex_)
        hex_->setText(valid ? QString::fromStdString(HexByte(byte)) : kUnknown);
    if (except != decimal_)
        decimal_->setText(valid ? QString::number(value_) : kUnknown);
    if (except != binary_)
        binary_->setText(valid ? QString::fromStdString(BinByte(byte)) : kUnknown);
}

bool TWinValueEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Space accepts, as Enter does; no value is ever typed with a blank.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        // Space accepts even while the value is kInvalid, and the event is consumed, so no blank
        // reaches an edit.
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zepa::gui
