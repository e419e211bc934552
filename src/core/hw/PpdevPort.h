#pragma once
// Parallel-port access through the kernel's ppdev driver (/dev/parportN): the user needs only the
// device's group (lp), no root and no port service. A port the kernel knows is found by its base
// address; the file system root and the system calls are parameters so that tests can give a made-up
// /sys and /proc tree and a fake device.

#include "core/platform/PortIo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zepa {

// The system calls ppdev access makes; the real ones by default.
struct PpdevCalls {
    std::function<int(const char* path, int flags)> open;
    std::function<int(int fd, unsigned long request, void* argument)> ioctl;
    std::function<int(int fd)> close;
};
PpdevCalls SystemPpdevCalls();

// Number N of the kernel's parportN whose base address is `base` (from /sys/class/parport and
// /proc/sys/dev/parport/parportN/base-addr under `root`, which ends with "/"); nullopt when none is.
std::optional<int> FindParport(uint16_t base, const std::string& root = "/");

// One claimed /dev/parportN: offset 0 is the data register, 1 status, 2 control (its direction bit is
// carried out with PPDATADIR). Other offsets read as the floating bus and writes to them are dropped.
// The port is released and closed with the object.
class PpdevPortIo final : public PortIo {
public:
    PpdevPortIo(PpdevCalls calls, int fd, uint16_t base);
    ~PpdevPortIo() override;
    PpdevPortIo(const PpdevPortIo&) = delete;
    PpdevPortIo& operator=(const PpdevPortIo&) = delete;

    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override;
    uint16_t DriverVersion() override { return 0; }
    bool CanAccess(uint16_t address) override { return address >= base_ && uint32_t(address - base_) < kSpan; }

    uint16_t Base() const { return base_; }

private:
    static constexpr uint32_t kSpan = 8;
    // One byte through a read or write request; false when the kernel refused it.
    bool Transfer(unsigned long request, uint8_t& byte);

    PpdevCalls calls_;
    int fd_;
    uint16_t base_;
    bool reverse_ = false;  // data lines driven by the device
};

struct PpdevOpenResult {
    enum class Status {
        NotKnown,  // no parport of the kernel has this base: the port is left to the other backends
        Opened,
        NoDevice,  // the kernel knows the port but there is no /dev/parportN (ppdev not loaded)
        Denied,    // the device is there but this user may not open it
        Failed,    // opened but could not be claimed
    };
    Status status = Status::NotKnown;
    std::string device;  // "/dev/parport0"
    int error = 0;       // errno of the failing call
    std::unique_ptr<PpdevPortIo> port;
};

class PpdevAccess {
public:
    explicit PpdevAccess(PpdevCalls calls = SystemPpdevCalls(), std::string root = "/");
    // Opens and claims the kernel's port at `base`, data lines driven by the computer.
    PpdevOpenResult Open(uint16_t base);

private:
    PpdevCalls calls_;
    std::string root_;
};

}  // namespace zepa
