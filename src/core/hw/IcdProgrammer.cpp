/*
 * Drives the PIC serial programming protocol through the TornikLink. Each operation enters
 * programming mode with Enter and then walks the chip's one address counter, issuing
 * IncrementAddress after every word it reads or writes. It leaves with Leave, or through Cancel
 * when Pump reports a cancel request. Restart sets the counter back to 0 between program memory
 * and EEPROM, and ToConfigurationMemory moves it to the configuration area, so the three regions
 * must be handled in that order. Any failed link exchange returns LinkFailed at once.
 */
#include "core/hw/IcdProgrammer.h"

#include "core/hw/TornikCodes.h"
#include "core/hw/XicdTkTexts.h"

namespace zepa {

namespace {

// Program words are 14 bits wide, so every word read back and every word about to be programmed is
// masked with this.
constexpr uint16_t kWordMask = 0x3FFF;
constexpr uint8_t kByteMask = 0xFF;
// LoadWord sends the top 7 bits of the 14 first, then the low 7 bits shifted left by one.
constexpr int kWordHighShift = 7;
constexpr uint8_t kLatchHighMask = 0x7F;
// Seven increments from the first configuration location reach index 7,
// IcdConfig::ConfigurationWord.
constexpr int kConfigurationWordIncrements = 7;
constexpr int kPercent = 100;

// Configuration word bits of the 16F87x family.
namespace Cw {
constexpr uint16_t Oscillator = 0x0003;
constexpr uint16_t WatchdogEnable = 0x0004;
constexpr uint16_t PowerUpTimerOff = 0x0008;
constexpr uint16_t BrownOutEnable = 0x0040;
constexpr uint16_t LowVoltageProgramming = 0x0080;
// A set DebugOff bit turns debugging off, so IcdConfigurationWords leaves it cleared.
constexpr uint16_t DebugOff = 0x0800;
}  // namespace Cw

// SetUpXicd bits.
namespace Xs {
constexpr uint16_t Oscillator = 0x0003;
constexpr uint16_t Watchdog = 0x0010;
constexpr uint16_t PowerUpTimer = 0x0020;
constexpr uint16_t BrownOut = 0x0040;
}  // namespace Xs

// The user IDs, the debug vector and the configuration word take writes; the device ID does not.
bool Writable(std::size_t index) { return index <= IcdConfig::DebugVector || index == IcdConfig::ConfigurationWord; }

}  // namespace

// Example: setUpXicd 0x0032 starts from 0x3FFF with the six option bits cleared, giving 0x3730.
// The oscillator bits make it 0x3732 and the watchdog bit makes it 0x3736. PowerUpTimer is set, so
// PowerUpTimerOff stays clear, and BrownOut is clear, so the result is 0x3736.
IcdConfigArea IcdConfigurationWords(uint16_t setUpXicd)
{
    IcdConfigArea area;
    area.fill(IcdConfig::BlankWord);
    area[IcdConfig::DebugVector] = IcdConfig::DebugVectorGoto;
    uint16_t word = IcdConfig::BlankWord & static_cast<uint16_t>(~(Cw::Oscillator | Cw::WatchdogEnable | Cw::PowerUpTimerOff |
                                                                   Cw::BrownOutEnable | Cw::LowVoltageProgramming |
                                                                   Cw::DebugOff));
    word |= setUpXicd & Xs::Oscillator;
    if (setUpXicd & Xs::Watchdog) word |= Cw::WatchdogEnable;
    if (!(setUpXicd & Xs::PowerUpTimer)) word |= Cw::PowerUpTimerOff;
    if (setUpXicd & Xs::BrownOut) word |= Cw::BrownOutEnable;
    area[IcdConfig::ConfigurationWord] = word;
    return area;
}

// ---- Primitives ---------------------------------------------------------------------------------

bool IcdProgrammer::Icsp(uint8_t command) { return link_.Write(TkCommand::Icsp, command); }

// Example: 0x2F00 goes out as 0x5E, which is 0x2F00 >> 7 masked to 7 bits, and then 0x00, which is
// (0x2F00 * 2) & 0xFF.
bool IcdProgrammer::LoadWord(uint16_t word)
{
    // The module frames the 14 bits with a start and a stop bit.
    return link_.Write(TkCommand::DataLatch, static_cast<uint8_t>((word >> kWordHighShift) & kLatchHighMask)) &&
           link_.Write(TkCommand::DataLatch, static_cast<uint8_t>((word * 2) & kByteMask));
}

// The word is latched and the load command stores it at the current address.
// Begin-programming-only and the programming pulse then write it, and the address counter is left
// unchanged.
bool IcdProgrammer::ProgramWord(uint16_t word, uint8_t loadCommand)
{
    return LoadWord(word) && Icsp(loadCommand) && Icsp(TkIcsp::BeginProgrammingOnly) &&
           link_.Write(TkCommand::Function, TkFunction::ProgrammingPulse);
}

// The module's read buffer gives the high byte first. Example: 0x3F then 0xFF gives 0x3FFF after
// the 14-bit mask.
std::optional<uint16_t> IcdProgrammer::ReadWord(uint8_t readCommand)
{
    if (!Icsp(readCommand)) return std::nullopt;
    const std::optional<uint8_t> high = link_.Read(TkCommand::ReadBuffer);
    if (!high) return std::nullopt;
    const std::optional<uint8_t> low = link_.Read(TkCommand::ReadBuffer);
    if (!low) return std::nullopt;
    return static_cast<uint16_t>(((*high << 8) | *low) & kWordMask);
}

// This leaves the address counter at the first configuration location, index 0 of IcdConfigArea,
// so callers step through the area with IncrementAddress.
bool IcdProgrammer::ToConfigurationMemory()
{
    return LoadWord(IcdConfig::BlankWord) && Icsp(TkIcsp::LoadConfiguration);
}

IcdOpResult IcdProgrammer::Enter()
{
    // A protection that tripped before is cleared first: a short still there trips it again.
    // Then the target held in reset, programming drivers on, programming voltage on MCLR.
    if (!link_.Line(TkLine::ClearOvercurrentOn) || !link_.Line(TkLine::ClearOvercurrentOff) ||
        !link_.Line(TkLine::HoldResetOn) || !link_.Line(TkLine::IcspOn) || !link_.Line(TkLine::VppOn))
        return IcdOpResult::LinkFailed;
    // Overcurrent is checked before power, so a tripped protection is reported even when the
    // supply is also missing.
    const std::optional<uint8_t> status = link_.Status();
    if (!status) return IcdOpResult::LinkFailed;
    IcdOpResult result = IcdOpResult::Ok;
    if (*status & TkStatus::Overcurrent)
        result = IcdOpResult::Overcurrent;
    else if (!(*status & TkStatus::Power))
        result = IcdOpResult::PowerOff;
    // On a bad status the chip is taken out of programming mode again. If that fails too, the
    // result becomes LinkFailed.
    if (result != IcdOpResult::Ok && !Leave()) return IcdOpResult::LinkFailed;
    return result;
}

bool IcdProgrammer::Leave()
{
    // This runs the reverse of Enter's order, switching off VPP before the drivers and the reset
    // hold.
    return link_.Line(TkLine::VppOff) && link_.Line(TkLine::IcspOff) && link_.Line(TkLine::HoldResetOff);
}

bool IcdProgrammer::Restart() { return link_.Line(TkLine::VppOff) && link_.Line(TkLine::VppOn); }

bool IcdProgrammer::ChipErase()
{
    // Flash words can only lose bits when programmed: program memory, EEPROM, user IDs and the
    // configuration word are erased first (bulk erase from the configuration memory clears them all).
    if (!ToConfigurationMemory()) return false;
    // The bulk erase runs with the counter at the configuration word. The final Restart puts the
    // counter back at 0, so the program loop that follows starts at word 0.
    for (int i = 0; i < kConfigurationWordIncrements; ++i)
        if (!Icsp(TkIcsp::IncrementAddress)) return false;
    return Icsp(TkIcsp::BulkEraseSetup1) && Icsp(TkIcsp::BulkEraseSetup2) && Icsp(TkIcsp::BeginEraseProgramming) &&
           link_.Write(TkCommand::Function, TkFunction::ProgrammingPulse) && Icsp(TkIcsp::BulkEraseSetup1) &&
           Icsp(TkIcsp::BulkEraseSetup2) && Restart();
}

bool IcdProgrammer::Pump(std::size_t done, std::size_t total, std::size_t every)
{
    // Only every `every`-th item and the last one reach the view. Example: with total 2048 and
    // every 128, done 128 shows 6 % (12800 / 2048), while done 130 returns false without looking
    // at the cancel request.
    if (done % every != 0 && done != total) return false;
    view_.ShowGauge(total ? static_cast<int>(done * kPercent / total) : kPercent);
    view_.ProcessPendingEvents();
    return view_.CancelRequested();
}

// A failed Leave turns the cancel into LinkFailed.
IcdOpResult IcdProgrammer::Cancel() { return Leave() ? IcdOpResult::Cancelled : IcdOpResult::LinkFailed; }

// ---- Operations ---------------------------------------------------------------------------------

IcdOpResult IcdProgrammer::ReadConfiguration(IcdConfigArea& config)
{
    if (const IcdOpResult entered = Enter(); entered != IcdOpResult::Ok) return entered;
    view_.ShowAction(xicdtexts::kReadingConfiguration);
    if (!ToConfigurationMemory()) return IcdOpResult::LinkFailed;
    // All eight words of the area are read in address order. The counter is advanced after each
    // read.
    for (uint16_t& word : config) {
        const std::optional<uint16_t> read = ReadWord(TkIcsp::ReadProgram);
        if (!read || !Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        word = *read;
    }
    if (!Leave()) return IcdOpResult::LinkFailed;
    view_.ShowAction(xicdtexts::kReadCompleted);
    return IcdOpResult::Ok;
}

IcdOpResult IcdProgrammer::ReadDevice(std::size_t programWords, std::size_t eepromBytes, IcdDeviceImage& device)
{
    if (const IcdOpResult entered = Enter(); entered != IcdOpResult::Ok) return entered;
    // The buffers are pre-filled with erased values, so entries a cancel never reached stay blank.
    device.program.assign(programWords, IcdConfig::BlankWord);
    device.eeprom.assign(eepromBytes, kByteMask);

    view_.ShowAction(xicdtexts::kReadingProgram);
    for (std::size_t a = 0; a < programWords; ++a) {
        const std::optional<uint16_t> word = ReadWord(TkIcsp::ReadProgram);
        if (!word || !Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        device.program[a] = *word;
        if (Pump(a + 1, programWords, kProgramPumpWords)) return Cancel();
    }

    view_.ShowAction(xicdtexts::kReadingEeprom);
    // EEPROM reads use the same address counter, which must start at 0 again.
    if (!Restart()) return IcdOpResult::LinkFailed;
    for (std::size_t a = 0; a < eepromBytes; ++a) {
        const std::optional<uint16_t> word = ReadWord(TkIcsp::ReadData);
        if (!word || !Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        // Only the low byte of a data read is the EEPROM content.
        device.eeprom[a] = static_cast<uint8_t>(*word & kByteMask);
        if (Pump(a + 1, eepromBytes, kEepromPumpBytes)) return Cancel();
    }

    view_.ShowAction(xicdtexts::kReadingConfiguration);
    if (!ToConfigurationMemory()) return IcdOpResult::LinkFailed;
    for (uint16_t& word : device.config) {
        const std::optional<uint16_t> read = ReadWord(TkIcsp::ReadProgram);
        if (!read || !Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        word = *read;
    }
    if (!Leave()) return IcdOpResult::LinkFailed;
    view_.ShowAction(xicdtexts::kReadCompleted);
    return IcdOpResult::Ok;
}

IcdOpResult IcdProgrammer::ProgramDevice(const IcdDeviceImage& image)
{
    if (const IcdOpResult entered = Enter(); entered != IcdOpResult::Ok) return entered;

    view_.ShowAction(xicdtexts::kProgrammingProgram);
    if (!ChipErase()) return IcdOpResult::LinkFailed;
    const std::size_t words = image.program.size();
    for (std::size_t a = 0; a < words; ++a) {
        const uint16_t word = image.program[a] & kWordMask;
        // After ChipErase every word is already blank, so blank words are not programmed.
        // IncrementAddress still runs for them so that later words land at their own addresses.
        if (word != IcdConfig::BlankWord && !ProgramWord(word, TkIcsp::LoadProgram)) return IcdOpResult::LinkFailed;
        if (!Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        if (Pump(a + 1, words, kProgramPumpWords)) return Cancel();
    }

    view_.ShowAction(xicdtexts::kProgrammingEeprom);
    if (!Restart()) return IcdOpResult::LinkFailed;
    const std::size_t bytes = image.eeprom.size();
    for (std::size_t a = 0; a < bytes; ++a) {
        const uint8_t byte = image.eeprom[a];
        // 0xFF is the erased EEPROM value and is skipped in the same way as blank program words.
        if (byte != kByteMask && !ProgramWord(byte, TkIcsp::LoadData)) return IcdOpResult::LinkFailed;
        if (!Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
        if (Pump(a + 1, bytes, kEepromPumpBytes)) return Cancel();
    }

    view_.ShowAction(xicdtexts::kProgrammingConfiguration);
    if (!ToConfigurationMemory()) return IcdOpResult::LinkFailed;
    for (std::size_t i = 0; i < image.config.size(); ++i) {
        const uint16_t word = image.config[i] & kWordMask;
        // Indices that Writable rejects are only stepped over, so the configuration word still
        // lands at index 7.
        if (Writable(i) && word != IcdConfig::BlankWord && !ProgramWord(word, TkIcsp::LoadProgram))
            return IcdOpResult::LinkFailed;
        if (!Icsp(TkIcsp::IncrementAddress)) return IcdOpResult::LinkFailed;
    }
    if (!Leave()) return IcdOpResult::LinkFailed;
    view_.ShowAction(xicdtexts::kProgrammingCompleted);
    return IcdOpResult::Ok;
}

}  // namespace zepa
