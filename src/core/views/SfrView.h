#pragma once
// The special function register list: one row per entry of the processor's SFR name table with its
// address, name and value as hex, decimal and binary. The first row, INDF, shows the register that
// INDF reaches through FSR rather than the INDF cell itself.

#include "core/device/DeviceParams.h"
#include "core/hw/DataMemoryImage.h"
#include "core/views/ByteEdit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zepa {

struct SfrColumn {
    const char* title;
    int width;  // pixels
};

struct SfrValueTexts {
    std::string hex;      // two digits
    std::string decimal;
    std::string binary;   // eight digits, most significant first
    bool operator==(const SfrValueTexts&) const = default;
};

class SfrView {
public:
    static constexpr std::array<SfrColumn, 5> kColumns = {{
        {"Adr", 35}, {"Name", 60}, {"Hex", 25}, {"Dec", 25}, {"Bin", 55},
    }};
    static constexpr int kIndfRow = 0;

    explicit SfrView(const ProcessorDescriptor& processor);

    int Rows() const { return static_cast<int>(entries_.size()); }
    // "0x" + three hex digits of the register address, and the name.
    std::string AddressText(int row) const;
    std::string Name(int row) const;

    // The register whose value the row shows: its own, or for INDF the one FSR points at.
    uint16_t ValueAddress(int row, const DataMemoryImage& image) const;
    SfrValueTexts Values(int row, const DataMemoryImage& image) const;

    // What editing a row asks and writes; a row outside the list edits the first entry. Without any
    // entry there is nothing to edit.
    bool CanEdit() const { return !entries_.empty(); }
    ByteEditTarget EditTarget(int row, const DataMemoryImage& image) const;

private:
    std::vector<RegisterName> entries_;
    bool core14_ = true;
};

// The register that INDF reaches. 14-bit cores: FSR, plus 256 when IRP (STATUS bit 7) is set. 12-bit
// cores have no IRP (their STATUS bit 7 is a wake-up or page flag) and a 7-bit FSR address.
uint16_t IndirectAddress(const DataMemoryImage& image, bool core14);

}  // namespace zepa
