/*
 * Binds the D2XX functions, either by loading a shared library with dlopen or by adopting an entry
 * table handed over from inside the process, and then enumerates USB devices through them. Both
 * binding paths check the table with Complete and then let Adopt cast the nine functions in use
 * into functions_. FindDevices needs a bound library: CountDevices answers 0 when unbound, so no
 * other entry is called. For each device it opens it, reads its info, compares the combined
 * vendor/product id, the serial pattern and the wanted serial, and closes it again. The free
 * helpers parse and compare serial-number text.
 */
#include "core/hw/HwFtd2xxEx.h"

#include <dlfcn.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace zepa {

namespace {

// Eight hex digits fill 32 bits, so a longer serial is refused rather than overflowing.
constexpr std::size_t kMaxSerialDigits = 8;

template <typename Fn>
Fn EntryAs(void* address)
{
    // Turns a dlsym address into the typed function pointer; the type must match the D2XX
    // signature, or calls through it are undefined.
    return reinterpret_cast<Fn>(address);
}

}  // namespace

std::string Ftd2xxLibraryFromEnvironment()
{
    const char* chosen = std::getenv(kFtd2xxVariable);
    // A set but empty variable counts as unset and falls back to the default library name.
    return chosen && *chosen ? chosen : HwFtd2xxEx::kLibraryName;
}

bool WildcardMatch(const std::string& pattern, const std::string& candidate)
{
    // Lengths must be equal; a '?' on either side matches any one character, and letters compare
    // without case: "FT?1" matches "ft51" but not "FT512".
    if (pattern.size() != candidate.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto p = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[i])));
        const auto c = static_cast<char>(std::toupper(static_cast<unsigned char>(candidate[i])));
        if (p != c && p != '?' && c != '?') return false;
    }
    return true;
}

int32_t SerialValue(const std::string& serialText)
{
    // Only 1 to 8 hex digits that make up the whole text are accepted, so "00A3" gives 0xA3 (then
    // masked), while "0x12", "12 " or "" give -1.
    if (serialText.empty() || serialText.size() > kMaxSerialDigits) return -1;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(serialText.data(), serialText.data() + serialText.size(), value, 16);
    if (ec != std::errc() || end != serialText.data() + serialText.size()) return -1;
    return static_cast<int32_t>(value & HwFtd2xxEx::kSerialMask);
}

void HwFtd2xxEx::LibraryCloser::operator()(void* handle) const
{
    // Null handles are skipped, so an empty unique_ptr never reaches dlclose.
    if (handle) ::dlclose(handle);
}

Ftd2xxBindResult HwFtd2xxEx::BindFtd2xx(const std::string& library)
{
    // A second bind keeps the first library and loads nothing.
    if (IsBound()) return Ftd2xxBindResult::Bound;
    // RTLD_NOW resolves every symbol at load, so a broken library fails here and not at its first
    // call.
    std::unique_ptr<void, LibraryCloser> loaded(::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!loaded) return Ftd2xxBindResult::NotFound;

    EntryTable entries{};
    // Entry i is looked up by the i-th name, which keeps the table in the same order that
    // EntryIndex and IsOptionalEntry use.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = ::dlsym(loaded.get(), ftd2xx::kEntryPoints[i]);
    // On this return the unique_ptr closes the library; only a complete bind moves it into
    // library_.
    if (!Complete(entries)) return Ftd2xxBindResult::Incomplete;
    Adopt(entries);
    library_ = std::move(loaded);
    return Ftd2xxBindResult::Bound;
}

Ftd2xxBindResult HwFtd2xxEx::BindEntryPoints(const EntryTable& entries)
{
    if (IsBound()) return Ftd2xxBindResult::Bound;
    if (!Complete(entries)) return Ftd2xxBindResult::Incomplete;
    Adopt(entries);
    // No handle is owned here; the flag marks the table as supplied from inside the process.
    inProcess_ = true;
    return Ftd2xxBindResult::Bound;
}

bool HwFtd2xxEx::Complete(const EntryTable& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every entry must be present except the two device-info-list functions.
        if (!entries[i] && !ftd2xx::IsOptionalEntry(i)) return false;
    }
    return true;
}

void HwFtd2xxEx::Adopt(const EntryTable& entries)
{
    using namespace ftd2xx;
    functions_.open = EntryAs<FnOpen>(entries[EntryIndex("FT_Open")]);
    functions_.listDevices = EntryAs<FnListDevices>(entries[EntryIndex("FT_ListDevices")]);
    functions_.getDeviceInfo = EntryAs<FnGetDeviceInfo>(entries[EntryIndex("FT_GetDeviceInfo")]);
    functions_.close = EntryAs<FnClose>(entries[EntryIndex("FT_Close")]);
    functions_.read = EntryAs<FnRead>(entries[EntryIndex("FT_Read")]);
    functions_.write = EntryAs<FnWrite>(entries[EntryIndex("FT_Write")]);
    functions_.purge = EntryAs<FnPurge>(entries[EntryIndex("FT_Purge")]);
    functions_.getQueueStatus = EntryAs<FnGetQueueStatus>(entries[EntryIndex("FT_GetQueueStatus")]);
    functions_.setLatencyTimer = EntryAs<FnSetLatencyTimer>(entries[EntryIndex("FT_SetLatencyTimer")]);
    // The whole table is kept, not only the nine functions cast above.
    entries_ = entries;
}

void HwFtd2xxEx::Unbind()
{
    // The pointers are cleared before the library is closed, so none is left pointing into
    // unloaded code.
    functions_ = {};
    entries_ = {};
    inProcess_ = false;
    library_.reset();
}

uint32_t HwFtd2xxEx::CountDevices()
{
    if (!IsBound()) return 0;
    ftd2xx::DWORD count = 0;
    // A failed call counts as no devices.
    if (functions_.listDevices(&count, nullptr, ftd2xx::kListNumberOnly) != ftd2xx::kOk) return 0;
    return count;
}

bool HwFtd2xxEx::UnopenedFits(uint32_t index, const std::string& pattern)
{
    // The library lists a device's serial number by index without opening it.
    char serial[ftd2xx::kInfoTextSize + 1] = {};
    // In by-index mode the index itself travels in the pointer argument; the buffer is zeroed and
    // one byte longer, and strnlen caps the text at 64 even if the library does not terminate it.
    void* byIndex = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
    if (functions_.listDevices(byIndex, serial, ftd2xx::kListByIndex | ftd2xx::kOpenBySerialNumber) != ftd2xx::kOk)
        return false;
    return pattern.empty() || WildcardMatch(pattern, std::string(serial, ::strnlen(serial, ftd2xx::kInfoTextSize)));
}

void HwFtd2xxEx::FindDevices(uint16_t vendorId, uint16_t productId, const std::string& pattern,
                             std::vector<int32_t>& matches, int* index, FtMatchSummary* summary, int32_t wantedSerial)
{
    const uint32_t count = CountDevices();
    matches.clear();
    // Vendor in the high half, product in the low half: vendor 0x1234 and product 0x5678 give
    // 0x12345678, the form getDeviceInfo reports.
    const uint32_t wantedId = (uint32_t(vendorId) << 16) | productId;
    if (index) *index = -1;
    if (summary) *summary = FtMatchSummary{wantedId, pattern, count, 0, 0, 0};

    for (uint32_t i = 0; i < count; ++i) {
        ftd2xx::FT_HANDLE handle = nullptr;
        // A device that cannot be opened is never matched; it is only counted when a summary is
        // wanted and its listed serial fits the pattern.
        if (functions_.open(static_cast<int>(i), &handle) != ftd2xx::kOk) {
            if (summary && UnopenedFits(i, pattern)) ++summary->unopened;
            continue;
        }

        // Eight bytes, because some builds of the library write an unsigned long here.
        uint64_t deviceType = 0;
        ftd2xx::DWORD id = 0;
        char serial[ftd2xx::kInfoTextSize + 1] = {};
        char description[ftd2xx::kInfoTextSize + 1] = {};
        if (functions_.getDeviceInfo(handle, &deviceType, &id, serial, description, nullptr) == ftd2xx::kOk) {
            const std::string serialText(serial, ::strnlen(serial, ftd2xx::kInfoTextSize));
            const int32_t serialValue = SerialValue(serialText);
            const bool idMatches = id == wantedId;
            if (summary && idMatches) ++summary->sameId;
            const bool patternMatches = pattern.empty() || WildcardMatch(pattern, serialText);
            // -1 accepts any serial, so matches may then hold -1 for a serial that is not hex;
            // otherwise both sides are compared after masking.
            const bool serialMatches =
                wantedSerial == -1 ||
                (serialValue != -1 && uint32_t(serialValue) == (uint32_t(wantedSerial) & kSerialMask));
            if (idMatches && patternMatches && serialMatches) {
                matches.push_back(serialValue);
                if (summary) ++summary->matches;
                // index ends on the last match and is cleared again below when more than one
                // device matched.
                if (index) *index = static_cast<int>(i);
            }
        }
        // Every opened device is closed, whether or not its info could be read.
        functions_.close(handle);
    }
    if (matches.size() > 1 && index) *index = -1;
}

}  // namespace zepa
