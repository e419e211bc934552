#pragma once
// The names a watch can take its address from: the debug symbols of the loaded program, and the SFR and
// extra register tables of the processor. A watch keeps only the name, so it is looked up again on every
// setup and follows its symbol when a rebuild moves it.

#include "core/device/DeviceParams.h"
#include "core/image/DebugInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa {

struct WatchName {
    std::string name;
    uint32_t address = 0;
};

class WatchNames {
public:
    WatchNames() = default;
    WatchNames(const std::vector<DataSymbol>& symbols, const ProcessorDescriptor& processor);

    // The pick list of a source; empty for the user-defined location and unknown codes.
    const std::vector<WatchName>& List(int source) const;
    // Index of the first entry of that name in the source's list. Symbols are compared without regard
    // to case, register names as they are written.
    std::optional<int> Find(int source, std::string_view name) const;

private:
    std::vector<WatchName> symbols_;
    std::vector<WatchName> sfrs_;
    std::vector<WatchName> extras_;
    std::vector<WatchName> none_;
};

// The address as the setup dialog writes it: upper-case hex, at least two digits.
std::string WatchAddressText(uint32_t address);

}  // namespace zepa
