#pragma once
// In-circuit serial programming of the target chip through the TORNIK programmer and its XICD-TK
// module: the module puts the chip into programming mode, the PIC's serial programming commands and
// data words travel as module writes, and words read from the chip come back through the module's
// read buffer. Reading the configuration memory (device ID, debug vector, configuration word),
// reading the whole chip back, and programming it after a chip erase.

#include "core/device/DeviceParams.h"
#include "core/hw/IcdProgrammingView.h"
#include "core/hw/TornikLink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zepa {

// The configuration memory 0x2000..0x2007: user IDs, debug vector, device ID, configuration word.
using IcdConfigArea = std::array<uint16_t, 8>;

namespace IcdConfig {
constexpr std::size_t DebugVector = 4;
constexpr std::size_t ConfigurationWord = 7;
constexpr uint16_t DebugVectorGoto = 0x2F00;  // GOTO into the debug executive at the top of memory
constexpr uint16_t BlankWord = 0x3FFF;
}  // namespace IcdConfig

// What a chip holds (or is to hold).
struct IcdDeviceImage {
    std::vector<uint16_t> program;
    std::vector<uint8_t> eeprom;
    IcdConfigArea config{};
};

enum class IcdOpResult {
    Ok,
    NoHardware,   // hardware access is off: nothing was done
    LinkFailed,   // an exchange with the programmer failed; the operation stopped at once
    Overcurrent,  // the module's protection tripped: device inserted incorrectly or damaged
    PowerOff,     // the target board has no supply
    Cancelled,    // the user cancelled; the chip was left out of programming mode
};

// The configuration memory the debugger programs: user IDs left erased, the debug vector into the
// executive, and a configuration word from the project's target options (`SetUpXicd`: oscillator,
// watchdog, power-up timer, brown-out) with the debug bit on, no protection and low-voltage
// programming off.
IcdConfigArea IcdConfigurationWords(uint16_t setUpXicd);

class IcdProgrammer {
public:
    // User interface messages while words go by.
    static constexpr std::size_t kProgramPumpWords = 128;
    static constexpr std::size_t kEepromPumpBytes = 16;

    IcdProgrammer(TornikLink& link, IcdProgrammingView& view) : link_(link), view_(view) {}

    // The configuration memory only (the device ID read).
    IcdOpResult ReadConfiguration(IcdConfigArea& config);
    // Program memory, EEPROM and configuration memory.
    IcdOpResult ReadDevice(std::size_t programWords, std::size_t eepromBytes, IcdDeviceImage& device);
    // Chip erase, then every program word and EEPROM byte that is not blank, then the configuration
    // memory.
    IcdOpResult ProgramDevice(const IcdDeviceImage& image);

private:
    IcdOpResult Enter();
    bool Leave();
    // Programming mode left and entered again: the chip's address counter back at 0.
    bool Restart();
    bool ChipErase();
    bool Icsp(uint8_t command);
    bool LoadWord(uint16_t word);
    bool ProgramWord(uint16_t word, uint8_t loadCommand);
    std::optional<uint16_t> ReadWord(uint8_t readCommand);
    bool ToConfigurationMemory();
    // Gauge, events and the cancel request every `every` items; true when the user cancelled.
    bool Pump(std::size_t done, std::size_t total, std::size_t every);
    IcdOpResult Cancel();

    TornikLink& link_;
    IcdProgrammingView& view_;
};

}  // namespace zepa
