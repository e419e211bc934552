#pragma once
// The driver of the XICD-TK in-circuit debugger: the XICD-TK module in a TORNIK programmer on the
// parallel port, debugging the real 16F87x on the target board. It brings the programmer and the
// module up (identification, FPGA, module start), checks at start-up that the chip is the project's,
// is set up for debugging and holds the project's program with the debug executive (programming it
// when the user agrees), and then runs, halts and steps the chip through the module and reads its
// state. The chip has one halt address: the run-to-address stop of Goto cursor and Step over.

#include "core/hw/EquipmentContext.h"
#include "core/hw/EquipmentDriver.h"
#include "core/hw/IcdProgrammer.h"
#include "core/hw/IcdProgrammingView.h"
#include "core/hw/TornikLink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zepa {

class HwXicdTk final : public EquipmentDriver {
public:
    // Wait of the FPGA's module restart pulse after configuration.
    static constexpr uint32_t kRestartPulseMs = 100;
    // Status reads a single step, or a halt of the running chip, waits for the chip to halt.
    static constexpr int kStepWaitReads = 64;
    // The demonstration of programming without hardware.
    static constexpr uint32_t kDemoStepMs = 10;
    static constexpr uint32_t kDemoEndMs = 500;

    explicit HwXicdTk(EquipmentContext& context);

    // ---- Bringing the equipment up -------------------------------------------------------------
    std::string ConnectionCheck() override;
    std::optional<int> FpgaInit() override;
    std::string FpgaInitText(int result) const override;
    void ConfigBegin() override;
    void ConfigByte(uint8_t byte) override;
    void ConfigEnd() override;
    void ConfigRecovery() override;
    // The FPGA-configured check and module start; also the poll's link check.
    bool FpgaConfigured() override;

    // ---- Run control ---------------------------------------------------------------------------
    void Reset() override;
    void Run() override;
    void Halt() override;
    void SingleStep() override;
    // The chip is not polled between steps: it always counts as halted.
    bool PollHalted() override { return true; }
    void ClearBreak() override;
    void ClearResetFlag() override;
    uint16_t SetTemporaryBreak(uint16_t address) override;
    void RemoveTemporaryBreak() override;

    // ---- Memories ------------------------------------------------------------------------------
    void WriteW(uint8_t value) override;
    void WriteDataRegister(uint16_t address, uint8_t value) override;
    uint16_t ReadPc() override;
    // The start-up device check (UploadResult: Ok when the chip is ready for debugging or the check
    // ended in DEMO for a reason it reported, Declined when the user did not want the chip
    // reprogrammed, which also ends in DEMO).
    int Upload() override;
    bool ReadDebugState() override;
    std::optional<IcdFlags> DebuggerFlags() const override;

    // ---- In-circuit programming (the programming dialog) ----------------------------------------
    // Progress of the operations below; nullptr shows it in the Ui port's progress window.
    void SetProgrammingView(IcdProgrammingView* view) { view_ = view; }
    // Failures are logged and shown.
    // Device-ID read: the configuration memory.
    IcdOpResult ReadDeviceId(IcdConfigArea& config);
    // The whole chip: program memory, EEPROM, configuration memory.
    IcdOpResult ReadDevice(IcdDeviceImage& device);
    // The program image, its EEPROM and the configuration for debugging into the chip. Without
    // hardware only the demonstration runs.
    IcdOpResult ProgramDevice();
    // What ProgramDevice writes.
    IcdDeviceImage DeviceImage() const;

    // ---- Tools ---------------------------------------------------------------------------------
    // The test command: halt request, the command byte and, unless it is a single-byte command, its
    // argument; the last reply is kept.
    std::optional<uint8_t> TestCommand(uint8_t command, uint8_t argument, bool singleByte);
    uint8_t TestReply() const { return testReply_; }

    // ---- State ---------------------------------------------------------------------------------
    // The status byte of the last read.
    uint8_t StatusByte() const { return status_; }
    uint16_t HaltAddress() const { return haltAddress_; }
    // The last verdict of the link and the module start ("HW successfully initialized" or an error).
    const std::string& LastMessage() const { return message_; }
    uint8_t ErrorCode() const { return link_.ErrorCode(); }
    TornikLink& Link() { return link_; }

private:
    static bool MayAccess(uint8_t status);
    // Reads the status byte into status_; std::nullopt when the exchange failed.
    std::optional<uint8_t> ReadStatus();
    bool WriteHaltAddress(bool step);
    bool Go(bool step);
    // Reads the PC (and with `whole` every cell) of the halted chip into the data image.
    bool Capture(bool whole);
    void Verdict(const std::string& text) { message_ = text; }

    // Start-up device check steps.
    bool PowerPresent();
    // Logs and shows the failure of a programming operation, as the programming dialog does.
    IcdOpResult Reported(IcdOpResult result);
    // The user declined reprogramming: DEMO; UploadResult::Declined.
    int Refuse();
    void DisableHardware(const std::string& text);
    // Runs a programming operation with the programming view (or the Ui port's progress window).
    template <typename Operation>
    IcdOpResult WithProgrammer(Operation operation);
    // The confirmation question of the device check; true for Yes.
    bool Ask(const std::string& question);
    std::size_t EepromSize() const;

    EquipmentContext& ctx_;
    TornikLink link_;
    IcdProgrammingView* view_ = nullptr;
    uint8_t status_ = 0;
    bool statusKnown_ = false;
    uint8_t capturedStatus_ = 0;  // the status byte when the data image was last read
    uint16_t haltAddress_ = 0;
    bool temporaryBreak_ = false;
    // The data image no longer shows the halted chip (it ran, stepped or took a write).
    bool stale_ = true;
    bool configStreamFailed_ = false;
    bool moduleMissingReported_ = false;
    std::string message_;
    uint8_t testReply_ = 0;
};

}  // namespace zepa
