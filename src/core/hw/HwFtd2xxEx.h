#pragma once
// The binding to the USB-serial chip's D2XX library (libftd2xx.so), loaded at run time so that the
// program runs without it: the entry points by name, the count of attached devices and the search for
// the one device with a given USB id and serial number. The USB emulator driver then opens that device
// through the same functions.

#include "core/hw/Ftd2xxNames.h"
#include "core/hw/Ftd2xxTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zepa {

enum class Ftd2xxBindResult { Bound = 0, NotFound = 1, Incomplete = 2 };

// The functions the program calls; valid while the binding is complete.
struct Ftd2xxFunctions {
    ftd2xx::FnOpen open = nullptr;
    ftd2xx::FnListDevices listDevices = nullptr;
    ftd2xx::FnGetDeviceInfo getDeviceInfo = nullptr;
    ftd2xx::FnClose close = nullptr;
    ftd2xx::FnRead read = nullptr;
    ftd2xx::FnWrite write = nullptr;
    ftd2xx::FnPurge purge = nullptr;
    ftd2xx::FnGetQueueStatus getQueueStatus = nullptr;
    ftd2xx::FnSetLatencyTimer setLatencyTimer = nullptr;
};

// What a device search looked for and found.
struct FtMatchSummary {
    uint32_t wantedId = 0;  // vendor id in the high half, product id in the low half
    std::string pattern;    // serial-number pattern
    uint32_t total = 0;     // FTDI devices attached
    uint32_t matches = 0;
    // Devices opened that have the wanted USB id, whatever their serial number.
    uint32_t sameId = 0;
    // Devices that could not be opened (held by another program) whose serial number, listed without
    // opening them, fits the pattern: the wanted device may be among them.
    uint32_t unopened = 0;
};

// Serial-number patterns: texts of equal length match when every position holds the same character
// (case ignored) or "?" in either text.
bool WildcardMatch(const std::string& pattern, const std::string& candidate);

// A serial number read as a hexadecimal number (1-8 digits), low 24 bits; -1 when it is not one.
int32_t SerialValue(const std::string& serialText);

// The D2XX library the program loads: the one ZEPA_FTD2XX names (for example the libftdi1 build in
// build/ftdi/ for real VXUSB units), else libftd2xx.so by name, which finds the simulated one beside
// the programs first.
inline constexpr const char* kFtd2xxVariable = "ZEPA_FTD2XX";
std::string Ftd2xxLibraryFromEnvironment();

class HwFtd2xxEx {
public:
    static constexpr const char* kLibraryName = "libftd2xx.so";
    static constexpr uint32_t kSerialMask = 0xFFFFFF;

    HwFtd2xxEx() = default;
    ~HwFtd2xxEx() { Unbind(); }
    HwFtd2xxEx(const HwFtd2xxEx&) = delete;
    HwFtd2xxEx& operator=(const HwFtd2xxEx&) = delete;

    // Loads the library (a file name is looked up the system's way, a path is taken as it is) and
    // binds its entry points. Already bound: Bound, without loading again. An incomplete library is
    // unloaded again.
    Ftd2xxBindResult BindFtd2xx(const std::string& library = kLibraryName);
    // Binds entry points that live in this process (the simulated equipment), in the order of
    // ftd2xx::kEntryPoints, under the same completeness rule; no library is loaded.
    Ftd2xxBindResult BindEntryPoints(const std::array<void*, ftd2xx::kEntryPoints.size()>& entries);
    void Unbind();

    bool IsBound() const { return library_ != nullptr || inProcess_; }
    // The loaded library; nullptr when not bound or bound to entry points of this process.
    void* LibraryHandle() const { return library_.get(); }
    const Ftd2xxFunctions& Functions() const { return functions_; }
    // Address of an entry point by its index in ftd2xx::kEntryPoints; nullptr when missing or unbound.
    void* EntryPoint(std::size_t index) const { return index < entries_.size() ? entries_[index] : nullptr; }

    // Attached devices; 0 when not bound or when the library fails.
    uint32_t CountDevices();

    // Opens every attached device in turn and collects those with the USB id vendor:product, a serial
    // number matching `pattern` (any when empty) and, unless wantedSerial is -1, that serial value.
    // `matches` receives each match's SerialValue; `index` (when given) the device index of the only
    // match, else -1; `summary` (when given) the counts. Every device opened here is closed again.
    void FindDevices(uint16_t vendorId, uint16_t productId, const std::string& pattern, std::vector<int32_t>& matches,
                     int* index = nullptr, FtMatchSummary* summary = nullptr, int32_t wantedSerial = -1);

private:
    struct LibraryCloser {
        void operator()(void* handle) const;
    };

    using EntryTable = std::array<void*, ftd2xx::kEntryPoints.size()>;
    static bool Complete(const EntryTable& entries);
    // Whether device `index`, which could not be opened, lists a serial number that fits `pattern`.
    bool UnopenedFits(uint32_t index, const std::string& pattern);
    void Adopt(const EntryTable& entries);

    std::unique_ptr<void, LibraryCloser> library_;
    bool inProcess_ = false;
    EntryTable entries_{};
    Ftd2xxFunctions functions_;
};

}  // namespace zepa
