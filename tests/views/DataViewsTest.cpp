// The data memory, EEPROM, SFR and chip window models and the byte editing they share.

#include "core/base/NumberFormat.h"
#include "core/device/ProcessorIndexes.h"
#include "core/platform/ScriptedUi.h"
#include "core/views/ByteEdit.h"
#include "core/views/ByteGridView.h"
#include "core/views/ChipView.h"
#include "core/views/SfrView.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace zepa {
namespace {

using namespace std::string_literals;

TEST(ByteGridView, StatusPanelText)
{
    struct Case {
        int address;
        uint8_t value;
        std::string text;
    };
    const Case cases[] = {
        {0x012, 0x41, "Adr:0x012 - Data: 0x41 = 65d = 01000001b = \"A\""},
        {0x1FF, 0x00, "Adr:0x1FF - Data: 0x00 = 0d = 00000000b = \"\0\""s},
        // A bell is shown as character 0.
        {0x003, 0x07, "Adr:0x003 - Data: 0x07 = 7d = 00000111b = \"\0\""s},
        {0x020, 0x08, "Adr:0x020 - Data: 0x08 = 8d = 00001000b = \"\b\""},
        {0x03F, 0xA9, "Adr:0x03F - Data: 0xA9 = 169d = 10101001b = \"\xA9\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridStatusText(c.address, c.value), c.text) << c.address;
}

TEST(ByteGridView, DataMemoryGridShowsTheRegisterImage)
{
    const ByteGridView grid;
    EXPECT_EQ(grid.Kind(), ByteGridKind::DataMemory);
    EXPECT_EQ(grid.Rows(), 33);
    EXPECT_EQ(ByteGridView::kColumns, 17);
    EXPECT_EQ(grid.Capacity(), 0x200);
    EXPECT_EQ(ByteGridView::ColumnHeader(0), "0");
    EXPECT_EQ(ByteGridView::ColumnHeader(15), "F");
    EXPECT_EQ(ByteGridView::RowHeader(0), "00x");
    EXPECT_EQ(ByteGridView::RowHeader(31), "1Fx");

    DataMemoryImage image;
    image.Set(0x1AC, 0x3C);
    image.Set(0x002, 0x0123);  // the PC cell: the grid shows its low byte
    EXPECT_EQ(ByteGridView::Address(26, 12), 0x1AC);
    EXPECT_EQ(grid.CellText(image, 0x1AC), "3C");
    EXPECT_EQ(grid.CellText(image, 0x002), "23");
    EXPECT_EQ(grid.CellText(image, 0x000), "00");
    EXPECT_EQ(grid.StatusText(image, 0x1AC), "Adr:0x1AC - Data: 0x3C = 60d = 00111100b = \"<\"");
}

// A processor's data memory grid: each cell shows the register the chip reaches at that address, or
// no value where the chip has no register there.
TEST(ByteGridView, ProcessorGridShowsMirrorsIndirectAndMissingRegisters)
{
    DataMemoryImage image;
    for (uint16_t a = 1; a < DataAddress::RegisterEnd; ++a)
        image.Set(a, static_cast<uint16_t>(0x100 | (a * 7 + 3)));  // a distinct low byte per cell
    image.Set(0x04, 0x8D);  // FSR: bank 1's 0x8D, a mirror of 0x0D
    image.Set(0x03, 0x18);  // STATUS without IRP
    const auto own = [&](int a) { return std::optional<uint8_t>(static_cast<uint8_t>(a * 7 + 3)); };

    struct Case {
        int processor;
        int address;
        std::optional<uint8_t> shown;
        uint16_t edited;  // the image cell an edit of the address writes
    };
    const Case cases[] = {
        // 16F84A: bank 1 repeats PCL, STATUS, FSR, PCLATH, INTCON and the 68 general registers.
        {Proc::PIC16F84A, 0x02, own(0x02), 0x02},
        {Proc::PIC16F84A, 0x82, own(0x02), 0x02},
        {Proc::PIC16F84A, 0x83, 0x18, 0x03},
        {Proc::PIC16F84A, 0x84, 0x8D, 0x04},
        {Proc::PIC16F84A, 0x8A, own(0x0A), 0x0A},
        {Proc::PIC16F84A, 0x8B, own(0x0B), 0x0B},
        {Proc::PIC16F84A, 0x8C, own(0x0C), 0x0C},
        {Proc::PIC16F84A, 0xCF, own(0x4F), 0x4F},
        {Proc::PIC16F84A, 0x81, own(0x81), 0x81},  // OPTION_REG: a register of its own
        {Proc::PIC16F84A, 0x00, own(0x0D), 0x00},  // INDF: the register FSR points at
        {Proc::PIC16F84A, 0x80, own(0x0D), 0x80},
        {Proc::PIC16F84A, 0x07, std::nullopt, 0x07},  // no register at all
        {Proc::PIC16F84A, 0x87, std::nullopt, 0x87},
        {Proc::PIC16F84A, 0x50, std::nullopt, 0x50},
        {Proc::PIC16F84A, 0xD0, std::nullopt, 0xD0},
        {Proc::PIC16F84A, 0x102, std::nullopt, 0x102},  // banks 2 and 3 do not exist
        {Proc::PIC16F84A, 0x1FF, std::nullopt, 0x1FF},
        // 12F675: two banks, the general registers in both.
        {Proc::PIC12F675, 0xA0, own(0x20), 0x20},
        {Proc::PIC12F675, 0x182, std::nullopt, 0x182},
        // 16F877: four banks; what the equipment reads is shown as read.
        {Proc::PIC16F877, 0x182, own(0x182), 0x182},
        {Proc::PIC16F877, 0x150, std::nullopt, 0x150},
        {Proc::PIC16F877, 0x1A0, std::nullopt, 0x1A0},
        // 12C509A: bank 1 repeats the first 16 addresses of bank 0.
        {Proc::PIC12C509A, 0x23, own(0x03), 0x03},
        {Proc::PIC12C509A, 0x30, own(0x30), 0x30},
        {Proc::PIC12C509A, 0x80, std::nullopt, 0x80},
    };
    for (const Case& c : cases) {
        const ByteGridView grid = ByteGridView::DataMemory(SelectProcessor(c.processor));
        EXPECT_EQ(grid.Shown(image, c.address), c.shown) << c.processor << " 0x" << std::hex << c.address;
        EXPECT_EQ(grid.CellText(image, c.address), c.shown ? HexByte(*c.shown) : "--")
            << c.processor << " 0x" << std::hex << c.address;
        EXPECT_EQ(grid.EditTarget(c.address).address, c.edited) << c.processor << " 0x" << std::hex << c.address;
    }

    const ByteGridView grid = ByteGridView::DataMemory(SelectProcessor(Proc::PIC16F84A));
    EXPECT_EQ(grid.StatusText(image, 0x87), "Adr:0x087 - not implemented");
    EXPECT_EQ(grid.StatusText(image, 0x82), GridStatusText(0x82, *own(0x02)));
    // IRP puts FSR's register in banks 2 and 3, where a 16F84A has none; FSR naming INDF reads 0.
    image.Set(0x03, 0x98);
    EXPECT_EQ(grid.CellText(image, 0x00), "--");
    image.Set(0x03, 0x18);
    image.Set(0x04, 0x80);
    EXPECT_EQ(grid.CellText(image, 0x00), "00");
    const ByteGridView wide = ByteGridView::DataMemory(SelectProcessor(Proc::PIC16F877));
    image.Set(0x03, 0x98);
    image.Set(0x04, 0x20);
    EXPECT_EQ(wide.Shown(image, 0x100), own(0x120));
}

TEST(ByteGridView, EepromGridIsSizedToTheChip)
{
    struct Case {
        int processor;
        bool hasEeprom;
        int rows;  // with the header row
    };
    const Case cases[] = {
        {Proc::PIC16F84A, true, 5},   // 64 bytes: four rows 00x..03x
        {Proc::PIC16F628, true, 9},   // 128 bytes
        {Proc::PIC12CE518, true, 2},  // the 16-byte serial EEPROM
        {Proc::PIC16F877, true, 17},  // 256 bytes
        {Proc::PIC16C54C, false, 1},
        {Proc::PIC12C508A, false, 1},
        {Proc::PIC16CE623, false, 1},
    };
    for (const Case& c : cases) {
        const ProcessorDescriptor processor = SelectProcessor(c.processor);
        EXPECT_EQ(HasEeprom(processor), c.hasEeprom) << c.processor;
        const ByteGridView grid(processor);
        EXPECT_EQ(grid.Kind(), ByteGridKind::Eeprom);
        EXPECT_EQ(grid.Rows(), c.rows) << c.processor;
    }
    EXPECT_EQ(EepromGridRows(0x3F), 5);

    const ByteGridView grid(SelectProcessor(Proc::PIC16F84A));
    EXPECT_EQ(grid.DataRows(), 4);
    EXPECT_EQ(ByteGridView::RowHeader(grid.DataRows() - 1), "03x");
    EXPECT_EQ(grid.Capacity(), 64);

    // EEPROM byte e lives in the image at 0x300 + e; the panel shows the EEPROM address.
    DataMemoryImage image;
    image.Set(0x33F, 0x55);
    image.Set(0x03F, 0x99);
    EXPECT_EQ(grid.ImageAddress(0x3F), 0x33F);
    EXPECT_EQ(grid.CellText(image, 0x3F), "55");
    EXPECT_EQ(grid.StatusText(image, 0x3F), "Adr:0x03F - Data: 0x55 = 85d = 01010101b = \"U\"");
}

TEST(SfrView, RowsOfTheProcessorsTable)
{
    const SfrView view(SelectProcessor(Proc::PIC16F84A));
    ASSERT_EQ(view.Rows(), 16);
    EXPECT_EQ(view.Name(0), "INDF");
    EXPECT_EQ(view.AddressText(0), "0x000");
    EXPECT_EQ(view.Name(2), "OPTION");
    EXPECT_EQ(view.AddressText(2), "0x081");
    EXPECT_EQ(SfrView::kColumns[0].title, "Adr"s);
    EXPECT_EQ(SfrView::kColumns[4].width, 55);

    DataMemoryImage image;
    image.Set(0x81, 0x87);
    EXPECT_EQ(view.Values(2, image), (SfrValueTexts{"87", "135", "10000111"}));

    const SfrView f877(SelectProcessor(Proc::PIC16F877));
    EXPECT_EQ(f877.Name(49), "EECON1");
    EXPECT_EQ(f877.AddressText(49), "0x18C");  // bank 3
    EXPECT_EQ(SfrView(SelectProcessor(Proc::PIC16F877A)).Rows(), 0);
}

TEST(SfrView, IndfShowsTheRegisterFsrPointsAt)
{
    struct Case {
        int processor;
        uint8_t status;
        uint8_t fsr;
        uint16_t address;
    };
    const Case cases[] = {
        {Proc::PIC16F877, 0x80, 0x20, 0x120},  // IRP set: banks 2 and 3
        {Proc::PIC16F877, 0x00, 0x20, 0x020},
        {Proc::PIC16F877, 0x80, 0xA0, 0x1A0},
        {Proc::PIC16F84A, 0x00, 0x8C, 0x08C},
        // 12-bit cores: STATUS bit 7 is no IRP, FSR addresses 7 bits (unused bits read as ones).
        {Proc::PIC12C508A, 0x80, 0xE7, 0x067},
    };
    for (const Case& c : cases) {
        const SfrView view(SelectProcessor(c.processor));
        DataMemoryImage image;
        image.Set(0x003, c.status);
        image.Set(0x004, c.fsr);
        image.Set(0x000, 0x11);  // the INDF cell itself is never shown
        image.Set(c.address, 0x5A);
        EXPECT_EQ(view.ValueAddress(SfrView::kIndfRow, image), c.address) << c.processor;
        EXPECT_EQ(view.Values(SfrView::kIndfRow, image).hex, "5A") << c.processor;
    }
}

// The value edit dialog as a test plays it: records what it was asked, answers what it was told.
struct FakeDialog {
    explicit FakeDialog(ValueAnswer a) : answer(a) {}
    ValueAnswer answer;
    std::string title;
    std::optional<uint8_t> shown;
    ValueAnswer operator()(const std::string& t, uint8_t current)
    {
        title = t;
        shown = current;
        return answer;
    }
};

struct Write {
    uint16_t address;
    uint8_t value;
    bool operator==(const Write&) const = default;
};

TEST(ByteEdit, InvalidEntryIsReportedAndChangesNothing)
{
    DataMemoryImage image;
    image.Set(0x20, 0x12);
    const ByteEditTarget target = ByteGridView().EditTarget(0x20);
    std::vector<Write> writes;
    const WriteDataRegister write = [&](uint16_t a, uint8_t v) { writes.push_back({a, v}); };
    ScriptedUi ui;

    FakeDialog dialog({true, -1});
    EXPECT_EQ(EditByte(target, image, std::ref(dialog), write, ui), ByteEditResult::Invalid);
    EXPECT_EQ(dialog.shown, 0x12);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error), std::vector<std::string>{"Invalid data!"});
    EXPECT_EQ(ui.Messages().at(0).buttons, MsgButtons::Ok);
    EXPECT_EQ(image.Get(0x20), 0x12);
    EXPECT_TRUE(writes.empty());

    // Cancel changes nothing and says nothing, whatever the edits held.
    FakeDialog cancelled({false, 0x34});
    EXPECT_EQ(EditByte(target, image, std::ref(cancelled), write, ui), ByteEditResult::Cancelled);
    EXPECT_EQ(image.Get(0x20), 0x12);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(ui.Messages().size(), std::size_t(1));
}

TEST(ByteEdit, ValidByteGoesToTheImageAndTheEquipment)
{
    const ProcessorDescriptor processor = SelectProcessor(Proc::PIC16F84A);
    DataMemoryImage image;
    image.Set(0x33F, 0x07);
    image.Set(0x003, 0x80);  // IRP
    image.Set(0x004, 0x0C);
    image.Set(0x002, 0x0345);  // PC
    const SfrView sfr(processor);
    struct Case {
        ByteEditTarget target;
        std::string title;
        uint16_t address;
        uint8_t before;
    };
    const Case cases[] = {
        {ByteGridView().EditTarget(0x1F), "Edit Data Memory Location 0x01F", 0x01F, 0x00},
        {ByteGridView(processor).EditTarget(0x3F), "Edit EEPROM Location 0x03F", 0x33F, 0x07},
        {sfr.EditTarget(6, image), "Edit SFR Register \"PORTA\" - address: 0x005", 0x005, 0x00},
        // INDF edits the register it shows; a row outside the list edits INDF.
        {sfr.EditTarget(0, image), "Edit SFR Register \"INDF\" - address: 0x10C", 0x10C, 0x00},
        {sfr.EditTarget(99, image), "Edit SFR Register \"INDF\" - address: 0x10C", 0x10C, 0xC3},
        {sfr.EditTarget(3, image), "Edit SFR Register \"PCL\" - address: 0x002", 0x002, 0x45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<Write> writes;
        ScriptedUi ui;
        FakeDialog dialog({true, 0xC3});
        EXPECT_EQ(c.target.title, c.title);
        EXPECT_EQ(c.target.address, c.address);
        EXPECT_EQ(EditByte(c.target, image, std::ref(dialog),
                           [&](uint16_t a, uint8_t v) { writes.push_back({a, v}); }, ui),
                  ByteEditResult::Written);
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.shown, c.before);
        EXPECT_EQ(image.Get(c.address) & 0xFF, 0xC3);
        EXPECT_EQ(writes, (std::vector<Write>{{c.address, 0xC3}}));
        EXPECT_TRUE(ui.Messages().empty());
    }
    // The PC's high bits stay in its cell until the next poll reads it anew.
    EXPECT_EQ(image.Get(0x002), 0x03C3);
}

TEST(ChipView, PackagesAndPortPins)
{
    struct Case {
        int processor;
        bool smd;
        std::size_t pins;
        std::string mark;
        int pinNumber;  // a port pin of the package
        std::string label;
        int port, tris, bit;
    };
    const Case cases[] = {
        {Proc::PIC16F84A, false, 18, "", 6, "RB0/INT", 0x06, 0x86, 0},
        {Proc::PIC16F84A, false, 18, "", 3, "RA4/T0CKI", 0x05, 0x85, 4},
        {Proc::PIC16F628, false, 18, "", 4, "RA5/MCLR", 0x05, 0x85, 5},
        {Proc::PIC16C711, false, 18, "", 17, "RA0/AN0", 0x05, 0x85, 0},
        {Proc::PIC16C54C, false, 18, "", 13, "RB7", 0x06, 0x86, 7},
        {Proc::PIC12C508A, false, 8, "", 2, "GP5/OSC1", 0x06, 0x86, 5},   // GPIO at 06 on 12-bit cores
        {Proc::PIC12F675, false, 8, "", 7, "GP0/AN0", 0x05, 0x85, 0},     // and at 05 on 14-bit ones
        {Proc::PIC16F676, false, 14, "", 10, "RC0/AN4", 0x07, 0x87, 0},
        {Proc::PIC10F200, false, 8, "dip", 5, "GP0", 0x06, 0x86, 0},
        {Proc::PIC10F206, true, 6, "smd", 1, "GP0/CIN+", 0x06, 0x86, 0},
        {Proc::PIC16F877, false, 40, "", 30, "RD7", 0x08, 0x88, 7},
        {Proc::PIC16F877A, false, 40, "", 10, "RE2/AN7", 0x09, 0x89, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ChipPackage package = ChipPackageFor(SelectProcessor(c.processor), c.smd);
        ASSERT_EQ(package.pins.size(), c.pins);
        EXPECT_EQ(package.mark, c.mark);
        const ChipPin& pin = package.pins[static_cast<std::size_t>(c.pinNumber - 1)];
        EXPECT_EQ(pin.label, c.label);
        EXPECT_EQ(pin.portAddress, c.port);
        EXPECT_EQ(pin.trisAddress, c.tris);
        EXPECT_EQ(pin.bit, c.bit);
    }
    // Supply, clock and reset pins are no port pins.
    const ChipPackage f84 = ChipPackageFor(SelectProcessor(Proc::PIC16F84A), false);
    for (int number : {4, 5, 14, 15, 16})
        EXPECT_EQ(f84.pins[static_cast<std::size_t>(number - 1)].portAddress, -1) << number;
    // A processor without parameters still gets its package, unlabelled.
    const ChipPackage unknown = ChipPackageFor(SelectProcessor(Proc::PIC16CE623), false);
    ASSERT_EQ(unknown.pins.size(), std::size_t(18));
    EXPECT_TRUE(unknown.pins[0].label.empty());
    EXPECT_EQ(unknown.pins[0].portAddress, -1);
}

TEST(ChipView, PinStatesFollowPortAndTris)
{
    const ChipPackage package = ChipPackageFor(SelectProcessor(Proc::PIC16F84A), false);
    DataMemoryImage image;
    image.Set(0x06, 0x81);  // PORTB: RB7 and RB0 high
    image.Set(0x86, 0x80);  // TRISB: RB7 an input
    const auto state = [&](int number) { return ChipPinState(package.pins[std::size_t(number - 1)], image); };
    EXPECT_EQ(state(6).level, PinLevel::High);
    EXPECT_TRUE(state(6).output);
    EXPECT_EQ(state(7).level, PinLevel::Low);
    EXPECT_EQ(state(13).level, PinLevel::High);
    EXPECT_FALSE(state(13).output);
    EXPECT_EQ(state(5).level, PinLevel::None);  // VSS
}

TEST(ChipView, CaptionAndStatusLine)
{
    EXPECT_EQ(ChipCaption(Proc::PIC16F84A), "Chip: PIC16F84A");
    EXPECT_EQ(ChipCaption(Proc::PIC10F206), "Chip: PIC10F206");

    EmulatorReadings readings;
    readings.board = EmulatorBoard::McLrHigh | EmulatorBoard::ExternalInput;
    readings.status = EmulatorStatus::Halted | EmulatorStatus::BrownOut;
    TargetSnapshot online;
    online.hardwareEnabled = true;
    TargetSnapshot icd = online;
    icd.fromIcd = true;
    icd.icdMclrHigh = false;

    struct Case {
        EquipmentKind kind;
        TargetSnapshot target;
        std::string text;
    };
    const Case cases[] = {
        {EquipmentKind::VxBeta, TargetSnapshot{}, "-MClr:?  BrwOut:?  RstFlg:?  TrgIn:?"},
        {EquipmentKind::VxBeta, online, "-MClr:1  BrwOut:1  RstFlg:0  TrgIn:1"},
        {EquipmentKind::VxUsb, online, "-MClr:1  BrwOut:1  RstFlg:0  TrgIn:1"},
        {EquipmentKind::VxAlpha, online, "-MClr:1  BrwOut:?  RstFlg:0  TrgIn:1"},
        {EquipmentKind::XicdTk, icd, "-MClr:0  BrwOut:?  RstFlg:?  TrgIn:?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChipStatusText(ReadChipSignals(c.kind, c.target, readings)), c.text);

    readings.board = 0;
    readings.status = EmulatorStatus::Reset;
    EXPECT_EQ(ChipStatusText(ReadChipSignals(EquipmentKind::VxBeta, online, readings)),
              "-MClr:0  BrwOut:0  RstFlg:1  TrgIn:0");
}

}  // namespace
}  // namespace zepa
