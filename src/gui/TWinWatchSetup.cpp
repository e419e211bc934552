/*
 * Edits how one watch slot is defined, through a WatchSetupForm. Execute reads the name lists into
 * names_ and the slot into form_ with LoadWatchSetup; ShowForm pushes form_ into the controls of
 * all four type pages, not only the visible one. Accept reads the controls back with Collect and
 * hands the form to StoreWatchSetup, which writes the slot. The type radio picks the stacked page
 * by its code. The showing_ flag stops SourceChosen and NamePicked from reacting while the
 * controls are being set. The size radios drive ArrayLimits and ArrayOrderEnabled, which keep the
 * spin limits and the byte order buttons consistent with the size.
 */
#include "gui/TWinWatchSetup.h"

#include "core/session/Session.h"
#include "core/views/WatchTexts.h"
#include "gui/Text1250.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace zepa::gui {

namespace {

// One check box per bit of a two-byte mask; box n stands for bit n of form.mask.
constexpr int kMaskBits = 16;
constexpr int kSingleBits = 8;
// These are the widest spin ranges; ArrayLimits narrows them to the chosen size.
constexpr int kSpinMaxLowest = 15;
constexpr int kSpinMaxCount = 16;
constexpr int kNameListRows = 20;
constexpr int kNameBoxWidth = 160;  // pixels

using Choice = std::pair<int, const char*>;

// A group box of radio buttons, one per code.
QButtonGroup* RadioGroup(QWidget* owner, QBoxLayout* into, const char* title, const char* name,
                         const std::vector<Choice>& choices)
{
    auto* box = new QGroupBox(Text(title), owner);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    for (const Choice& choice : choices) {
        auto* radio = new QRadioButton(Text(choice.second), box);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(choice.first));
        layout->addWidget(radio);
        group->addButton(radio, choice.first);
    }
    into->addWidget(box);
    return group;
}

// Checks the button of `id`; a code no button shows leaves none checked.
void CheckId(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is turned off while
    // every button is cleared, then restored.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

// No checked button (-1) gives the fallback; callers pass the value loaded in form_.
int CheckedOr(const QButtonGroup* group, int fallback)
{
    const int id = group->checkedId();
    return id >= 0 ? id : fallback;
}

const std::vector<Choice> kSizeChoices = {{WatchSize::OneByte, WatchText::kSizeOneByte},
                                          {WatchSize::TwoBytes, WatchText::kSizeTwoBytes}};
const std::vector<Choice> kOrderChoices = {{Code(WatchOrder::LsbFirst), WatchText::kOrderLsbFirst},
                                           {Code(WatchOrder::MsbFirst), WatchText::kOrderMsbFirst}};

// Every source but Fixed offers a name list; Fixed takes a typed address.
bool IsListSource(int source)
{
    return source != Code(WatchSource::Fixed);
}

}  // namespace

TWinWatchSetup::TWinWatchSetup(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TWinWatchSetup"));
    setWindowTitle(Text(WatchText::kSetupCaption));
    setModal(true);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagesWatchType"));
    // Pages are added in type-code order, because TypeChosen and ShowForm use the type code as the
    // page index.
    pages_->addWidget(MakeIntegerPage());
    pages_->addWidget(MakeSingleBitPage());
    pages_->addWidget(MakeMaskedPage());
    pages_->addWidget(MakeBitArrayPage());

    auto* left = new QVBoxLayout;
    left->addWidget(MakeTypeGroup());
    left->addWidget(MakeSourceGroup());
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    // Stretch factor 1 gives the pages all extra width.
    columns->addWidget(pages_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TWinWatchSetup::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (onHelp)
            onHelp(WatchText::kSetupHelp);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

QWidget* TWinWatchSetup::MakeTypeGroup()
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    // Zero margins, because RadioGroup draws its own group box inside the holder.
    layout->setContentsMargins(0, 0, 0, 0);
    type_ = RadioGroup(holder, layout, WatchText::kTypeGroup, "RadioType",
                       {{Code(WatchType::Integer), WatchText::kTypeInteger},
                        {Code(WatchType::SingleBit), WatchText::kTypeSingleBit},
                        {Code(WatchType::MaskedBits), WatchText::kTypeMaskedBits},
                        {Code(WatchType::BitArray), WatchText::kTypeBitArray}});
    connect(type_, &QButtonGroup::idClicked, this, &TWinWatchSetup::TypeChosen);
    return holder;
}

QWidget* TWinWatchSetup::MakeSourceGroup()
{
    auto* box = new QGroupBox(Text(WatchText::kSourceGroup), this);
    auto* layout = new QVBoxLayout(box);
    source_ = RadioGroup(box, layout, WatchText::kSourceRadioGroup, "RadioSource",
                         {{Code(WatchSource::Symbol), WatchText::kSourceSymbol},
                          {Code(WatchSource::Sfr), WatchText::kSourceSfr},
                          {Code(WatchSource::Extra), WatchText::kSourceExtra},
                          {Code(WatchSource::Fixed), WatchText::kSourceFixed}});
    connect(source_, &QButtonGroup::idClicked, this, &TWinWatchSetup::SourceChosen);

    name_ = new QComboBox(box);
    name_->setObjectName(QStringLiteral("ComboName"));
    name_->setMaxVisibleItems(kNameListRows);
    name_->setMinimumWidth(kNameBoxWidth);
    // Editable with NoInsert: a typed name stays in the edit text and is never added to the list,
    // and kWatchNameMax limits its length.
    name_->setEditable(true);
    name_->setInsertPolicy(QComboBox::NoInsert);
    name_->lineEdit()->setMaxLength(kWatchNameMax);
    // currentIndexChanged also fires for changes made in code, such as clear() and
    // setCurrentIndex, which is why NamePicked checks showing_.
    connect(name_, &QComboBox::currentIndexChanged, this, &TWinWatchSetup::NamePicked);
    address_ = new QLineEdit(box);
    address_->setObjectName(QStringLiteral("EditAddress"));
    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(Text(WatchText::kNameLabel), box);
    nameLabel->setBuddy(name_);
    auto* addressLabel = new QLabel(Text(WatchText::kAddressLabel), box);
    addressLabel->setBuddy(address_);
    form->addRow(nameLabel, name_);
    form->addRow(addressLabel, address_);
    layout->addLayout(form);
    return box;
}

QWidget* TWinWatchSetup::MakeIntegerPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    integerSize_ = RadioGroup(page, layout, WatchText::kSizeGroup, "RadioIntegerSize", kSizeChoices);
    integerOrder_ = RadioGroup(page, layout, WatchText::kOrderGroup, "RadioIntegerOrder", kOrderChoices);
    integerFormat_ = RadioGroup(page, layout, WatchText::kFormatGroup, "RadioIntegerFormat",
                                {{Code(WatchFormat::Hex), WatchText::kFormatHex},
                                 {Code(WatchFormat::Binary), WatchText::kFormatBinary},
                                 {Code(WatchFormat::Unsigned), WatchText::kFormatUnsigned},
                                 {Code(WatchFormat::Signed), WatchText::kFormatSigned}});
    layout->addStretch();
    return page;
}

QWidget* TWinWatchSetup::MakeSingleBitPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QFormLayout(page);
    bit_ = new QComboBox(page);
    bit_->setObjectName(QStringLiteral("ComboBit"));
    // The row number equals the bit number, and Collect stores the row as the bit.
    for (int bit = 0; bit < kSingleBits; ++bit)
        bit_->addItem(Text(WatchText::kBitItemPrefix) + QString::number(bit));
    auto* label = new QLabel(Text(WatchText::kSelectBit), page);
    label->setBuddy(bit_);
    layout->addRow(label, bit_);
    return page;
}

QWidget* TWinWatchSetup::MakeMaskedPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    maskedSize_ = RadioGroup(page, layout, WatchText::kSizeGroup, "RadioMaskedSize", kSizeChoices);
    maskedOrder_ = RadioGroup(page, layout, WatchText::kOrderGroup, "RadioMaskedOrder", kOrderChoices);
    // Only the size decides whether the masked page's order buttons are enabled.
    connect(maskedSize_, &QButtonGroup::idClicked, this, &TWinWatchSetup::ArrayOrderEnabled);

    auto* bits = new QGroupBox(Text(WatchText::kVisibleBits), page);
    auto* grid = new QGridLayout(bits);
    // Bits 15 to 0 from left to right, the high byte above the low one.
    for (int bit = kMaskBits - 1; bit >= 0; --bit) {
        auto* box = new QCheckBox(QString::number(bit), bits);
        box->setObjectName(QStringLiteral("CheckBit") + QString::number(bit));
        maskBoxes_[static_cast<std::size_t>(bit)] = box;
        // Bits 15 to 8 go in row 0 and 7 to 0 in row 1, at column 7 - bit % 8: bit 15 lands in
        // column 0, bit 8 in column 7, and bit 0 in row 1, column 7.
        grid->addWidget(box, bit >= 8 ? 0 : 1, 7 - bit % 8);
    }
    setAll_ = new QPushButton(Text(WatchText::kSetAll), bits);
    setAll_->setObjectName(QStringLiteral("BtnSetAll"));
    clearAll_ = new QPushButton(Text(WatchText::kClearAll), bits);
    clearAll_->setObjectName(QStringLiteral("BtnClearAll"));
    for (QPushButton* button : {setAll_, clearAll_}) {
        button->setAutoDefault(false);
        // Both buttons share one handler; comparing with setAll_ decides whether the boxes are
        // checked or cleared.
        connect(button, &QPushButton::clicked, this, [this, button] {
            for (QCheckBox* box : maskBoxes_)
                box->setChecked(button == setAll_);
        });
    }
    // Each button spans four of the eight bit columns below the boxes.
    grid->addWidget(setAll_, 2, 0, 1, 4);
    grid->addWidget(clearAll_, 2, 4, 1, 4);
    layout->addWidget(bits);
    layout->addStretch();
    return page;
}

QWidget* TWinWatchSetup::MakeBitArrayPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    arraySize_ = RadioGroup(page, layout, WatchText::kSizeGroup, "RadioArraySize", kSizeChoices);
    lowest_ = new QSpinBox(page);
    lowest_->setObjectName(QStringLiteral("SpinLowest"));
    lowest_->setRange(0, kSpinMaxLowest);
    count_ = new QSpinBox(page);
    count_->setObjectName(QStringLiteral("SpinCount"));
    count_->setRange(1, kSpinMaxCount);
    auto* spins = new QFormLayout;
    spins->addRow(Text(WatchText::kLowestBit), lowest_);
    spins->addRow(Text(WatchText::kNumberOfBits), count_);
    layout->addLayout(spins);
    arrayFormat_ = RadioGroup(page, layout, WatchText::kFormatGroup, "RadioArrayFormat",
                              {{Code(WatchFormat::Hex), WatchText::kFormatHex},
                               {Code(WatchFormat::Binary), WatchText::kFormatBinary},
                               {Code(WatchFormat::Unsigned), WatchText::kFormatDecimal}});
    arrayOrder_ = RadioGroup(page, layout, WatchText::kOrderGroup, "RadioArrayOrder", kOrderChoices);
    layout->addStretch();
    // A new size first resets the spin limits, then the enabled state of the order buttons.
    connect(arraySize_, &QButtonGroup::idClicked, this, [this] {
        ArrayLimits();
        ArrayOrderEnabled();
    });
    // Changing the lowest bit changes how many bits can still follow it.
    connect(lowest_, &QSpinBox::valueChanged, this, &TWinWatchSetup::ArrayLimits);
    return page;
}

// Each accessor gives a null pointer for a code with no button.
QAbstractButton* TWinWatchSetup::TypeButton(WatchType type) const { return type_->button(Code(type)); }
QAbstractButton* TWinWatchSetup::SourceButton(WatchSource source) const { return source_->button(Code(source)); }
QAbstractButton* TWinWatchSetup::IntegerSizeButton(int size) const { return integerSize_->button(size); }
QAbstractButton* TWinWatchSetup::IntegerOrderButton(WatchOrder order) const { return integerOrder_->button(Code(order)); }
QAbstractButton* TWinWatchSetup::IntegerFormatButton(WatchFormat format) const { return integerFormat_->button(Code(format)); }
QAbstractButton* TWinWatchSetup::MaskedSizeButton(int size) const { return maskedSize_->button(size); }
QAbstractButton* TWinWatchSetup::MaskedOrderButton(WatchOrder order) const { return maskedOrder_->button(Code(order)); }
QAbstractButton* TWinWatchSetup::ArraySizeButton(int size) const { return arraySize_->button(size); }
QAbstractButton* TWinWatchSetup::ArrayOrderButton(WatchOrder order) const { return arrayOrder_->button(Code(order)); }
QAbstractButton* TWinWatchSetup::ArrayFormatButton(WatchFormat format) const { return arrayFormat_->button(Code(format)); }

bool TWinWatchSetup::Execute(int group, int slot)
{
    // Clamped as in TWinWatchEdit, so the slot index is always within the watch table.
    group_ = std::clamp(group, 0, kWatchGroups - 1);
    slot_ = std::clamp(slot, 0, kWatchesPerGroup - 1);
    // Cleared each run, so Cancel or Esc returns false.
    stored_ = false;
    // The names are read anew: a build since the last setup may have moved or removed symbols.
    names_ = WatchNames(session_.Debug().dataSymbols, session_.Processor());
    // Loading against names_ lets the form point at a list entry when the slot's name is found
    // there.
    form_ = LoadWatchSetup(session_.Project().Watches[static_cast<std::size_t>(group_)][static_cast<std::size_t>(slot_)],
                           names_);
    ShowForm();
    name_->setFocus();
    exec();
    return stored_;
}

void TWinWatchSetup::ShowForm()
{
    // Kept true through ShowForm, so the name box's index changes do not make NamePicked overwrite
    // the address, which is set from form_ below.
    showing_ = true;
    CheckId(type_, form_.type);
    // Clamping keeps a page shown for an unknown type code, although CheckId then leaves no type
    // radio checked.
    pages_->setCurrentIndex(std::clamp(form_.type, 0, pages_->count() - 1));

    CheckId(source_, form_.source);
    ShowSource(form_.source);
    // A name found in the list is selected; otherwise the stored name is shown as free text.
    if (form_.nameIndex)
        name_->setCurrentIndex(*form_.nameIndex);
    else
        name_->setEditText(FromWin1250(form_.name));
    address_->setText(QString::fromStdString(form_.addressText));

    CheckId(integerSize_, form_.integerSize);
    CheckId(integerOrder_, form_.integerOrder);
    CheckId(integerFormat_, form_.integerFormat);
    // An index outside 0..7 leaves no row selected, and Collect then stores bit 0.
    bit_->setCurrentIndex(form_.bit);
    CheckId(maskedSize_, form_.maskedSize);
    CheckId(maskedOrder_, form_.maskedOrder);
    for (int bit = 0; bit < kMaskBits; ++bit)
        maskBoxes_[static_cast<std::size_t>(bit)]->setChecked((form_.mask >> bit & 1) != 0);
    CheckId(arraySize_, form_.arraySize);
    CheckId(arrayOrder_, form_.arrayOrder);
    CheckId(arrayFormat_, form_.arrayFormat);
    // The full ranges come back before the values are set, so a limit left from the previous slot
    // cannot clip them; ArrayLimits then narrows the ranges, and a count too large for the size is
    // lowered to its new maximum.
    lowest_->setMaximum(kSpinMaxLowest);
    count_->setMaximum(kSpinMaxCount);
    lowest_->setValue(form_.lowest);
    count_->setValue(form_.count);
    ArrayLimits();
    // For a one-byte size this also forces LsbFirst on the masked and array pages.
    ArrayOrderEnabled();
    showing_ = false;
}

// The name box of a source: its pick list, or free text for a location the user names. The box keeps
// a name that is not (or no longer) in the list, so a watch whose symbol went away can be stored again
// and then shows that its address is undefined.
void TWinWatchSetup::ShowSource(int source)
{
    const bool list = IsListSource(source);
    // ShowSource runs both inside ShowForm, where showing_ is already true, and from SourceChosen,
    // so the flag is restored rather than simply cleared.
    const bool wasShowing = showing_;
    showing_ = true;
    // clear() and setCurrentIndex emit currentIndexChanged, which NamePicked must ignore here.
    name_->clear();
    if (list)
        for (const WatchName& entry : names_.List(source))
            name_->addItem(FromWin1250(entry.name));
    // The first item added to an empty combo becomes current, so the selection is removed again.
    name_->setCurrentIndex(-1);
    showing_ = wasShowing;
    // A picked name decides the address: the edit is then read-only and grey.
    address_->setReadOnly(list);
    QPalette palette = address_->palette();
    // Read-only takes the window colour, while a typed address gets a white background.
    palette.setColor(QPalette::Base, list ? this->palette().color(QPalette::Window) : QColor(Qt::white));
    address_->setPalette(palette);
}

void TWinWatchSetup::SourceChosen(int source)
{
    if (showing_)
        return;
    // The name typed or picked before stays, picked from the new list when it has it.
    const std::string name = ToWin1250(name_->currentText());
    ShowSource(source);
    if (const auto index = names_.Find(source, name))
        name_->setCurrentIndex(*index);
    else
        name_->setEditText(FromWin1250(name));
}

void TWinWatchSetup::NamePicked(int index)
{
    const int source = CheckedOr(source_, form_.source);
    // Index -1 comes from clear() or from text that matches no item; Fixed has no list to look in.
    if (showing_ || index < 0 || !IsListSource(source))
        return;
    const std::vector<WatchName>& list = names_.List(source);
    // The index is checked against the list, because the combo and names_ can disagree while the
    // box is being refilled.
    if (static_cast<std::size_t>(index) < list.size())
        address_->setText(QString::fromStdString(WatchAddressText(list[static_cast<std::size_t>(index)].address)));
}

void TWinWatchSetup::TypeChosen(int type)
{
    // The type code is the page index, as in the order of pages in the constructor.
    pages_->setCurrentIndex(type);
}

// The spin edits keep to the bits of the array's size, as the slot will.
void TWinWatchSetup::ArrayLimits()
{
    // With no size checked, the size loaded in form_ sets the limits.
    const int size = CheckedOr(arraySize_, form_.arraySize);
    lowest_->setMaximum(BitArrayLimitsFor(size, 0).maxLowest);
    // The lowest bit may just have been lowered to its new maximum.
    count_->setMaximum(BitArrayLimitsFor(size, lowest_->value()).maxCount);
}

// One-byte arrays have only one byte order.
void TWinWatchSetup::ArrayOrderEnabled()
{
    // Only the masked and array pages are handled; the integer page's order buttons stay enabled
    // whatever its size.
    const std::pair<QButtonGroup*, QButtonGroup*> pairs[] = {{maskedSize_, maskedOrder_}, {arraySize_, arrayOrder_}};
    for (const auto& [size, order] : pairs) {
        // No checked size (-1) counts as one byte, so the order is forced to LsbFirst and
        // disabled.
        const bool twoBytes = size->checkedId() == WatchSize::TwoBytes;
        if (!twoBytes)
            CheckId(order, Code(WatchOrder::LsbFirst));
        for (QAbstractButton* button : order->buttons())
            button->setEnabled(twoBytes);
    }
}

WatchSetupForm TWinWatchSetup::Collect() const
{
    // Starting from form_ lets fields that no control sets, such as nameIndex, pass through as
    // loaded. The controls of every page are read, whatever the type.
    WatchSetupForm form = form_;
    form.source = CheckedOr(source_, form_.source);
    form.type = CheckedOr(type_, form_.type);
    form.name = ToWin1250(name_->currentText());
    form.addressText = address_->text().toStdString();
    form.integerSize = CheckedOr(integerSize_, form_.integerSize);
    form.integerOrder = CheckedOr(integerOrder_, form_.integerOrder);
    form.integerFormat = CheckedOr(integerFormat_, form_.integerFormat);
    // No selected row (-1) is stored as bit 0.
    form.bit = std::max(bit_->currentIndex(), 0);
    form.maskedSize = CheckedOr(maskedSize_, form_.maskedSize);
    form.maskedOrder = CheckedOr(maskedOrder_, form_.maskedOrder);
    // The mask is rebuilt from the boxes; e.g. boxes 0 and 15 checked give 0x8001.
    form.mask = 0;
    for (int bit = 0; bit < kMaskBits; ++bit)
        if (maskBoxes_[static_cast<std::size_t>(bit)]->isChecked())
            form.mask = static_cast<uint16_t>(form.mask | 1u << bit);
    form.arraySize = CheckedOr(arraySize_, form_.arraySize);
    form.arrayOrder = CheckedOr(arrayOrder_, form_.arrayOrder);
    form.arrayFormat = CheckedOr(arrayFormat_, form_.arrayFormat);
    // The spin values are already within the limits that ArrayLimits set for the chosen size.
    form.lowest = lowest_->value();
    form.count = count_->value();
    return form;
}

void TWinWatchSetup::Accept()
{
    WatchEntry& slot = session_.Project().Watches[static_cast<std::size_t>(group_)][static_cast<std::size_t>(slot_)];
    // StoreWatchSetup decides whether the form is valid and writes the slot; its result is what
    // Execute returns.
    stored_ = StoreWatchSetup(Collect(), names_, slot, session_.GetUi());
    // The dialog closes after OK also when the entry was refused; the slot is then unchanged.
    accept();
}

}  // namespace zepa::gui
