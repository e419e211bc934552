#pragma once
// Keeping a watch slot consistent: old descriptors brought to the present layout, combinations that no
// dialog page can show reset to a one-byte hex integer, the address looked up again by name, the
// parameter cut to its fields and limits; and deleting a slot.

#include "core/settings/ProjectSettings.h"
#include "core/views/WatchNames.h"

namespace zepa {

// Whether the descriptor's layout (format, byte order, size, type) is one the setup dialog can show.
bool WatchLayoutAllowed(uint32_t descriptor);

// Normalises the slot as the setup dialog does when it loads or stores it. A name that its source's list
// does not hold leaves the address 0 and marks it undefined; so does an address of 1024 or more.
void NormalizeWatch(WatchEntry& slot, const WatchNames& names);

// Looks the address of every named watch (symbol, SFR, extra register) up again, after the debug
// information was read: a rebuild may have moved a variable, and a stored project's addresses may be
// those of an older build. A name no longer found leaves the address undefined; a name found again
// makes it valid. Nothing else of a slot changes; empty slots and fixed locations are left alone.
void FollowWatchNames(std::array<WatchGroupTable, kWatchGroups>& watches, const WatchNames& names);

// The slot after Delete Watch: four zero fields, which make it empty, and the name "--undefined--".
void DeleteWatch(WatchEntry& slot);

// A watch whose value cannot be read or written: an empty slot or an undefined address.
bool WatchAddressUndefined(const WatchEntry& slot);

}  // namespace zepa
