/*
 * Builds the rig's plumbing: a D2XX entry table in which FT_Write and FT_Read go through taps that
 * record or alter the traffic before or after the simulated library handles it, and temporary
 * directories for assembler output and for private application directories. The constructor
 * attaches the simulated units, binds the tapped table and registers the rig in one static pointer
 * that the taps consult. The destructor clears that pointer and deletes the work directory.
 */
#include "UsbRig.h"

#include "core/hw/Ftd2xxNames.h"
#include "core/image/DebugInfoReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace zepa::test {

namespace {

namespace fs = std::filesystem;
using ftd2xx::DWORD;
using ftd2xx::FT_HANDLE;
using ftd2xx::FT_STATUS;

// The D2XX functions carry no context, so the tapped ones find their rig here (one rig at a time).
UsbRig* tappedRig = nullptr;

// Records every buffer through NoteWrite. When NoteWrite says the buffer is lost, it reports all
// bytes as written and returns kOk without reaching the simulated unit, so the driver sees success
// but the unit gets nothing.
FT_STATUS TapWrite(FT_HANDLE handle, void* buffer, DWORD toWrite, DWORD* written)
{
    if (tappedRig && buffer) {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        if (!tappedRig->NoteWrite(Bytes(bytes, bytes + toWrite))) {
            if (written) *written = toWrite;
            return ftd2xx::kOk;
        }
    }
    return sim::SimFtd2xxFunctions().write(handle, buffer, toWrite, written);
}

// The real read runs first. Only on kOk, with a rig, a hook and a count pointer, does afterRead
// see the bytes, exactly *read of them, so a test can rewrite an answer before the driver parses
// it.
FT_STATUS TapRead(FT_HANDLE handle, void* buffer, DWORD toRead, DWORD* read)
{
    const FT_STATUS status = sim::SimFtd2xxFunctions().read(handle, buffer, toRead, read);
    if (status == ftd2xx::kOk && tappedRig && tappedRig->afterRead && read)
        tappedRig->afterRead(std::span<uint8_t>(static_cast<uint8_t*>(buffer), *read));
    return status;
}

sim::Ftd2xxEntryTable TappedEntryPoints()
{
    sim::Ftd2xxEntryTable table = sim::SimFtd2xxEntryPoints();
    // Only these two slots are replaced by their name index; every other entry point stays the
    // simulated one.
    table[ftd2xx::EntryIndex("FT_Write")] = reinterpret_cast<void*>(&TapWrite);
    table[ftd2xx::EntryIndex("FT_Read")] = reinterpret_cast<void*>(&TapRead);
    return table;
}

std::string MakeTemporaryDirectory(const std::string& prefix)
{
    std::random_device random;
    // A random suffix keeps rigs that run one after another or side by side from sharing a
    // directory. The trailing slash lets callers append file names directly.
    const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(random()));
    fs::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace

// ctrl binds references to members declared before it in the header, including the image the
// unique_ptr already holds, so the order of member declarations must stay as it is.
UsbRig::UsbRig(const std::vector<std::string>& serials, std::string applicationDirectory)
    : access(console, ui, clock, PortAccessBackends{}),
      ctrl(EquipmentBindings{console, ui, clock, options, project, processor, *image, running, *this,
                             std::move(applicationDirectory)}),
      workDirectory_(MakeTemporaryDirectory("zepa_hw_usb_"))
{
    std::vector<sim::SimFtdiDeviceSpec> devices;
    for (const std::string& serial : serials) devices.push_back({serial});
    usb.Attach(devices);
    library.BindEntryPoints(TappedEntryPoints());
    tappedRig = this;
}

UsbRig::~UsbRig()
{
    // Cleared before the members go, so a tap that runs after this point records nothing.
    tappedRig = nullptr;
    std::error_code ignored;
    fs::remove_all(workDirectory_, ignored);
}

bool UsbRig::NoteWrite(const Bytes& bytes)
{
    if (beforeWrite) beforeWrite(bytes);
    writes_.push_back(bytes);
    // beforeWrite runs before the buffer is kept, and a buffer that loseWrite drops is still
    // listed in Writes().
    return !loseWrite || !loseWrite(bytes);
}

void UsbRig::UseProject(int processorIndex)
{
    project.Equipment = EquipmentKind::VxUsb;
    project.ProcType = static_cast<uint8_t>(processorIndex);
    processor = SelectProcessor(processorIndex);
    // Filling with the processor's blank word gives every address a blank value before a program
    // is loaded.
    image->Clear(BlankWord(processor));
}

LoadedProgram UsbRig::LoadProgram(const std::string& gpasmProcessor, const std::string& source)
{
    return AssembleAndRead(workDirectory_, gpasmProcessor, source, project, processor, *image, ui);
}

AppDirectory::AppDirectory() : path_(MakeTemporaryDirectory("zepa_hw_usb_app_"))
{
    fs::create_directories(path_ + "Hardware");
}

AppDirectory::~AppDirectory()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void AppDirectory::CopyHwx(const std::string& name)
{
    fs::copy_file(std::string(ZEPA_APP_DIR) + "Hardware/" + name, Hwx(name), fs::copy_options::overwrite_existing);
}

}  // namespace zepa::test
