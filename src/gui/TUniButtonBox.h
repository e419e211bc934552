#pragma once
// "Select action...": four stacked buttons, the answer is the number of the one pressed (0 when the box
// was closed without one). Start-up shows it when it fell back to the example project; project loading
// shows it, with the example's button gone, when a project file could not be read.

#include <QDialog>

#include <array>

class QPushButton;

namespace zepa::gui {

class TUniButtonBox : public QDialog {
    Q_OBJECT

public:
    enum class Configuration {
        StartUp,          // use the example, open, create, quit
        AfterFailedLoad,  // open, create, quit
    };
    static constexpr int kStartUpHeight = 220;
    static constexpr int kAfterFailedLoadHeight = 175;
    static constexpr int kWidth = 300;
    static constexpr int kButtons = 4;

    explicit TUniButtonBox(QWidget* parent = nullptr);

    // Shows the box modally in `configuration`; returns the answer, 0..4.
    int Ask(Configuration configuration);
    int Answer() const { return answer_; }
    // Button1 .. Button4.
    QPushButton* Button(int number) const { return buttons_[static_cast<std::size_t>(number - 1)]; }

private:
    void Configure(Configuration configuration);

    std::array<QPushButton*, kButtons> buttons_{};
    int answer_ = 0;
};

}  // namespace zepa::gui
