#pragma once
// The value edit dialog ("Edit Value"): one byte shown and edited as hex, decimal and binary. Every
// edit rewrites the other two as the user types; an entry that is not a byte turns them into "?" and
// the value into -1. OK, Enter or Space accepts, Cancel or Esc does not.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace zepa::gui {

struct ValueEditAnswer {
    bool accepted = false;
    int value = -1;  // 0..255, or -1 when the accepted text was not a byte
};

class TWinValueEdit : public QDialog {
    Q_OBJECT

public:
    static constexpr int kInvalid = -1;

    explicit TWinValueEdit(QWidget* parent = nullptr);

    // Shows the dialog modally with `title` above the edits and `value` in them.
    ValueEditAnswer Ask(const std::string& title, uint8_t value);

    // The texts of the three edits read as a byte; kInvalid when they are not one.
    static int ParseHexText(const QString& text);
    static int ParseDecimalText(const QString& text);
    static int ParseBinaryText(const QString& text);

    int Value() const { return value_; }
    QLabel* TitleLabel() const { return title_; }
    QLineEdit* HexEdit() const { return hex_; }
    QLineEdit* DecimalEdit() const { return decimal_; }
    QLineEdit* BinaryEdit() const { return binary_; }

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edited(QLineEdit* source);
    void ShowValue(QLineEdit* except);

    QLabel* title_ = nullptr;
    QLineEdit* hex_ = nullptr;
    QLineEdit* decimal_ = nullptr;
    QLineEdit* binary_ = nullptr;
    int value_ = 0;
};

}  // namespace zepa::gui
