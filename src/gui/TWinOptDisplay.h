#pragma once
// Options -> Display: font, text colour and background of the source code, program memory and console
// windows, each shown on a sample with its Font, Color (console only), BgColor and Default buttons. The
// dialog keeps the options the windows show; OK makes the samples' settings the new ones.

#include "core/settings/DisplayOptions.h"
#include "gui/DisplayStyles.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace zepa::gui {

class TWinOptDisplay : public QDialog {
    Q_OBJECT

public:
    explicit TWinOptDisplay(QWidget* parent = nullptr);

    // The options the windows show.
    const DisplayOptions& Current() const { return current_; }
    void SetCurrent(const DisplayOptions& options) { current_ = options; }

    // Shows the dialog modally with the samples set to Current(); when OK closed it, the samples'
    // settings become Current() and are returned.
    std::optional<DisplayOptions> Execute();

    QLabel* Sample(DisplayWindow window) const { return Row(window).sample; }
    QPushButton* FontButton(DisplayWindow window) const { return Row(window).font; }
    QPushButton* ColorButton(DisplayWindow window) const { return Row(window).color; }
    QPushButton* BgColorButton(DisplayWindow window) const { return Row(window).bgColor; }
    QPushButton* DefaultButton(DisplayWindow window) const { return Row(window).defaults; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Font and colours of a stored style, as the windows draw them. A font this system lacks ("FixedSys",
    // "Courier New") becomes a fixed-width one of the same size.
    static DisplayStyle StyleOf(const WindowTextStyle& style);
    static QColor ColorOf(uint32_t bbggrr);
    static uint32_t ColorValue(const QColor& color);
    // The font's name, size and style into `style`; its character set stays.
    static void TakeFont(WindowTextStyle& style, const QFont& font);

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

private:
    struct SampleRow {
        QLabel* sample = nullptr;
        QPushButton* font = nullptr;
        QPushButton* color = nullptr;
        QPushButton* bgColor = nullptr;
        QPushButton* defaults = nullptr;
    };

    const SampleRow& Row(DisplayWindow window) const { return rows_[static_cast<std::size_t>(window)]; }
    void ShowSample(DisplayWindow window);
    void ChooseFont(DisplayWindow window);
    void ChooseColor(DisplayWindow window, bool background);

    DisplayOptions current_ = DefaultDisplayOptions();
    DisplayOptions samples_ = DefaultDisplayOptions();
    std::array<SampleRow, kDisplayWindows> rows_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zepa::gui
