#pragma once
// The stack window: the target's hardware stack, one line per level, with the stack pointer's arrow
// and the source line of each level's CALL, light on dark teal.

#include "gui/TMDIWindow.h"

namespace zepa {
class Session;
}

namespace zepa::gui {

class ColorTagList;

class TMDIStack : public TMDIWindow {
    Q_OBJECT

public:
    explicit TMDIStack(Session& session, QWidget* parent = nullptr);

    // Show with the stack as last read.
    void Zobrazit() override;
    // The lines anew from the stack as last read (nothing while hidden).
    void Naplnit() override;
    void Obnovit() override;

    ColorTagList* List() const { return list_; }

private:
    Session& session_;
    ColorTagList* list_ = nullptr;
};

}  // namespace zepa::gui
