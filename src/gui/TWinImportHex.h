#pragma once
// File -> Import HEX File: the HEX file, the processor and the ASM file to write; Translate runs the
// disassembler (core does the checks and the files) and the log shows how it went. The dialog stays
// open for the next file until Close or Esc.

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinImportHex : public QDialog {
    Q_OBJECT

public:
    explicit TWinImportHex(Session& session, QWidget* parent = nullptr);

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

    // Shows the dialog modally with the processors offered and the second one chosen.
    void Execute();

    QLineEdit* SourceEdit() const { return editSource_; }
    QLineEdit* DestinationEdit() const { return editDestination_; }
    QComboBox* PartCombo() const { return comboPart_; }
    QPlainTextEdit* Log() const { return memoLog_; }

private:
    void SelectSource();
    void SelectDestination();
    void Translate();
    void ShowLog(const std::vector<std::string>& lines);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Session& session_;
    QLineEdit* editSource_ = nullptr;
    QComboBox* comboPart_ = nullptr;
    QLineEdit* editDestination_ = nullptr;
    QPlainTextEdit* memoLog_ = nullptr;
    bool translating_ = false;
};

}  // namespace zepa::gui
