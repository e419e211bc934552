/*
 * Reaches a parallel port through the kernel's ppdev device. FindParport maps a base address to a
 * parportN number by listing the kernel's ports and reading each one's base-addr file.
 * PpdevAccess::Open opens and claims that device and sets forward data direction before wrapping
 * the descriptor. PpdevPortIo then turns data, status and control accesses into ppdev ioctls,
 * keeping its own record of the direction bit. Paths are joined onto a root and the system calls
 * come through PpdevCalls, so both can be replaced.
 */
#include "core/hw/PpdevPort.h"

#include "core/hw/BatchRequest.h"
#include "core/platform/Paths.h"

#include <fcntl.h>
#include <sys/ioctl.h>
// after sys/ioctl.h, which defines the request macros it uses
#include <linux/ppdev.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace zepa {

namespace {

// Folders have no leading slash because they are joined onto root, which ends with "/".
constexpr const char* kSysFolder = "sys/class/parport";
constexpr const char* kProcFolder = "proc/sys/dev/parport";
constexpr std::string_view kParportPrefix = "parport";
// Value returned for offsets with no register behind them.
constexpr uint8_t kFloatingBus = 0xFF;

constexpr uint16_t kDataOffset = 0;
constexpr uint16_t kStatusOffset = 1;
constexpr uint16_t kControlOffset = 2;
// Control bit that turns the data lines around; the kernel sets it only through PPDATADIR.
constexpr uint8_t kDirectionBit = 0x20;
// The control lines PPWCONTROL drives: strobe, auto feed, init, select in.
constexpr uint8_t kControlLines = 0x0F;

// "parport3" -> 3.
std::optional<int> ParportNumber(std::string_view name)
{
    if (name.substr(0, kParportPrefix.size()) != kParportPrefix) return std::nullopt;
    const std::string_view digits = name.substr(kParportPrefix.size());
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Rejects "parport", "parport3a" and "parport-1", so only whole non-negative numbers pass.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number < 0) return std::nullopt;
    return number;
}

// "888\t1912": the base, then the base of the extended registers.
std::optional<long> BaseOf(const std::string& root, int number)
{
    std::ifstream in(JoinPath(root, std::string(kProcFolder) + "/parport" + std::to_string(number) + "/base-addr"));
    long base = 0;
    // Only the first number is read: "888\t1912" gives 888, which is 0x378.
    if (!(in >> base)) return std::nullopt;
    return base;
}

// errno values that Open reports as Denied; the next line's are reported as NoDevice.
bool IsDenied(int error) { return error == EACCES || error == EPERM || error == EROFS; }
bool IsMissing(int error) { return error == ENOENT || error == ENODEV || error == ENXIO; }

}  // namespace

PpdevCalls SystemPpdevCalls()
{
    PpdevCalls calls;
    calls.open = [](const char* path, int flags) { return ::open(path, flags); };
    calls.ioctl = [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); };
    calls.close = [](int fd) { return ::close(fd); };
    return calls;
}

std::optional<int> FindParport(uint16_t base, const std::string& root)
{
    // The ports the kernel has: /sys/class/parport lists them; where sysfs is not mounted the
    // parport sysctl folder does.
    for (const char* folder : {kSysFolder, kProcFolder}) {
        std::error_code ec;
        // The error_code form does not throw; a folder that cannot be opened moves the search to
        // the next one.
        std::filesystem::directory_iterator it(JoinPath(root, folder), ec);
        if (ec) continue;
        // An error while stepping through the folder stops this scan.
        for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const std::optional<int> number = ParportNumber(it->path().filename().string());
            if (!number) continue;
            const std::optional<long> portBase = BaseOf(root, *number);
            if (portBase && *portBase == base) return number;
        }
        // The search ends after the first folder that could be opened, so the proc folder is read
        // only when the sys folder cannot be.
        return std::nullopt;
    }
    return std::nullopt;
}

PpdevPortIo::PpdevPortIo(PpdevCalls calls, int fd, uint16_t base) : calls_(std::move(calls)), fd_(fd), base_(base) {}

PpdevPortIo::~PpdevPortIo()
{
    // The claim is given back before the descriptor is closed.
    calls_.ioctl(fd_, PPRELEASE, nullptr);
    calls_.close(fd_);
}

bool PpdevPortIo::Transfer(unsigned long request, uint8_t& byte)
{
    unsigned char value = byte;
    if (calls_.ioctl(fd_, request, &value) != 0) return false;
    byte = value;
    return true;
}

uint8_t PpdevPortIo::Read(uint16_t address)
{
    // Addresses outside the eight-byte span read as 0xFF.
    if (!CanAccess(address)) return kFloatingBus;
    uint8_t byte = 0;
    bool ok = false;
    // With base 0x378, address 0x37A gives offset 2, the control register; offsets 3 to 7 read as
    // the floating bus.
    switch (address - base_) {
    case kDataOffset: ok = Transfer(PPRDATA, byte); break;
    case kStatusOffset: ok = Transfer(PPRSTATUS, byte); break;
    case kControlOffset:
        ok = Transfer(PPRCONTROL, byte);
        // The direction bit comes from the last PPDATADIR this object made, not from the kernel's
        // control value.
        if (reverse_) byte |= kDirectionBit;
        break;
    default: return kFloatingBus;
    }
    // A refused ioctl yields 0 rather than the floating-bus value.
    return ok ? byte : 0;
}

void PpdevPortIo::Write(uint16_t address, uint8_t value)
{
    if (!CanAccess(address)) return;
    switch (address - base_) {
    case kDataOffset: Transfer(PPWDATA, value); break;
    case kControlOffset: {
        const bool reverse = (value & kDirectionBit) != 0;
        // PPDATADIR is sent only when the direction changes, and reverse_ follows only when the
        // kernel accepts it.
        if (reverse != reverse_) {
            int direction = reverse ? 1 : 0;
            if (calls_.ioctl(fd_, PPDATADIR, &direction) == 0) reverse_ = reverse;
        }
        uint8_t lines = value & kControlLines;
        Transfer(PPWCONTROL, lines);
        break;
    }
    default: break;  // the status register is read-only; the rest is not the kernel's to give
    }
}

bool PpdevPortIo::Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply)
{
    return RunBatch(*this, request, length, reply);
}

PpdevAccess::PpdevAccess(PpdevCalls calls, std::string root) : calls_(std::move(calls)), root_(std::move(root)) {}

PpdevOpenResult PpdevAccess::Open(uint16_t base)
{
    PpdevOpenResult result;
    const std::optional<int> number = FindParport(base, root_);
    // The default NotKnown status leaves the port to the other backends.
    if (!number) return result;
    // The relative name is joined onto root for opening, while device reports it from the real
    // root.
    const std::string name = "dev/parport" + std::to_string(*number);
    result.device = "/" + name;

    const int fd = calls_.open(JoinPath(root_, name).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        result.status = IsDenied(result.error)    ? PpdevOpenResult::Status::Denied
                        : IsMissing(result.error) ? PpdevOpenResult::Status::NoDevice
                                                  : PpdevOpenResult::Status::Failed;
        return result;
    }
    int forward = 0;
    // Forward direction (0) is set on claiming, matching reverse_ starting as false.
    if (calls_.ioctl(fd, PPCLAIM, nullptr) != 0 || calls_.ioctl(fd, PPDATADIR, &forward) != 0) {
        result.error = errno;
        // A claim that went through is given back before closing.
        calls_.ioctl(fd, PPRELEASE, nullptr);
        calls_.close(fd);
        result.status = PpdevOpenResult::Status::Failed;
        return result;
    }
    result.status = PpdevOpenResult::Status::Opened;
    // The port takes over fd, releasing and closing it in its destructor.
    result.port = std::make_unique<PpdevPortIo>(calls_, fd, base);
    return result;
}

}  // namespace zepa
