/*
 * Changes the value of one watch slot of the project. Execute clamps the group and slot, keeps the
 * write callback and calls Load, which fills the read-only labels and the new-value edit from
 * WatchEditDialogTexts for that slot and the hardware's data memory. OK goes to Confirm, which
 * passes the typed text to ConfirmWatchEdit. A refused entry keeps the dialog open; otherwise the
 * dialog accepts and written_ records whether a value was written. Setup runs the setup dialog on
 * the same slot and then reloads it. Texts cross between Qt and core in Windows-1250.
 */
#include "gui/TWinWatchEdit.h"

#include "core/hw/HwCtrl.h"
#include "core/session/Session.h"
#include "core/views/WatchTexts.h"
#include "gui/TWinWatchSetup.h"
#include "gui/Text1250.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zepa::gui {

namespace {

// Plain text keeps project names from being read as rich text, and mouse selection lets the user
// copy a shown value.
QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TWinWatchEdit::TWinWatchEdit(Session& session, TWinWatchSetup& setup, QWidget* parent)
    : QDialog(parent), session_(session), setup_(setup)
{
    setObjectName(QStringLiteral("TWinWatchEdit"));
    setWindowTitle(Text(WatchText::kEditCaption));
    setModal(true);

    source_ = ValueLabel(this, "LabelSource");
    type_ = ValueLabel(this, "LabelType");
    size_ = ValueLabel(this, "LabelSize");
    order_ = ValueLabel(this, "LabelOrder");
    format_ = ValueLabel(this, "LabelFormat");
    name_ = ValueLabel(this, "LabelName");
    address_ = ValueLabel(this, "LabelAddress");
    oldValue_ = ValueLabel(this, "LabelOldValue");
    newValue_ = new QLineEdit(this);
    newValue_->setObjectName(QStringLiteral("EditNewValue"));

    auto* form = new QFormLayout;
    form->addRow(Text(WatchText::kEditSource), source_);
    form->addRow(Text(WatchText::kEditType), type_);
    form->addRow(Text(WatchText::kEditSize), size_);
    form->addRow(Text(WatchText::kEditOrder), order_);
    form->addRow(Text(WatchText::kEditFormat), format_);
    form->addRow(Text(WatchText::kEditName), name_);
    form->addRow(Text(WatchText::kEditAddress), address_);
    form->addRow(Text(WatchText::kEditOldValue), oldValue_);
    auto* newLabel = new QLabel(Text(WatchText::kEditNewValue), this);
    newLabel->setBuddy(newValue_);
    form->addRow(newLabel, newValue_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    setupButton_ = buttons->addButton(Text(WatchText::kEditSetupButton), QDialogButtonBox::ActionRole);
    setupButton_->setObjectName(QStringLiteral("BtnSetup"));
    // Without autoDefault, focus on Setup does not make Enter run it; Enter stays on OK.
    setupButton_->setAutoDefault(false);
    // OK goes through Confirm rather than accept, so a refused entry can keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TWinWatchEdit::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp(WatchText::kEditHelp);
    });
    connect(setupButton_, &QPushButton::clicked, this, &TWinWatchEdit::Setup);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TWinWatchEdit::Execute(int group, int slot, WatchWriteByte write)
{
    // Out-of-range indices are pulled to the nearest slot, e.g. group -1 to 0 and group
    // kWatchGroups to kWatchGroups - 1.
    group_ = std::clamp(group, 0, kWatchGroups - 1);
    slot_ = std::clamp(slot, 0, kWatchesPerGroup - 1);
    write_ = std::move(write);
    // Cleared on each run, so Cancel or Esc returns false even after an earlier write.
    written_ = false;
    Load();
    exec();
    return written_;
}

void TWinWatchEdit::Load()
{
    // The slot is read from the project each time, because Setup may have just changed it.
    const WatchEntry& slot = session_.Project().Watches[static_cast<std::size_t>(group_)][static_cast<std::size_t>(slot_)];
    const WatchEditTexts texts = WatchEditDialogTexts(slot, session_.Hw().Data());
    source_->setText(FromWin1250(texts.source));
    type_->setText(FromWin1250(texts.type));
    size_->setText(FromWin1250(texts.size));
    order_->setText(FromWin1250(texts.order));
    format_->setText(FromWin1250(texts.format));
    name_->setText(FromWin1250(texts.name));
    address_->setText(FromWin1250(texts.address));
    oldValue_->setText(FromWin1250(texts.oldValue));
    newValue_->setText(FromWin1250(texts.newValue));
    newValue_->setFocus();
    // The proposed new value is selected, so typing replaces it.
    newValue_->selectAll();
}

void TWinWatchEdit::Confirm()
{
    const WatchEntry& slot = session_.Project().Watches[static_cast<std::size_t>(group_)][static_cast<std::size_t>(slot_)];
    const WatchEditOutcome outcome =
        ConfirmWatchEdit(slot, ToWin1250(newValue_->text()), session_.Hw().Data(), write_, session_.GetUi());
    if (outcome == WatchEditOutcome::Refused) {
        // After a refusal, the text is selected again for retyping.
        newValue_->setFocus();
        newValue_->selectAll();
        return;
    }
    // An outcome that is neither Refused nor Written still closes the dialog, but Execute then
    // returns false.
    written_ = outcome == WatchEditOutcome::Written;
    accept();
}

void TWinWatchEdit::Setup()
{
    // The slot is reloaded whether or not the setup dialog stored anything, and its result is
    // ignored.
    setup_.Execute(group_, slot_);
    Load();
}

}  // namespace zepa::gui
