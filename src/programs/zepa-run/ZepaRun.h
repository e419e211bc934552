#pragma once
// zepa-run: loads a PIC program into the simulator, runs it as the command line asks and prints the
// state it stopped in. Exit codes: 0 the run ended as asked, 1 a break stopped it first or --until
// was not reached, 2 an error (bad command line, unknown processor, unreadable file, no such label).

#include <ostream>
#include <string>
#include <vector>

namespace zepa::run {

constexpr int kExitDone = 0;
constexpr int kExitStoppedEarly = 1;
constexpr int kExitError = 2;

// The state, dump and trace go to out; errors, warnings and notes to err.
int RunZepaRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zepa::run
