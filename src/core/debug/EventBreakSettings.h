#pragma once
// The event breaks set-up (Debug -> Event Breaks): working copies of the project's break enables,
// register break address, value and mask while the dialog is open, the texts it shows, and its OK,
// which stores what changed in the project and loads it into the equipment.

#include <cstdint>
#include <string>

namespace zepa {

class Session;
class Ui;
struct ProjectSettings;

// Bits of the break enable word (BreakEn).
namespace EventBreakBit {
constexpr uint16_t RegisterRead = 0x001;
constexpr uint16_t RegisterWrite = 0x002;
constexpr uint16_t RegisterValue = 0x004;  // register write whose value under the mask matches
constexpr uint16_t External = 0x008;
constexpr uint16_t FallingEdge = 0x010;    // active edge of the external break: 0 rising, 1 falling
constexpr uint16_t Timer0 = 0x020;
constexpr uint16_t Stack = 0x040;          // stack overflow / underflow
constexpr uint16_t Watchdog = 0x080;
constexpr uint16_t TraceOverflow = 0x100;
}  // namespace EventBreakBit

class EventBreakSettings {
public:
    // Copies the project's settings into the working copies.
    explicit EventBreakSettings(const ProjectSettings& project);

    // The check boxes and the edge radio group.
    bool Enabled(uint16_t bit) const { return (enables_ & bit) != 0; }
    void SetEnabled(uint16_t bit, bool on);
    uint16_t Enables() const { return enables_; }

    // The address edit's initial text: three hex digits.
    std::string AddressText() const;
    uint8_t Value() const { return value_; }
    uint8_t Mask() const { return mask_; }
    // "VALUE  H: 3A B: 00111010 D: 58" and "MASK   H: ..." in the same form.
    std::string ValueLine() const;
    std::string MaskLine() const;

    // The answer of the value edit dialog opened by "Change..." (-1 for an invalid entry, which shows
    // the error box and keeps the old value). True when the working value changed.
    bool ChangeValue(int result, Ui& ui);
    bool ChangeMask(int result, Ui& ui);

    // OK with the address edit's text. An address that is not hex or lies above the program memory
    // address mask shows the error box and answers false: the dialog stays open with the address edit
    // focused. Otherwise logs what changed, stores it in the project, has the equipment load it and
    // answers true.
    bool Accept(const std::string& addressText, Session& session);

private:
    uint16_t enables_ = 0;
    uint16_t address_ = 0;
    uint8_t value_ = 0;
    uint8_t mask_ = 0xFF;
};

}  // namespace zepa
