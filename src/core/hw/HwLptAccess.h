#pragma once
// Parallel-port access for the equipment drivers: the LPT base table, single-byte reads and writes,
// batches, the life cycle of the PELMIo driver (open, version check, update when old) and the
// start-up of hardware access with its read-back test of the selected port.
//
// Two access modes: driver mode goes through the kernel's ppdev device when the port is one the kernel
// knows, else through the PELMIo driver (our service, or in simulation the virtual ports that stand in
// for it); direct mode uses the processor's port instructions, which only root is granted. One object
// per session holds all of this state.

#include "core/hw/DemoSwitch.h"
#include "core/hw/DriverInstaller.h"
#include "core/hw/LptBase.h"
#include "core/hw/PortBatch.h"
#include "core/hw/PortDriverLink.h"
#include "core/hw/PpdevPort.h"
#include "core/platform/Clock.h"
#include "core/platform/PortIo.h"
#include "core/platform/Ui.h"
#include "core/base/ConsoleLog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zepa {

enum class PortAccessMode { Driver, Direct };

// Where port access comes from. The objects must outlive the HwLptAccess that uses them.
struct PortAccessBackends {
    PortAccessMode mode = PortAccessMode::Driver;
    PortDriverLink* driver = nullptr;        // driver mode: opens the driver
    DriverInstaller* installer = nullptr;    // driver mode: installs or updates it
    PortIo* direct = nullptr;                // direct mode
    // Driver mode: the kernel's own device for the ports it knows (/dev/parportN), before the driver.
    PpdevAccess* ppdev = nullptr;
    std::string applicationDirectory;        // where a driver to install is taken from ("/" at the end)
};

class HwLptAccess {
public:
    // Wait between a write and its read-back in the port test.
    static constexpr uint32_t kReadBackDelayMs = 1;

    HwLptAccess(ConsoleLog& console, Ui& ui, Clock& clock, PortAccessBackends backends);

    // LptBaseTable: filled once at start-up.
    void FillLptBaseTable(const std::string& root = "/") { lptBases_ = ReadLptBaseTable(root); }
    // A table from elsewhere: the virtual ports of the simulated equipment report their own bases.
    void SetLptBaseTable(const LptBaseTable& table) { lptBases_ = table; }
    const LptBaseTable& LptBases() const { return lptBases_; }
    // Base of LPTn (1-4), 0 when the port does not exist or n is out of range.
    uint16_t LptBase(int n) const;

    uint32_t SelectedPortBase() const { return selectedPortBase_; }
    void SetSelectedPortBase(uint32_t base) { selectedPortBase_ = base; }
    bool HardwareEnabled() const { return hardwareEnabled_; }
    void SetHardwareEnabled(bool enabled) { hardwareEnabled_ = enabled; }
    bool DriverMode() const { return backends_.mode == PortAccessMode::Driver; }
    uint16_t DriverVersionWord() const { return driverVersion_; }

    // Single bytes through the driver or directly; a failing read answers 0, a failing write is dropped.
    uint8_t PortRead(uint16_t address);
    void PortWrite(uint16_t address, uint8_t value);

    // PortBatch on the driver (see PortBatch): begin, add entries, flush, read the reply.
    void BatchBegin(uint16_t base) { batch_.Begin(base); }
    bool BatchAddWrite(uint8_t offset, uint8_t value) { return batch_.AddWrite(offset, value); }
    bool BatchAddRead(uint8_t offset) { return batch_.AddRead(offset); }
    bool BatchFlush() { return batch_.Flush(ActivePort()); }
    int BatchNextResult() { return batch_.NextResult(); }
    const PortBatch& Batch() const { return batch_; }
    // A frame request (see PortIo.h) on the driver or the direct port.
    FrameBatchResult FrameBatch(const std::vector<uint8_t>& request, std::vector<uint8_t>& reply);

    // Opens the driver once and reuses the open handle (one whose service has ended is opened anew);
    // true while it is open.
    bool OpenDriver();
    // Closes the driver and gives back a port claimed through ppdev.
    void CloseDriver()
    {
        driver_.reset();
        ppdev_.reset();
    }
    bool DriverOpen() const { return driver_ != nullptr; }
    // The /dev/parportN the port is used through; empty when it is not used through ppdev.
    const std::string& PpdevDevice() const { return ppdevDevice_; }
    // The open driver's version; 0 when it is not open or does not say.
    uint16_t QueryDriverVersion();
    bool IsAdministrator();

    // Brings up port access for SelectedPortBase: 0 OK (HardwareEnabled), 1 DEMO or no port
    // requested, -1 the port test failed. Every path that ends in DEMO has called demo.SwitchToDemo.
    int InitHardwareAccess(DemoSwitch& demo);

private:
    PortIo* ActivePort();
    enum class PpdevStep { NotUsed, Claimed, Demo };
    // Tries the kernel's device for the selected port; Demo when it ended in DEMO.
    PpdevStep OpenPpdev(DemoSwitch& demo);
    // Remove, install, reopen; false when it ended in DEMO.
    bool ReinstallDriver(DemoSwitch& demo);
    // The read-back test on the data register; true when all patterns came back.
    bool ReadBackTest(uint16_t base);

    ConsoleLog& console_;
    Ui& ui_;
    Clock& clock_;
    PortAccessBackends backends_;
    LptBaseTable lptBases_{};
    uint32_t selectedPortBase_ = 0;
    bool hardwareEnabled_ = false;
    uint16_t driverVersion_ = 0;
    std::unique_ptr<PortIo> driver_;
    std::unique_ptr<PpdevPortIo> ppdev_;
    std::string ppdevDevice_;
    PortBatch batch_;
};

}  // namespace zepa
