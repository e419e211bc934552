/*
 * Copies the program's data symbols and the processor's SFR and extra register tables into three
 * name/address lists. It hands out a list by source code and finds a name's index within that
 * list. Find uses List to choose its list, so an index from Find is valid in List for the same
 * source while the object is unchanged.
 */
#include "core/views/WatchNames.h"

#include "core/views/WatchDescriptor.h"

#include <algorithm>
#include <cctype>

namespace zepa {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so std::equal never reads past b. Bytes are cast to unsigned
    // char because std::toupper is undefined for other negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

WatchNames::WatchNames(const std::vector<DataSymbol>& symbols, const ProcessorDescriptor& processor)
{
    symbols_.reserve(symbols.size());
    for (const DataSymbol& s : symbols)
        symbols_.push_back({s.name, s.value});
    for (const RegisterName& r : processor.sfrNames)
        sfrs_.push_back({r.name, r.address});
    for (const RegisterName& r : processor.extraRegisters)
        extras_.push_back({r.name, r.address});
}

const std::vector<WatchName>& WatchNames::List(int source) const
{
    switch (source) {
    case Code(WatchSource::Symbol): return symbols_;
    case Code(WatchSource::Sfr): return sfrs_;
    case Code(WatchSource::Extra): return extras_;
    // none_ stays empty, which lets Fixed and unknown sources return a list by reference.
    default: return none_;
    }
}

std::optional<int> WatchNames::Find(int source, std::string_view name) const
{
    const std::vector<WatchName>& list = List(source);
    const bool anyCase = source == Code(WatchSource::Symbol);
    // A linear scan returns the first match, so a duplicate name resolves to its earliest entry.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (anyCase ? SameIgnoringCase(list[i].name, name) : list[i].name == name)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string WatchAddressText(uint32_t address)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The do-while emits one digit even for 0. For example, 0x5 gives "05" and 0x1A3 gives "1A3".
    do {
        text.insert(text.begin(), digits[address & 0xF]);
        address >>= 4;
    } while (address != 0);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

}  // namespace zepa
