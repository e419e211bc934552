/*
 * Simulates the D2XX library's view of attached FTDI devices. Each Device owns its spec, a
 * VxUsbUnit only when its id is the VXUSB id, a numeric handle (0 while closed) and a latency
 * value. Attach and AddUnit build the list through MakeDevice. Open hands out handles from a
 * counter, and every later call first resolves its handle with Find. Read, Write, Purge and
 * GetQueueStatus are passed on to the unit, so a device without one reads nothing and swallows
 * writes. Each public method holds the recursive mutex for its whole run.
 */
#include "sim/ftd2xx/SimFtd2xx.h"

#include <algorithm>
#include <cstring>

namespace zepa::sim {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Room for a description (63 characters and the terminating zero).
constexpr std::size_t kDescriptionRoom = 64;
// Location ids: one USB port per device, in list order.
constexpr uint32_t kFirstLocation = 0x0101;
// SetLatencyTimer rejects anything below this, so 0 and 1 ms give InvalidParameter; there is no
// upper limit, so 255 is accepted.
constexpr uint8_t kMinLatencyMs = 2;
// Masks the kind bits out of FT_ListDevices flags. For example, ByIndex|BySerialNumber becomes
// BySerialNumber, which the exact-match checks in ListDevices then compare against.
constexpr uint32_t kListWhat = FtList::BySerialNumber | FtList::ByDescription | FtList::ByLocation;

void CopyText(char* out, const std::string& text, std::size_t room)
{
    // Copies at most room-1 characters and always writes the terminator, so room must be at least
    // 1. With room 16, a 20-character text keeps its first 15.
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

SimFtd2xx::SimFtd2xx(zepa::Clock& clock, VxBoxOptions boxOptions) : clock_(clock), boxOptions_(boxOptions) {}

std::unique_ptr<SimFtd2xx::Device> SimFtd2xx::MakeDevice(const SimFtdiDeviceSpec& spec)
{
    auto d = std::make_unique<Device>();
    d->spec = spec;
    // The stored serial is cut to 15 characters, the most that GetDeviceInfo and listing can copy
    // out.
    d->spec.serial.resize(std::min(spec.serial.size(), kFtSerialRoom - 1));
    // Only the VXUSB id gets a unit; its power state is applied at once from the spec.
    if (spec.IsVxUsb()) {
        d->unit = std::make_unique<VxUsbUnit>(clock_, boxOptions_);
        d->unit->Box().SetPowered(spec.boxPowered);
    }
    return d;
}

void SimFtd2xx::Attach(const std::vector<SimFtdiDeviceSpec>& devices)
{
    Lock lock(mutex_);
    std::vector<std::unique_ptr<Device>> next;
    for (const SimFtdiDeviceSpec& spec : devices) {
        // A matched device is moved out of devices_, which leaves nullptr behind, hence the `d &&`
        // test. If two identical specs are given, the first takes the existing device and the
        // second gets a new one.
        auto same = std::find_if(devices_.begin(), devices_.end(), [&](const std::unique_ptr<Device>& d) {
            return d && d->spec.serial == spec.serial && d->spec.id == spec.id;
        });
        if (same == devices_.end()) {
            next.push_back(MakeDevice(spec));
            continue;
        }
        // A kept device keeps its handle, latency and unit state; only locked and the power state
        // are refreshed.
        std::unique_ptr<Device> kept = std::move(*same);
        kept->spec.locked = spec.locked;
        kept->spec.boxPowered = spec.boxPowered;
        if (kept->unit) kept->unit->Box().SetPowered(spec.boxPowered);
        next.push_back(std::move(kept));
    }
    // Devices that matched no spec are destroyed here with their units. Their handle numbers
    // disappear, so Find no longer resolves them and later calls return InvalidHandle.
    devices_ = std::move(next);
}

VxUsbUnit& SimFtd2xx::AddUnit(const std::string& serial)
{
    Lock lock(mutex_);
    SimFtdiDeviceSpec spec;
    spec.serial = serial;
    // Appends with the default spec, whose id is the VXUSB id, so unit is never null here.
    // Duplicate serials are not checked.
    devices_.push_back(MakeDevice(spec));
    return *devices_.back()->unit;
}

std::size_t SimFtd2xx::DeviceCount() const
{
    Lock lock(mutex_);
    return devices_.size();
}

VxUsbUnit* SimFtd2xx::Unit(std::size_t index)
{
    Lock lock(mutex_);
    // Also returns nullptr for a device that exists but is not a VXUSB.
    return index < devices_.size() ? devices_[index]->unit.get() : nullptr;
}

VxUsbUnit* SimFtd2xx::FindUnit(const std::string& serial)
{
    Lock lock(mutex_);
    for (auto& d : devices_) {
        // If serials repeat, the first one in list order wins.
        if (d->spec.serial == serial) return d->unit.get();
    }
    return nullptr;
}

bool SimFtd2xx::IsOpen(std::size_t index) const
{
    Lock lock(mutex_);
    return index < devices_.size() && devices_[index]->handle != 0;
}

uint8_t SimFtd2xx::LatencyTimer(std::size_t index) const
{
    Lock lock(mutex_);
    return index < devices_.size() ? devices_[index]->latencyMs : 0;
}

SimFtd2xx::Device* SimFtd2xx::Find(FT_HANDLE handle)
{
    // Handles are numbers, never addresses, so a stale one cannot reach a device opened later.
    const auto value = reinterpret_cast<uintptr_t>(handle);
    // 0 is the closed marker, so a null handle can never match a closed device.
    if (value == 0) return nullptr;
    for (auto& d : devices_) {
        if (d->handle == value) return d.get();
    }
    return nullptr;
}

// ---- D2XX calls --------------------------------------------------------------------------------

SimFtd2xx::FT_STATUS SimFtd2xx::ListOne(const Device& d, DWORD index, void* out, DWORD what) const
{
    // Writes one field for one device. index is used only for the location: device 2 gives 0x0101
    // + 2 = 0x0103.
    if (!out) return FtStatus::InvalidParameter;
    switch (what) {
    case FtList::BySerialNumber: CopyText(static_cast<char*>(out), d.spec.serial, kFtSerialRoom); break;
    case FtList::ByDescription:
        CopyText(static_cast<char*>(out), d.unit ? kVxUsbDescription : "USB <-> Serial", kDescriptionRoom);
        break;
    case FtList::ByLocation: *static_cast<DWORD*>(out) = kFirstLocation + index; break;
    default: return FtStatus::InvalidParameter;
    }
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::ListDevices(void* arg1, void* arg2, DWORD flags)
{
    Lock lock(mutex_);
    const DWORD what = flags & kListWhat;
    const auto count = static_cast<DWORD>(devices_.size());
    // NumberOnly must be the whole flags value; with any extra bit set, the flags fall through to
    // the later checks.
    if (flags == FtList::NumberOnly) {
        if (!arg1) return FtStatus::InvalidParameter;
        *static_cast<DWORD*>(arg1) = count;
        return FtStatus::Ok;
    }
    // Exactly one kind bit is allowed. Serial|description (3) or no kind bit at all is rejected.
    const bool oneKind = what == FtList::BySerialNumber || what == FtList::ByDescription || what == FtList::ByLocation;
    if (!oneKind) return FtStatus::InvalidParameter;
    if (flags == (FtList::ByIndex | what)) {
        // The index travels in the pointer argument itself.
        const auto index = static_cast<DWORD>(reinterpret_cast<uintptr_t>(arg1));
        if (index >= count) return FtStatus::DeviceNotFound;
        return ListOne(*devices_[index], index, arg2, what);
    }
    if (flags == (FtList::All | what)) {
        if (!arg1 || !arg2) return FtStatus::InvalidParameter;
        for (DWORD i = 0; i < count; ++i) {
            // For locations, arg1 is a DWORD array. For text kinds, it is an array of caller
            // buffers, one per device. If one entry fails, the earlier ones are already filled and
            // arg2 is left unwritten.
            void* out = what == FtList::ByLocation ? static_cast<void*>(static_cast<DWORD*>(arg1) + i)
                                                   : static_cast<void*>(static_cast<char**>(arg1)[i]);
            if (FT_STATUS s = ListOne(*devices_[i], i, out, what); s != FtStatus::Ok) return s;
        }
        *static_cast<DWORD*>(arg2) = count;
        return FtStatus::Ok;
    }
    return FtStatus::InvalidParameter;
}

SimFtd2xx::FT_STATUS SimFtd2xx::Open(int index, FT_HANDLE* handle)
{
    Lock lock(mutex_);
    if (!handle) return FtStatus::InvalidParameter;
    if (index < 0 || std::size_t(index) >= devices_.size()) return FtStatus::DeviceNotFound;
    Device& d = *devices_[std::size_t(index)];
    // A device has at most one handle at a time, and a locked spec cannot be opened.
    if (d.handle != 0 || d.spec.locked) return FtStatus::DeviceNotOpened;
    // Handles count up from 1 and are never reused, not even after Close or Attach.
    d.handle = nextHandle_++;
    // Every open resets the latency to the default, whatever it was set to before.
    d.latencyMs = kFtDefaultLatencyMs;
    *handle = reinterpret_cast<FT_HANDLE>(d.handle);
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::Close(FT_HANDLE handle)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    // Closing only clears the handle; the unit and its state stay as they are.
    d->handle = 0;
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::GetDeviceInfo(FT_HANDLE handle, void* type, DWORD* id, char* serial,
                                              char* description)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    if (type) {
        const uint32_t deviceType = kVxUsbDeviceType;
        // The type is the same for every device. memcpy writes the 32 bits without needing the
        // caller's buffer to be aligned.
        std::memcpy(type, &deviceType, sizeof deviceType);
    }
    if (id) *id = d->spec.id;
    if (serial) CopyText(serial, d->spec.serial, kFtSerialRoom);
    if (description) ListOne(*d, 0, description, FtList::ByDescription);
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::Read(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    // A zero-length read with a null buffer is allowed.
    if (!read || (toRead && !buffer)) return FtStatus::InvalidParameter;
    *read = d->unit ? static_cast<DWORD>(d->unit->Read(static_cast<uint8_t*>(buffer), toRead)) : 0;
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::Write(FT_HANDLE handle, const void* buffer, DWORD toWrite, DWORD* written)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    if (!written || (toWrite && !buffer)) return FtStatus::InvalidParameter;
    // Without a unit, the bytes are still reported as written but go nowhere.
    if (d->unit && toWrite) d->unit->Write({static_cast<const uint8_t*>(buffer), toWrite});
    *written = toWrite;
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::Purge(FT_HANDLE handle, DWORD mask)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    // Only the receive bit has an effect; other mask bits are accepted and ignored.
    if ((mask & zepa::ftd2xx::kPurgeRx) && d->unit) d->unit->PurgeReceive();
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::GetQueueStatus(FT_HANDLE handle, DWORD* queued)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    if (!queued) return FtStatus::InvalidParameter;
    *queued = d->unit ? static_cast<DWORD>(d->unit->Queued()) : 0;
    return FtStatus::Ok;
}

SimFtd2xx::FT_STATUS SimFtd2xx::SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds)
{
    Lock lock(mutex_);
    Device* d = Find(handle);
    if (!d) return FtStatus::InvalidHandle;
    if (milliseconds < kMinLatencyMs) return FtStatus::InvalidParameter;
    d->latencyMs = milliseconds;
    return FtStatus::Ok;
}

}  // namespace zepa::sim
