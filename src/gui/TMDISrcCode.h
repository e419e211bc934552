#pragma once
// The source code window: one tab per source file of the debug information (and "?" for addresses
// without source), the lines of the shown file with the PC line in red, following the cursor address.
// Enter steps, a double click goes to the current source location in the external editor.

#include "core/views/SourceCodeView.h"
#include "gui/TMDIWindow.h"

#include <functional>

class QTabBar;

namespace zepa {
class CursorTracker;
class Session;
}  // namespace zepa

namespace zepa::gui {

class ColorTagList;

class TMDISrcCode : public TMDIWindow {
    Q_OBJECT

public:
    TMDISrcCode(Session& session, const CursorTracker& cursor, QWidget* parent = nullptr);

    // Show; the content follows the cursor address.
    void Zobrazit() override;
    // Follows the PC and the cursor address: the cursor's file, its line selected (and centred).
    void Naplnit() override;

    // Tabs for the files of the debug information (after it was read, built, or the options changed).
    void DefineTabs();
    // Shows the first file tab, or nothing when there is none.
    void SelectFirstTab();

    // Selected line and file as a LineMap value; all ones for none.
    uint32_t Cursor() const;

    ColorTagList* List() const { return list_; }
    QTabBar* Tabs() const { return tabs_; }
    const SourceCodeView& View() const { return view_; }

    bool HandleKey(QKeyEvent* event) override;

    std::function<void()> onStep;
    std::function<void()> onGotoSource;

private:
    SourceViewOptions Options() const;
    void TabChanged(int tab);
    void SetCaption();
    void SelectTab(int tab);

    Session& session_;
    const CursorTracker& cursor_;
    SourceCodeView view_;
    QTabBar* tabs_ = nullptr;
    ColorTagList* list_ = nullptr;
};

}  // namespace zepa::gui
