#pragma once
// The one way core talks to the user: modal messages, input boxes, file choosers, progress and the
// event pump. zepa implements it with Qt dialogs, zepa-run on the console, tests with ScriptedUi.
//
// Message texts are the system's own and keep their "\r" line breaks; an implementation that draws
// them converts "\r" to a line break itself.

#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

enum class MsgKind { Error, Warning, Information, Confirmation };

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MsgAnswer { Ok, Cancel, Yes, No };

// What the break window answers: halt the target, or clear the break and let it run on.
enum class BreakAnswer { Halt, Continue };

class Ui {
public:
    virtual ~Ui() = default;

    // Modal message box; returns the button the user pressed.
    virtual MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons = MsgButtons::Ok) = 0;

    // Modal input box; std::nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& initial) = 0;

    // File choosers; filter in the form "Project files (*.ZPP);;All files (*)". std::nullopt when cancelled.
    virtual std::optional<std::string> OpenFileName(const std::string& title, const std::string& directory,
                                                    const std::string& filter) = 0;
    virtual std::optional<std::string> SaveFileName(const std::string& title, const std::string& directory,
                                                    const std::string& filter) = 0;

    // Progress of a long operation: Begin, any number of Step (0..total), End.
    virtual void ProgressBegin(const std::string& caption, int total) = 0;
    virtual void ProgressStep(int done) = 0;
    virtual void ProgressEnd() = 0;

    // Lets the window system deliver pending events (Esc presses reach EscapeRequest this way).
    virtual void ProcessPendingEvents() = 0;

    // Busy (hour-glass) cursor on or off.
    virtual void SetBusy(bool busy) = 0;

    // The break window, modal: one label per break cause, lit for the bits of `cause` (the emulator's
    // break cause byte; 0 is a code break). Closing it answers Halt, as a Ui without one does.
    virtual BreakAnswer ShowBreakWindow(uint8_t cause)
    {
        (void)cause;
        return BreakAnswer::Halt;
    }
};

}  // namespace zepa
