#pragma once
// The system directory: where installed drivers ("Drivers/"), their device endpoints ("Devices/") and
// the service registry ("Services/") live. "/var/lib/zepa/" unless the environment variable
// ZEPA_SYSTEM_DIR names another one (tests and private installations use their own).

#include <optional>
#include <string>

namespace zepa {

inline constexpr const char* kSystemDirectoryVariable = "ZEPA_SYSTEM_DIR";
inline constexpr const char* kDefaultSystemDirectory = "/var/lib/zepa/";

// With trailing "/"; std::nullopt when the variable holds a path that is not absolute.
std::optional<std::string> SystemDirectory();

}  // namespace zepa
