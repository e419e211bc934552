#pragma once
// A machine for the in-circuit debugger tests: fake clock, scripted user, the simulated TORNIK with its
// XICD-TK module and 16F877 target board on LPT3 (0x268) of the simulated parallel ports, reached as
// the port driver (or directly), and an HwCtrl over a 16F877 project on XICD-TK. Programs are
// assembled with gpasm and read from their debug file, which merges the shipped debug executive.

#include "core/device/DeviceParams.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwLptAccess.h"
#include "core/hw/HwXicdTk.h"
#include "core/image/ProgramImage.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"
#include "core/base/ConsoleLog.h"
#include "sim/lpt/LptDevice.h"
#include "sim/vx/SimulatedParallelPorts.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zepa::xtest {

// A spare port of the simulated machine for devices the tests put between the PC and the TORNIK.
constexpr uint16_t kSpareBase = 0x3BC;

// Layout of CounterProgram(): 0 goto start, 4 retfie, 5 start, 8 loop: incf counter / addwf acc /
// goto loop; EEPROM bytes 1, 2, 3.
constexpr uint16_t kStart = 5;
constexpr uint16_t kLoop = 8;
constexpr uint16_t kCounter = 0x20;
constexpr uint16_t kAcc = 0x21;
std::string CounterProgram();
// The same layout with W := 7: one program word differs, the EEPROM is the same.
std::string OtherProgram();
// CounterProgram with EEPROM bytes 9, 8, 7.
std::string OtherEepromProgram();

// The user as a test scripts it, with a look at every message before it is answered.
class HookedUi final : public Ui {
public:
    ScriptedUi scripted;
    std::function<void(const std::string&)> onMessage;

    MsgAnswer Message(MsgKind kind, const std::string& text, MsgButtons buttons) override
    {
        if (onMessage) onMessage(text);
        return scripted.Message(kind, text, buttons);
    }
    std::optional<std::string> InputBox(const std::string& c, const std::string& p, const std::string& i) override
    {
        return scripted.InputBox(c, p, i);
    }
    std::optional<std::string> OpenFileName(const std::string& t, const std::string& d, const std::string& f) override
    {
        return scripted.OpenFileName(t, d, f);
    }
    std::optional<std::string> SaveFileName(const std::string& t, const std::string& d, const std::string& f) override
    {
        return scripted.SaveFileName(t, d, f);
    }
    void ProgressBegin(const std::string& caption, int total) override { scripted.ProgressBegin(caption, total); }
    void ProgressStep(int done) override { scripted.ProgressStep(done); }
    void ProgressEnd() override { scripted.ProgressEnd(); }
    void ProcessPendingEvents() override { scripted.ProcessPendingEvents(); }
    void SetBusy(bool busy) override { scripted.SetBusy(busy); }
};

// Passes everything through to a device and counts the status reads.
class CountingCable final : public sim::LptDevice {
public:
    explicit CountingCable(sim::LptDevice& device) : device_(device) {}
    void DataWritten(uint8_t data) override
    {
        trace.push_back(0x100 | data);
        device_.DataWritten(data);
    }
    uint8_t StatusRead() override
    {
        ++statusReads;
        const uint8_t status = device_.StatusRead();
        trace.push_back(status);
        return status;
    }
    uint64_t statusReads = 0;
    // Every access in order: 0x100 | data for a write, the status byte for a read.
    std::vector<uint16_t> trace;

private:
    sim::LptDevice& device_;
};

// A programmer that speaks the bit protocol and answers each exchange from a script: the reply of
// exchange n (counted from the first byte after power-up) is replies[n], the idle 0xC0 past the end.
class ScriptedTornik final : public sim::LptDevice {
public:
    explicit ScriptedTornik(std::vector<uint8_t> replies) : replies_(std::move(replies)) {}
    void DataWritten(uint8_t data) override;
    uint8_t StatusRead() override;
    // The bytes the PC sent, in order.
    std::vector<uint8_t> received;

private:
    uint8_t ReplyOf(std::size_t exchange) const { return exchange < replies_.size() ? replies_[exchange] : 0xC0; }

    std::vector<uint8_t> replies_;
    uint8_t lines_ = 0;
    int bits_ = 0;
    uint8_t shift_ = 0;
    bool outBit_ = false;
};

// The port driver opened on the simulated ports: every opening shares them.
class SimulatedDriverLink final : public PortDriverLink {
public:
    explicit SimulatedDriverLink(sim::SimulatedParallelPorts& ports) : ports_(ports) {}
    std::unique_ptr<PortIo> Open() override { return ports_.OpenHandle(); }

private:
    sim::SimulatedParallelPorts& ports_;
};

class XicdRig final : public EquipmentPorts {
public:
    explicit XicdRig(PortAccessMode mode = PortAccessMode::Driver);
    ~XicdRig() override;

    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return false; }

    // Assembles `source` (16F877) with gpasm and reads its debug file into the image; "" or gpasm's
    // complaint.
    std::string LoadProgram(const std::string& source);
    // The same, with the debug code taken from `applicationDirectory`; the read's messages (the
    // warnings of a failed merge) go to `messages` instead of failing the load.
    std::string LoadProgram(const std::string& source, const std::string& applicationDirectory,
                            std::vector<std::string>& messages);
    // A directory of this rig's own, removed with it.
    const std::string& WorkDirectory() const { return workDirectory_; }
    // The project's equipment reached at the spare base, through `device`.
    void UseSpareBase(sim::LptDevice& device);

    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }
    // Console lines from `first` on.
    std::vector<std::string> LinesFrom(std::size_t first) const;
    sim::TornikProgrammer& Tornik() { return ports->Tornik(); }
    HwXicdTk& Driver() { return ctrl.XicdTk(); }
    ScriptedUi& User() { return ui.scripted; }
    // The image's program words 0..0x1FFF and EEPROM bytes as the chip holds them.
    std::vector<uint16_t> ChipProgram();
    std::vector<uint8_t> ChipEeprom();
    std::vector<uint16_t> ImageProgram() const;
    uint8_t ChipStatus();

    FakeClock clock{1000};
    HookedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    std::unique_ptr<sim::SimulatedParallelPorts> ports;
    SimulatedDriverLink link;
    std::unique_ptr<PortIo> direct;
    HwLptAccess access;
    HwCtrl ctrl;

private:
    std::string workDirectory_;
};

// The console lines of a start-up on the simulated TORNIK up to the end of the FPGA configuration.
std::vector<std::string> StartLinesWithConfiguration();
// The lines of a start-up that finds the FPGA configured.
std::vector<std::string> StartLinesConfigured();
// The identification text of XICD-TK.HWX.
std::string HwxIdentification();

}  // namespace zepa::xtest
