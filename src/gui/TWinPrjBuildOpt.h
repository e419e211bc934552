#pragma once
// Project -> Build Options: the assembler's switches on one page, the external language tool with its
// control file on the other. The controls show a BuildOptionsForm; OK stores it into the project
// settings, and the next build uses them.

#include "core/settings/BuildOptionsForm.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinPrjBuildOpt : public QDialog {
    Q_OBJECT

public:
    explicit TWinPrjBuildOpt(Session& session, QWidget* parent = nullptr);

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

    // Shows the dialog modally; true when OK stored the settings.
    bool Execute();

    // What the controls stand for now.
    BuildOptionsForm Form() const;

    QTabWidget* Pages() const { return pages_; }
    QWidget* AssemblerPage() const { return asmPage_; }
    QWidget* LanguageToolPage() const { return toolPage_; }
    QPlainTextEdit* ControlFileMemo() const { return memo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Group { Radix, Warning, Hex, Macro, kGroups };

    QWidget* MakeAssemblerPage();
    QWidget* MakeLanguageToolPage();
    void Show(const BuildOptionsForm& form);
    void ShowAssembler(const BuildOptionsForm& form);
    void ShowTool(const LanguageToolSettings& tool);
    void UpdateEnabling();
    void LimitMemo();
    // F4: the option string of the controls. True when the key was this one.
    bool ShowStringKey(const QKeyEvent* event);
    void DefaultPressed();
    void SetDefaultsPressed();
    void BrowseExecutable();
    void BrowseControlFile();
    void Accept();

    Session& session_;
    QTabWidget* pages_ = nullptr;
    QWidget* asmPage_ = nullptr;
    QWidget* toolPage_ = nullptr;
    std::array<QButtonGroup*, kGroups> groups_{};
    QCheckBox* errorFile_ = nullptr;
    QCheckBox* listFile_ = nullptr;
    QCheckBox* crossReference_ = nullptr;
    QCheckBox* objectFile_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* projectProcessor_ = nullptr;
    QCheckBox* quietMode_ = nullptr;
    QSpinBox* tabSize_ = nullptr;
    QLineEdit* extraOptions_ = nullptr;
    QCheckBox* toolUse_ = nullptr;
    QLabel* toolLabel_ = nullptr;
    QComboBox* suite_ = nullptr;
    QPushButton* setDefaults_ = nullptr;
    QLineEdit* executable_ = nullptr;
    QPushButton* browseExecutable_ = nullptr;
    QLineEdit* commandLine_ = nullptr;
    QCheckBox* controlFileUse_ = nullptr;
    QLineEdit* controlFile_ = nullptr;
    QPushButton* browseControlFile_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    bool limitingMemo_ = false;
};

}  // namespace zepa::gui
