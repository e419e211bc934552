#pragma once

namespace zepa {

// Outcome of a start-up step. Terminate: the user has been told why; the program ends without writing
// anything and with a failure exit code.
enum class StartupResult { Continue, Terminate };

}  // namespace zepa
