#pragma once
// The equipment control layer: the one entry point through which the program uses the debugging
// equipment. It selects the port, brings the equipment up (port access, connection check, FPGA
// configuration, program download), polls the target, reports breaks, and forwards every debugger
// operation to the driver of the project's kind, picked from the equipment table. While no hardware is
// in use the same operations run their DEMO behaviour, so every window keeps working.

#include "core/device/DeviceParams.h"
#include "core/hw/DemoDriver.h"
#include "core/hw/DemoSwitch.h"
#include "core/hw/EquipmentContext.h"
#include "core/hw/EquipmentDriver.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/EquipmentTable.h"
#include "core/hw/HwVxLpt.h"
#include "core/hw/HwVxUsb.h"
#include "core/hw/HwXicdTk.h"
#include "core/hw/TargetState.h"
#include "core/image/ProgramImage.h"
#include "core/platform/Clock.h"
#include "core/platform/Ui.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"
#include "core/base/ConsoleLog.h"
#include "core/base/TargetSnapshot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zepa {

// The parts of the session the equipment layer works with. All must outlive the HwCtrl.
struct EquipmentBindings {
    ConsoleLog& console;
    Ui& ui;
    Clock& clock;
    const GlobalOptions& options;
    const ProjectSettings& project;
    const ProcessorDescriptor& processor;
    ProgramImage& image;
    bool& running;  // run control's running flag
    EquipmentPorts& ports;
    std::string applicationDirectory;  // with trailing "/"; its "Hardware/" holds the HWX files
};

// What start-up tells InitEquipment.
struct EquipmentStart {
    bool demoRequested = false;   // "/DEMO" on the command line: no hardware access at all
    bool imageIncomplete = false; // the program image was not completely loaded: download it
};

class HwCtrl final : public DemoSwitch {
public:
    explicit HwCtrl(EquipmentBindings bindings);
    HwCtrl(const HwCtrl&) = delete;
    HwCtrl& operator=(const HwCtrl&) = delete;

    // ---- Life cycle ----------------------------------------------------------------------------
    // Brings up the project's equipment and logs every step; failures end in DEMO.
    void InitEquipment(const EquipmentStart& start = {});
    // The next InitEquipment configures the FPGA whether or not it reports configured.
    void RequestFpgaReconfiguration() { reconfigure_ = true; }
    // Whether the last InitEquipment (or anything since) had to switch to DEMO.
    bool DemoForced() const { return demoForced_; }
    // Loads the FPGA of the current equipment from its HWX file (only while hardware is in use).
    void ConfigureFpga();
    // Reads the target's state; false when there is nothing to read or the link failed (which has
    // switched to DEMO, or leaves the next poll to do so).
    bool PollEquipment();
    // After a successful poll: when the target stopped on a break, log it, ask the user (break window)
    // and halt or let it continue.
    void DecodeBreak();
    void SwitchToDemo(const std::string& consoleText, const std::string& dialogText) override;
    // Closes the VXUSB unit's handle before the project is saved away, switched or started anew.
    void CloseUsbHandle() { vxUsb_.CloseDevice(); }
    // Sends the target-connector setting of the global options to the equipment (configuration register
    // 27: 0x20 for the training board); the equipment without that register gets nothing.
    void ApplyProgrammingKit();
    // Run control's start-up code step, run after a download at start-up.
    void SetStartUpCodeStep(std::function<void()> step) { startUpCodeStep_ = std::move(step); }

    // ---- State ---------------------------------------------------------------------------------
    bool HardwareEnabled() const { return ctx_.HardwareEnabled(); }
    EquipmentKind Kind() const { return kind_; }
    int PortSelection() const { return ctx_.portSelection; }
    const EmulatorReadings& Readings() const { return ctx_.readings; }
    DataMemoryImage& Data() { return ctx_.data; }
    const DataMemoryImage& Data() const { return ctx_.data; }
    uint8_t BreakCause() const { return ctx_.readings.breakCause; }
    // The poll saw the target stopped on a break that is not cleared yet.
    bool BreakPending() const;
    TargetState State() const;
    // The state as the status bar and the views show it.
    TargetSnapshot Snapshot() const;
    bool TraceCaptureOn() const { return traceCaptureOn_; }
    // The in-circuit debugger's driver, for its programming dialog and test command.
    HwXicdTk& XicdTk() { return xicdTk_; }

    // ---- Dispatched operations -----------------------------------------------------------------
    void Reset();
    void Run();
    void Halt();
    // Nothing while the target runs.
    void SingleStep();
    bool PollHalted();
    void SetTraceCapture(bool on);
    void ClearBreak();
    void ClearStopwatch();
    void ClearResetFlag();
    void ClearTraceOverflow();
    void WakeUp();
    void SetClock();
    void WriteW(uint8_t value);
    void WritePrescaler(uint8_t value);
    void WriteConfigRegister27(uint8_t value);
    bool ReadProgrammingDataLine();
    void WriteDataRegister(uint16_t address, uint8_t value);
    void WritePc(uint16_t pc);
    uint16_t ReadPc();
    uint16_t SetTemporaryBreak(uint16_t address);
    void RemoveTemporaryBreak();
    bool TemporaryBreakPending() const;
    // Flip the code break (bit 6) or trace request (bit 7) of an address and rewrite its word.
    void ToggleBreakRequest(uint16_t address);
    void ToggleTraceRequest(uint16_t address);
    void RewriteProgramWord(uint16_t address);
    // UploadResult.
    int Upload();
    // Program words with their break and trace requests only; the target's EEPROM stays as it is.
    int UploadProgram();
    // Upload, and the error box when it failed; returns the result.
    int UploadWithReport();
    void WriteSignature(uint16_t signature);
    uint16_t ReadSignature();
    void ApplyRegisters28And29();
    void ApplyOptionWrites();
    // After the equipment or event-break options change (and at start-up): the option registers, run
    // state, trace capture and clock again.
    void SettingsSync();
    uint32_t ReadStopwatch();
    uint16_t ReadTracePointer();
    std::vector<uint16_t> ReadTraceMemory();

private:
    const EquipmentRow& Row() const { return row_; }
    // The driver of the current kind (also while hardware is off: start-up steps answer for DEMO).
    EquipmentDriver& KindDriver() const { return *drivers_[static_cast<std::size_t>(row_.driver)]; }
    // The driver that carries out operations: the kind's, or DEMO while hardware is off.
    EquipmentDriver& Driver() const;
    void SelectPort();
    void LogPortSelection();
    void StartPortAccess(bool demoRequested);
    void BringUpFpga();
    void DownloadProgram();
    void HardwareConfirmation();
    std::string AdapterAdviceText() const;

    EquipmentBindings b_;
    EquipmentContext ctx_;
    EquipmentKind kind_ = EquipmentKind::Demo;
    EquipmentRow row_;
    bool programLoaded_ = true;  // false when the port selection was not understood
    bool reconfigure_ = false;
    bool demoForced_ = false;
    bool traceCaptureOn_ = true;
    std::function<void()> startUpCodeStep_;

    DemoDriver demo_;
    EquipmentDriver* demoDriver_ = &demo_;
    HwVxLpt vxLpt_;
    HwVxUsb vxUsb_;
    HwXicdTk xicdTk_;
    NoEquipmentDriver none_;
    std::array<EquipmentDriver*, static_cast<std::size_t>(DriverSlot::Count)> drivers_{};
};

}  // namespace zepa
