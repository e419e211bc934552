/*
 * Runs the display options dialog: one group per display window, each with a sample label and
 * buttons for font, text colour, background colour and defaults. Execute copies current_ into
 * samples_, which every button edits, and copies samples_ back into current_ only when the dialog
 * is accepted, so Cancel discards all edits. ShowSample renders a window's sample through StyleOf,
 * which turns a stored WindowTextStyle into a QFont and two QColors. TakeFont and ColorValue
 * convert the dialogs' choices back into the stored form, with colours kept as 0xBBGGRR.
 */
#include "gui/TWinOptDisplay.h"

#include "core/settings/OptionsDialogTexts.h"
#include "gui/Text1250.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zepa::gui {

namespace {

using namespace options_texts;

constexpr int kSampleWidth = 220;
constexpr int kSampleHeight = 40;
// Indexed by the DisplayWindow value, so the order must match the enum and kDisplayGroups; the
// names only build object names.
constexpr std::array<const char*, kDisplayWindows> kNames = {"SrcCode", "PrgMem", "Console"};

}  // namespace

TWinOptDisplay::TWinOptDisplay(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinOptDisplay"));
    setWindowTitle(Text(kDisplayCaption));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // Each pass builds one window's group; i = 1 gives the names GroupPrgMem, SamplePrgMem and
    // btnFontPrgMem.
    for (std::size_t i = 0; i < kDisplayWindows; ++i) {
        const auto window = static_cast<DisplayWindow>(i);
        const QString name = Text(kNames[i]);
        auto* group = new QGroupBox(Text(kDisplayGroups[i]), this);
        group->setObjectName(QStringLiteral("Group%1").arg(name));
        SampleRow& row = rows_[i];
        row.sample = new QLabel(group);
        row.sample->setObjectName(QStringLiteral("Sample%1").arg(name));
        // Auto-filling the background lets the Window colour that ShowSample puts in the palette
        // show behind the sample text.
        row.sample->setAutoFillBackground(true);
        row.sample->setMinimumSize(kSampleWidth, kSampleHeight);
        row.sample->setAlignment(Qt::AlignCenter);
        row.sample->setFrameShape(QFrame::Panel);
        row.sample->setFrameShadow(QFrame::Sunken);

        const auto button = [&](const char* caption, const char* kind) {
            auto* b = new QPushButton(Text(caption), group);
            b->setObjectName(QStringLiteral("btn%1%2").arg(Text(kind), name));
            // Not auto-default, so Enter goes to OK, the default button, rather than to whichever
            // of these has focus.
            b->setAutoDefault(false);
            return b;
        };
        row.font = button(kFontButton, "Font");
        row.color = button(kColorButton, "Color");
        row.bgColor = button(kBgColorButton, "BgColor");
        row.defaults = button(kDefaultButton, "Default");
        // For a window whose text colour cannot be edited, the colour button stays disabled.
        row.color->setEnabled(TextColorEditable(window));

        auto* grid = new QGridLayout(group);
        grid->addWidget(row.sample, 0, 0, 2, 1);
        grid->addWidget(row.font, 0, 1);
        grid->addWidget(row.color, 0, 2);
        grid->addWidget(row.bgColor, 1, 1);
        grid->addWidget(row.defaults, 1, 2);
        grid->setColumnStretch(0, 1);
        layout->addWidget(group);

        // window is captured by value, so each group's buttons act on their own window.
        connect(row.font, &QPushButton::clicked, this, [this, window] { ChooseFont(window); });
        connect(row.color, &QPushButton::clicked, this, [this, window] { ChooseColor(window, false); });
        connect(row.bgColor, &QPushButton::clicked, this, [this, window] { ChooseColor(window, true); });
        connect(row.defaults, &QPushButton::clicked, this, [this, window] {
            // Defaults change only the working copy, so Cancel still restores the previous style.
            samples_[window] = DefaultWindowTextStyle(window);
            ShowSample(window);
        });
    }

    ok_ = new QPushButton(Text(kOk), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(Text(kCancel), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(Text(kHelp), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp)
            onHelp(kDisplayHelpTopic);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help);
    layout->addLayout(buttons);
}

std::optional<DisplayOptions> TWinOptDisplay::Execute()
{
    samples_ = current_;
    for (std::size_t i = 0; i < kDisplayWindows; ++i)
        ShowSample(static_cast<DisplayWindow>(i));
    ok_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    current_ = samples_;
    return current_;
}

void TWinOptDisplay::ShowSample(DisplayWindow window)
{
    const WindowTextStyle& style = samples_[window];
    const DisplayStyle shown = StyleOf(style);
    QLabel* sample = Row(window).sample;
    sample->setFont(shown.font);
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, shown.background);
    palette.setColor(QPalette::WindowText, shown.text);
    sample->setPalette(palette);
    sample->setText(QString::fromStdString(FontSampleText(style)));
}

void TWinOptDisplay::ChooseFont(DisplayWindow window)
{
    QFontDialog dialog(StyleOf(samples_[window]).font, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The style changes only when the font dialog is accepted.
    TakeFont(samples_[window], dialog.selectedFont());
    ShowSample(window);
}

void TWinOptDisplay::ChooseColor(DisplayWindow window, bool background)
{
    WindowTextStyle& style = samples_[window];
    // A reference into samples_, so the assignment below updates the chosen colour in the working
    // copy.
    uint32_t& value = background ? style.background : style.textColor;
    QColorDialog dialog(ColorOf(value), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    value = ColorValue(dialog.selectedColor());
    ShowSample(window);
}

DisplayStyle TWinOptDisplay::StyleOf(const WindowTextStyle& style)
{
    const QString family = QString::fromStdString(style.fontName);
    // A family missing on this system goes to DisplayFont instead of being built into a QFont
    // directly.
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family, style.pointSize)
                                                  : DisplayFont(family, style.pointSize);
    // Each style bit maps to one font flag; TakeFont builds the same bits back from the font.
    font.setBold((style.fontStyle & kFontBold) != 0);
    font.setItalic((style.fontStyle & kFontItalic) != 0);
    font.setUnderline((style.fontStyle & kFontUnderline) != 0);
    font.setStrikeOut((style.fontStyle & kFontStrikeOut) != 0);
    return {font, ColorOf(style.background), ColorOf(style.textColor)};
}

QColor TWinOptDisplay::ColorOf(uint32_t bbggrr)
{
    // Red sits in the low byte and blue in the third: 0x00FF8000 gives red 0x00, green 0x80, blue
    // 0xFF.
    return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                  static_cast<int>((bbggrr >> 16) & 0xFF));
}

uint32_t TWinOptDisplay::ColorValue(const QColor& color)
{
    // Converted to RGB first so a colour in another spec still yields its red, green and blue; the
    // packing mirrors ColorOf, so red 0x12, green 0x34, blue 0x56 gives 0x563412.
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}

void TWinOptDisplay::TakeFont(WindowTextStyle& style, const QFont& font)
{
    style.fontName = font.family().toStdString();
    // pointSize is -1 for a font sized in pixels, and in that case the old size is kept.
    if (font.pointSize() > 0)
        style.pointSize = font.pointSize();
    uint32_t bits = 0;
    if (font.bold())
        bits |= kFontBold;
    if (font.italic())
        bits |= kFontItalic;
    if (font.underline())
        bits |= kFontUnderline;
    if (font.strikeOut())
        bits |= kFontStrikeOut;
    // Replaces all the style bits, so any bit the font does not carry is cleared.
    style.fontStyle = bits;
}

}  // namespace zepa::gui
