#pragma once
// Pauses the main window's poll for as long as it lives: around every modal dialog and long operation.

#include "gui/TMain.h"

namespace zepa::gui {

class PollPause {
public:
    explicit PollPause(TMain& main) : main_(main) { main_.PausePoll(); }
    ~PollPause() { main_.ResumePoll(); }
    PollPause(const PollPause&) = delete;
    PollPause& operator=(const PollPause&) = delete;

private:
    TMain& main_;
};

}  // namespace zepa::gui
