#pragma once
// The I/O ports the PELMIo service serves: eight addresses from each parallel-port base it knows (the
// standard bases, the TORNIK's, and the user bases recorded at installation). Every other address is
// refused: a root service that touched any port asked for would hand the keyboard controller and the
// PCI configuration registers to its clients.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zepa::pelmio {

class PelmioPorts {
public:
    static constexpr uint16_t kSpan = 8;
    // LPT bases of the PC (0x3BC, 0x378, 0x278) and the TORNIK programmer's usual base.
    static constexpr std::array<uint16_t, 4> kStandardBases = {0x3BC, 0x378, 0x278, 0x268};

    PelmioPorts();

    // Adds a user base; false (and nothing added) when it is not a parallel-port base or its span would
    // reach the PCI configuration registers.
    bool AddBase(uint16_t base);
    bool Contains(uint16_t address) const;
    // Base of the span that holds `address`.
    std::optional<uint16_t> BaseOf(uint16_t address) const;
    const std::vector<uint16_t>& Bases() const { return bases_; }

private:
    std::vector<uint16_t> bases_;
};

// "0x278,0x3BC" and back; parsing fails on an entry that is not a number.
std::string FormatPortBases(const std::vector<uint16_t>& bases);
bool ParsePortBases(const std::string& text, std::vector<uint16_t>& bases);

// The user port bases of the equipment connections in a ZEPA.INI (none when it cannot be read).
std::vector<uint16_t> UserPortBases(const std::string& globalOptionsPath);

}  // namespace zepa::pelmio
