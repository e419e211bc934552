#pragma once
// Stand-ins for the port backends and the driver installer, recording what the access start-up does.

#include "core/hw/DemoSwitch.h"
#include "core/hw/DriverInstaller.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/BatchRequest.h"
#include "core/hw/PortDriverLink.h"
#include "core/platform/PortIo.h"
#include "core/platform/Ui.h"
#include "core/base/ConsoleLog.h"

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zepa::test {

// Registers that read back what was written, except the bits in stuckMask, which read as stuckValue
// (a port in input mode, or a data line that is shorted). Every access is logged as "R 0378" or
// "W 0378 3F".
class FakePortIo final : public PortIo {
public:
    std::map<uint16_t, uint8_t> registers;
    uint8_t stuckMask = 0;
    uint8_t stuckValue = 0;
    bool accessible = true;
    uint16_t version = 0x0104;
    std::vector<std::string> log;
    int batches = 0;

    uint8_t Read(uint16_t address) override
    {
        log.push_back(Format("R", address));
        const uint8_t value = registers.count(address) ? registers[address] : 0xFF;
        return static_cast<uint8_t>((value & ~stuckMask) | (stuckValue & stuckMask));
    }
    void Write(uint16_t address, uint8_t value) override
    {
        char text[16];
        std::snprintf(text, sizeof text, " %02X", value);
        log.push_back(Format("W", address) + text);
        registers[address] = value;
    }
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& reply) override
    {
        ++batches;
        return RunBatch(*this, request, length, reply);
    }
    uint16_t DriverVersion() override { return version; }
    bool CanAccess(uint16_t) override { return accessible; }

private:
    static std::string Format(const char* op, uint16_t address)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%s %04X", op, address);
        return text;
    }
};

// What the driver answers when opened: its version, or nullopt for "not there".
class FakeDriverLink final : public PortDriverLink {
public:
    explicit FakeDriverLink(FakePortIo& port) : port_(port) {}

    std::deque<std::optional<uint16_t>> openings;  // one per Open(); empty: not there
    int opens = 0;
    DriverRefusal refusal = DriverRefusal::None;  // why a driver that is there turns Open away

    DriverRefusal LastRefusal() const override { return refusal; }

    std::unique_ptr<PortIo> Open() override
    {
        ++opens;
        if (openings.empty() || !openings.front()) {
            if (!openings.empty()) openings.pop_front();
            return nullptr;
        }
        const uint16_t version = *openings.front();
        openings.pop_front();
        return std::make_unique<Handle>(port_, version);
    }

private:
    // The open driver: the shared registers, with this installation's version.
    class Handle final : public PortIo {
    public:
        Handle(FakePortIo& port, uint16_t version) : port_(port), version_(version) {}
        uint8_t Read(uint16_t a) override { return port_.Read(a); }
        void Write(uint16_t a, uint8_t v) override { port_.Write(a, v); }
        bool Batch(const uint8_t* r, std::size_t n, std::vector<uint8_t>& reply) override
        {
            return port_.Batch(r, n, reply);
        }
        uint16_t DriverVersion() override { return version_; }
        bool CanAccess(uint16_t a) override { return port_.CanAccess(a); }

    private:
        FakePortIo& port_;
        uint16_t version_;
    };

    FakePortIo& port_;
};

class FakeInstaller final : public DriverInstaller {
public:
    bool administrator = false;
    bool removeSucceeds = true;
    bool installSucceeds = true;
    uint32_t failureCode = 5;
    std::vector<std::string> calls;

    bool IsAdministrator() override { return administrator; }
    bool InstallDriver(const std::string& sourceDirectory) override
    {
        calls.push_back("install " + sourceDirectory);
        return installSucceeds;
    }
    bool RemoveDriver() override
    {
        calls.push_back("remove");
        return removeSucceeds;
    }
    uint32_t LastError() const override { return failureCode; }
};

// SwitchToDemo as the equipment layer does it.
class RecordingDemoSwitch final : public DemoSwitch {
public:
    RecordingDemoSwitch(HwLptAccess& access, ConsoleLog& console, Ui& ui) : access_(access), console_(console), ui_(ui) {}
    int calls = 0;

    void SwitchToDemo(const std::string& consoleText, const std::string& dialogText) override
    {
        ++calls;
        access_.SetSelectedPortBase(0);
        access_.SetHardwareEnabled(false);
        if (!consoleText.empty()) console_.Add(consoleText);
        if (!dialogText.empty()) ui_.Message(MsgKind::Warning, dialogText, MsgButtons::Ok);
    }

private:
    HwLptAccess& access_;
    ConsoleLog& console_;
    Ui& ui_;
};

}  // namespace zepa::test
