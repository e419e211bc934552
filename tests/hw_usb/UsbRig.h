#pragma once
// A machine for the VXUSB tests: fake clock, scripted user, simulated VXUSB units behind the D2XX entry
// points of this process, the binding over them, and an HwCtrl whose project uses a VXUSB. Every buffer
// the driver writes with FT_Write is kept, and a test may act before a write goes out or change the
// bytes a read returns, as a unit with a fault would.

#include "core/device/DeviceParams.h"
#include "core/hw/EquipmentPorts.h"
#include "core/hw/HwCtrl.h"
#include "core/hw/HwFtd2xxEx.h"
#include "core/hw/HwLptAccess.h"
#include "AssembledProgram.h"
#include "core/image/ProgramImage.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/ProjectSettings.h"
#include "core/base/ConsoleLog.h"
#include "sim/ftd2xx/SimFtd2xx.h"
#include "sim/ftd2xx/SimFtd2xxEntryPoints.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zepa::test {

using Bytes = std::vector<uint8_t>;

class UsbRig final : public EquipmentPorts {
public:
    explicit UsbRig(const std::vector<std::string>& serials = {"a6010001"},
                    std::string applicationDirectory = ZEPA_APP_DIR);
    ~UsbRig() override;

    HwLptAccess& PortAccessFor(EquipmentKind) override { return access; }
    bool UsbLibraryBound() override { return libraryPresent && library.IsBound(); }
    HwFtd2xxEx* UsbLibrary() override { return UsbLibraryBound() ? &library : nullptr; }

    // A VXUSB project for the processor; the program image is cleared for it.
    void UseProject(int processorIndex);
    // Assembles `source` for `gpasmProcessor` and reads its debug file into the image.
    LoadedProgram LoadProgram(const std::string& gpasmProcessor, const std::string& source);

    std::vector<std::string> Lines() const { return {console.Lines().begin(), console.Lines().end()}; }
    sim::VxBox& Box(std::size_t unit = 0) { return usb.Unit(unit)->Box(); }
    // Lets the target run for `ms` of emulation time.
    void Wait(uint32_t ms) { clock.Advance(ms); }

    // The buffers written with FT_Write since the last ClearWrites.
    const std::vector<Bytes>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }
    // Called by the tapped FT_Write with each buffer; false when the buffer is lost on its way.
    bool NoteWrite(const Bytes& bytes);

    // Called before a buffer goes to the unit / after a read filled `bytes`.
    std::function<void(const Bytes& bytes)> beforeWrite;
    std::function<void(std::span<uint8_t> bytes)> afterRead;
    // True for a buffer that is lost on its way to the unit (the write still reports success).
    std::function<bool(const Bytes& bytes)> loseWrite;

    FakeClock clock{1000};
    sim::SimFtd2xx usb{clock};
    sim::SimFtd2xxInstall install{usb};
    HwFtd2xxEx library;
    bool libraryPresent = true;
    ScriptedUi ui;
    ConsoleLog console;
    GlobalOptions options;
    ProjectSettings project;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    bool running = false;
    HwLptAccess access;
    HwCtrl ctrl;

private:
    std::vector<Bytes> writes_;
    std::string workDirectory_;
};

// An application directory of its own with copies of shipped HWX files, removed at the end.
class AppDirectory {
public:
    AppDirectory();
    ~AppDirectory();
    void CopyHwx(const std::string& name);
    std::string Hwx(const std::string& name) const { return path_ + "Hardware/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace zepa::test
