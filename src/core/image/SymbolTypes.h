#pragma once
// Names of the COD symbol types, as the local-variable listing shows them.

#include <string_view>

namespace zepa {

constexpr int kSymbolTypeCount = 140;

// The name of a type byte; types outside the table read as the last entry, "unknown".
std::string_view SymbolTypeName(int type);

}  // namespace zepa
