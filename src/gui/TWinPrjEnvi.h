#pragma once
// Project -> Environment Options: the project's display and behaviour flags, one check box each. OK
// stores every box into the project settings; the main window then refills the code windows so the
// display flags take effect.

#include "core/settings/EnvironmentOptions.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;

namespace zepa {
class Session;
}

namespace zepa::gui {

class TWinPrjEnvi : public QDialog {
    Q_OBJECT

public:
    explicit TWinPrjEnvi(Session& session, QWidget* parent = nullptr);

    // Called with the dialog's help topic.
    std::function<void(const std::string&)> onHelp;

    // Shows the dialog modally; true when OK stored the flags.
    bool Execute();

    // The box of EnvironmentFlags()[index].
    QCheckBox* FlagBox(int index) const { return boxes_[static_cast<std::size_t>(index)]; }

private:
    void Accept();

    Session& session_;
    std::array<QCheckBox*, kEnvironmentFlags> boxes_{};
};

}  // namespace zepa::gui
