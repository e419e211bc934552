#pragma once
// The zepa program: start-up in its fixed order, the event loop, the exit code.

namespace zepa::gui {

inline constexpr int kExitOk = 0;
inline constexpr int kExitStartupFailed = 1;

// Runs the program on an existing QApplication with the program's parameters (Qt's own options
// already removed). Returns the exit code.
int RunZepa(int argc, char** argv);

}  // namespace zepa::gui
