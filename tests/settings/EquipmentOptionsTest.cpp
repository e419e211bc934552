/*
 * Tests a model that turns ProjectSettings, plus the processor chosen by its ProcType, into an
 * EquipmentOptionsForm, then checks an edited form on OK and packs it back into setup words. Each
 * test follows the same path. Project builds the settings, Model pairs them with SelectProcessor,
 * and Form gives the shown controls. A test edits those controls and calls Accept with a
 * ScriptedUi. The result is either a failed field with one error message, or a change holding the
 * new words, console lines and equipment actions. Store writes such a change back into a
 * ProjectSettings, so one OK's words can feed the next.
 */
#include "core/settings/EquipmentOptions.h"

#include "core/device/ProcessorIndexes.h"
#include "core/platform/ScriptedUi.h"
#include "core/settings/EquipmentSetupWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zepa {
namespace {

// Leaves every other field as a default ProjectSettings has it. Each monitored name gets
// "Monitored Value i", so a debugger test can tell a name it set from one left untouched.
ProjectSettings Project(EquipmentKind kind, int processor)
{
    ProjectSettings p;
    p.Equipment = kind;
    // ProcType is a byte, so processor indexes are narrowed here; Model reads the index back from
    // this field.
    p.ProcType = static_cast<uint8_t>(processor);
    for (int i = 0; i < kMonitoredNames; ++i)
        p.MonName[static_cast<std::size_t>(i)] = "Monitored Value " + std::to_string(i);
    return p;
}

EquipmentOptions Model(const ProjectSettings& project)
{
    // The processor description comes from the stored ProcType, so the model always matches the
    // project it was given.
    return EquipmentOptions(project, SelectProcessor(project.ProcType));
}

// OK on the dialog as it opened, or with `edit` applied to it first.
EquipmentOptionsResult Accept(const ProjectSettings& project, void (*edit)(EquipmentOptionsForm&) = nullptr)
{
    const EquipmentOptions model = Model(project);
    EquipmentOptionsForm form = model.Form();
    // With no edit, the form goes back exactly as Form produced it, which the unchanged-dialog
    // tests rely on.
    if (edit) edit(form);
    ScriptedUi ui;
    EquipmentOptionsResult result = model.Accept(form, ui);
    // Only the passing path is checked here; tests of rejected input call EquipmentOptions::Accept
    // themselves to read the failed field and the messages.
    EXPECT_TRUE(result.Ok());
    EXPECT_TRUE(ui.Messages().empty());
    return result;
}

using Lines = std::vector<std::string>;

// ---- What the dialog shows, by processor ----------------------------------------------------------

struct ShownCase {
    // One row per processor: the part caption, the clock list's first entry and length, and the
    // caption and state of each box whose meaning differs by processor.
    int processor;
    const char* part;
    const char* firstClockSource;
    std::size_t clockSources;
    const char* resetGroup;
    const char* resetTimer;
    // On the 16C5x parts this box is the 73-byte RAM choice, so its caption names a RAM size
    // rather than a timer.
    const char* startUpTimer;
    bool startUpVisible, startUpEnabled, startUpChecked;
    // On the 10F20x parts this box is the SMD package choice.
    const char* brownOut;
    bool brownOutEnabled;
    bool mcLrIsIoEnabled;
};

TEST(EquipmentOptions, ControlsFollowTheProcessor)
{
    const ShownCase cases[] = {
        {Proc::PIC16F84, "PIC16F84\t (Fmax = 10 MHz)", "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)", 4,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 4V)", false, false},
        {Proc::PIC16F84A, "PIC16F84A\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)", 4,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 4V)", false, false},
        {Proc::PIC12C508A, "PIC12C508A\t (Fmax = 4 MHz)", "GP4&5 enabled, Internal Synthesizer mode (~4 MHz)", 5,
         " Reset ", "Device Reset &Timer (18 ms)", "Oscillator Start-up Timer", true, false, false,
         "Brown-out Reset (Vdd < 4V)", false, true},
        {Proc::PIC12CE519, "PIC12CE519\t (Fmax = 4 MHz)", "GP4&5 enabled, Internal Synthesizer mode (~4 MHz)", 5,
         " Reset ", "Device Reset &Timer (18 ms)", "Oscillator Start-up Timer", true, false, false,
         "Brown-out Reset (Vdd < 4V)", false, true},
        {Proc::PIC16C54C, "PIC16C54C\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)", 4,
         " Reset && Data RAM Size ", "Device Reset &Timer (18 ms)", "RAM = 73 B (16C58 size)", true, true, false,
         "Brown-out Reset (Vdd < 4V)", false, false},
        {Proc::PIC16C58B, "PIC16C58B\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)", 4,
         " Reset && Data RAM Size ", "Device Reset &Timer (18 ms)", "RAM = 73 B (16C58 size)", true, false, true,
         "Brown-out Reset (Vdd < 4V)", false, false},
        {Proc::PIC16C622A, "PIC16C622A\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP mode (CLKOUT=Fosc)", 4,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 4V)", true, false},
        {Proc::PIC16F628, "PIC16F628\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP (RA6=CLKO=Fosc, RA7=n/u)", 7,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 4V)", true, true},
        {Proc::PIC12F675, "PIC12F675\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP (GP4=CLKO=Fosc, GP5=n/u)", 6,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 2V)", true, true},
        {Proc::PIC16F630, "PIC16F630\t (Fmax = 20 MHz)", "Internal Synthesizer XT/HS/LP (RA4=CLKO=Fosc, RA5=n/u)", 6,
         " Reset ", "Power-up &Timer (72 ms)", "Oscillator Start-up Timer", true, true, false,
         "Brown-out Reset (Vdd < 2V)", true, true},
        {Proc::PIC10F200, "PIC10F200\t (Fmax = 4 MHz)", "Internal Synthesizer RC", 1, " Reset && Package Type ",
         "Device Reset &Timer (18 ms)", "Oscillator Start-up Timer", false, false, false, "&SMD package (SOT-23)",
         true, true},
        {Proc::PIC10F206, "PIC10F206\t (Fmax = 4 MHz)", "Internal Synthesizer RC", 1, " Reset && Package Type ",
         "Device Reset &Timer (18 ms)", "Oscillator Start-up Timer", false, false, false, "&SMD package (SOT-23)",
         true, true},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.part);
        // VxBeta is an emulator, so the emulator page is the one under test.
        const EquipmentOptions model = Model(Project(EquipmentKind::VxBeta, c.processor));
        const EquipmentOptionsForm& f = model.Form();
        const EmulatorOptionsPage& e = f.emulator;
        EXPECT_EQ(f.page, EquipmentOptionsPage::Emulator);
        EXPECT_EQ(f.partText, c.part);
        // ASSERT rather than EXPECT, so index 0 below is never read from an empty list.
        ASSERT_EQ(e.clockSources.size(), c.clockSources);
        EXPECT_EQ(e.clockSources[0], c.firstClockSource);
        EXPECT_EQ(e.resetGroup, c.resetGroup);
        EXPECT_EQ(e.resetTimer.caption, c.resetTimer);
        EXPECT_EQ(e.startUpTimer.caption, c.startUpTimer);
        EXPECT_EQ(e.startUpTimer.visible, c.startUpVisible);
        EXPECT_EQ(e.startUpTimer.enabled, c.startUpEnabled);
        EXPECT_EQ(e.startUpTimer.checked, c.startUpChecked);
        EXPECT_EQ(e.brownOut.caption, c.brownOut);
        EXPECT_EQ(e.brownOut.enabled, c.brownOutEnabled);
        EXPECT_EQ(e.mcLrIsIo.enabled, c.mcLrIsIoEnabled);
        // Fresh project: -MCLR is a pin where it can be one (bit 6 clear).
        EXPECT_EQ(e.mcLrIsIo.checked, c.mcLrIsIoEnabled);
        // A default ProjectSettings shows 3276800 Hz, 18 ms of watchdog, and trigger address 0
        // padded to three hex digits.
        EXPECT_EQ(e.frequency, "3276800");
        EXPECT_EQ(e.watchdogMs, 18);
        EXPECT_EQ(e.triggerAddress, "000");
    }
}

TEST(EquipmentOptions, InCircuitDebuggersShowTheDebuggerPage)
{
    for (EquipmentKind kind : {EquipmentKind::XicdTk, EquipmentKind::XicdVxAlpha, EquipmentKind::XicdVxBeta}) {
        ProjectSettings p = Project(kind, Proc::PIC16F877);
        p.SetUpXicd = 0xE061;  // XT, power-up timer, brown-out, synchronous monitor, 5 V, bit 15
        // Only name 3 is set, so name 7 shows that the others keep the text Project gave them.
        p.MonName[3] = "Counter";
        const EquipmentOptions model = Model(p);
        const EquipmentOptionsForm& f = model.Form();
        EXPECT_EQ(f.page, EquipmentOptionsPage::Debugger);
        EXPECT_EQ(f.partText, "PIC16F877\t (Fmax = 20 MHz)");
        EXPECT_EQ(f.debugger.oscillator, 1);
        EXPECT_EQ(f.debugger.monitorMode, 2);
        EXPECT_TRUE(f.debugger.targetVdd5V);
        EXPECT_TRUE(f.debugger.powerUpTimer);
        EXPECT_TRUE(f.debugger.brownOut);
        EXPECT_FALSE(f.debugger.watchdog);
        EXPECT_EQ(f.debugger.monitorNames[3], "Counter");
        EXPECT_EQ(f.debugger.monitorNames[7], "Monitored Value 7");
    }
    // Every non-debugger kind opens on the emulator page.
    for (EquipmentKind kind : {EquipmentKind::Demo, EquipmentKind::VxAlpha, EquipmentKind::VxBeta, EquipmentKind::VxUsb})
        EXPECT_EQ(Model(Project(kind, Proc::PIC16F84A)).Form().page, EquipmentOptionsPage::Emulator);
}

TEST(EquipmentOptions, ShownValuesComeFromTheSetupWords)
{
    ProjectSettings p = Project(EquipmentKind::VxBeta, Proc::PIC16F628);
    // 0x0181 is the third RA6/RA7 clock code, so clockSource reads back as index 2. The watchdog
    // and brown-out bits tick their boxes, while McLrNotIo unticks the inverted -MCLR-as-pin box.
    p.SetUpProc = 0x0181 | SetUpProcBit::Watchdog | SetUpProcBit::McLrNotIo | SetUpProcBit::BrownOut;
    p.SetUpEquip = SetUpEquipBit::McLrReset | SetUpEquipBit::ClearByTrigger;
    // WDGTime counts 3 ms units, so 15 shows as 45 ms.
    p.WDGTime = 15;
    p.TrigOut = 0x8000 | 0x0ABC;  // the address masked with 0x7FF
    p.Frequency = 4000000;
    const EquipmentOptions model = Model(p);
    const EmulatorOptionsPage& e = model.Form().emulator;
    EXPECT_EQ(e.clockSource, 2);
    EXPECT_TRUE(e.watchdog.checked);
    EXPECT_FALSE(e.mcLrIsIo.checked);
    EXPECT_TRUE(e.brownOut.checked);
    EXPECT_FALSE(e.resetTimer.checked);
    EXPECT_FALSE(e.vddReset.checked);
    EXPECT_TRUE(e.mcLrReset.checked);
    EXPECT_FALSE(e.clearByReset.checked);
    EXPECT_TRUE(e.clearByTrigger.checked);
    EXPECT_EQ(e.watchdogMs, 45);
    // Bit 15 of TrigOut is the trigger enable, and 0xABC masked with 0x7FF leaves 0x2BC, shown as
    // "2BC".
    EXPECT_TRUE(e.triggerOut.checked);
    EXPECT_EQ(e.triggerAddress, "2BC");
    EXPECT_EQ(e.frequency, "4000000");
}

// Inside 1..15 each stored unit is 3 ms, so 1 gives 3 and 15 gives 45. Zero and anything above 15
// show as 18 ms, the same as 6 units.
TEST(EquipmentOptions, WatchdogTimeOutsideItsRangeShowsAs18ms)
{
    const std::pair<uint8_t, int> cases[] = {{0, 18}, {1, 3}, {6, 18}, {15, 45}, {16, 18}, {255, 18}};
    for (const auto& [stored, shown] : cases) {
        ProjectSettings p = Project(EquipmentKind::VxBeta, Proc::PIC16F84A);
        p.WDGTime = stored;
        EXPECT_EQ(Model(p).Form().emulator.watchdogMs, shown) << int(stored);
    }
    // WatchdogUnits goes the other way and clamps into 1..15: 0 ms gives 1 and 99 ms gives 15.
    EXPECT_EQ(WatchdogUnits(3), 1);
    EXPECT_EQ(WatchdogUnits(45), 15);
    EXPECT_EQ(WatchdogUnits(0), 1);
    EXPECT_EQ(WatchdogUnits(99), 15);
}

// ---- Clock-source encodings -------------------------------------------------------------------------

TEST(EquipmentOptions, ClockSourceCodes)
{
    // Each row names a clock list, an index in it, and the bits WithClockSource writes for that
    // index; ClockSourceIndex must map those bits back to the same index.
    struct Code {
        ClockSourceList list;
        int index;
        uint16_t bits;
    };
    // The codes use only the bits of 0x7183: bits 0-1, 7 and 8 in the low half, and bits 12-14 for
    // the GP4/GP5 and RA4/RA5 lists (index 5 gives 0x5000, index 3 gives 0x3000).
    const Code codes[] = {
        {ClockSourceList::Classic, 2, 0x002},  {ClockSourceList::Classic, 3, 0x003},
        {ClockSourceList::Gpio, 0, 0x000},     {ClockSourceList::Gpio, 1, 0x080},
        {ClockSourceList::Gpio, 2, 0x081},     {ClockSourceList::Gpio, 4, 0x083},
        {ClockSourceList::Ra6Ra7, 1, 0x101},   {ClockSourceList::Ra6Ra7, 2, 0x181},
        {ClockSourceList::Ra6Ra7, 3, 0x002},   {ClockSourceList::Ra6Ra7, 4, 0x082},
        {ClockSourceList::Ra6Ra7, 6, 0x083},   {ClockSourceList::Gp4Gp5, 5, 0x5000},
        {ClockSourceList::Ra4Ra5, 3, 0x3000},  {ClockSourceList::Tiny, 0, 0x000},
    };
    for (const Code& c : codes) {
        EXPECT_EQ(WithClockSource(c.list, 0, c.index), c.bits) << int(c.list) << "/" << c.index;
        EXPECT_EQ(ClockSourceIndex(c.list, c.bits), c.index) << int(c.list) << "/" << c.index;
    }
    // Every index survives the trip through the word, and the other bits stay.
    for (ClockSourceList list : {ClockSourceList::Classic, ClockSourceList::Gpio, ClockSourceList::Ra6Ra7,
                                 ClockSourceList::Gp4Gp5, ClockSourceList::Ra4Ra5}) {
        // The Tiny list is not looped over here; each other list is walked over all its entries.
        const int count = static_cast<int>(ClockSourceNames(list).size());
        for (int index = 0; index < count; ++index) {
            // 0x0E7C shares no bit with 0x7183, so writing any code must leave all of its bits
            // set; the check below masks both sides to just those bits.
            const uint16_t word = WithClockSource(list, 0x0E7C, index);
            EXPECT_EQ(ClockSourceIndex(list, word), index);
            EXPECT_EQ(word & 0x0E7C & ~0x7183, 0x0E7C & ~0x7183);
        }
    }
    // Combinations no entry uses show the first entry.
    EXPECT_EQ(ClockSourceIndex(ClockSourceList::Gpio, 0x001), 0);
    EXPECT_EQ(ClockSourceIndex(ClockSourceList::Gpio, 0x003), 0);
    // 0x100 alone and 0x183 are not in the RA6/RA7 table, where index 1 is 0x101 and index 2 is
    // 0x181.
    EXPECT_EQ(ClockSourceIndex(ClockSourceList::Ra6Ra7, 0x100), 0);
    EXPECT_EQ(ClockSourceIndex(ClockSourceList::Ra6Ra7, 0x183), 0);
    EXPECT_EQ(ClockSourceIndex(ClockSourceList::Gp4Gp5, 0x7000), 0);
}

// ---- Packing the choices ---------------------------------------------------------------------------

TEST(EquipmentOptions, EveryBoxEditsItsOwnBit)
{
    using BoxOf = OptionBox EmulatorOptionsPage::*;
    // One row per box: the processor that shows it, a pointer to the box on the page, a pointer to
    // the word it packs into, its bit, and whether a tick sets or clears that bit.
    struct Bit {
        int processor;
        BoxOf box;
        uint16_t EquipmentOptionWords::*word;
        uint16_t bit;
        bool checkedMeansSet;
    };
    using W = EquipmentOptionWords;
    using E = EmulatorOptionsPage;
    // The -MCLR-as-pin rows are inverted, so ticking the box clears McLrNotIo. On the 16C54C the
    // start-up timer box packs into SetUpEquip as Ram73.
    const Bit bits[] = {
        {Proc::PIC16F628, &E::vddReset, &W::setUpEquip, SetUpEquipBit::VddReset, true},
        {Proc::PIC16F628, &E::mcLrReset, &W::setUpEquip, SetUpEquipBit::McLrReset, true},
        {Proc::PIC16F628, &E::clearByReset, &W::setUpEquip, SetUpEquipBit::ClearByReset, true},
        {Proc::PIC16F628, &E::clearByTrigger, &W::setUpEquip, SetUpEquipBit::ClearByTrigger, true},
        {Proc::PIC16F628, &E::mcLrIsIo, &W::setUpProc, SetUpProcBit::McLrNotIo, false},
        {Proc::PIC16F628, &E::resetTimer, &W::setUpProc, SetUpProcBit::PowerUpTimer, true},
        {Proc::PIC16F628, &E::startUpTimer, &W::setUpProc, SetUpProcBit::StartUpTimer, true},
        {Proc::PIC16F628, &E::brownOut, &W::setUpProc, SetUpProcBit::BrownOut, true},
        {Proc::PIC16F628, &E::watchdog, &W::setUpProc, SetUpProcBit::Watchdog, true},
        {Proc::PIC12C508A, &E::resetTimer, &W::setUpProc, SetUpProcBit::PowerUpTimer, true},
        {Proc::PIC16C54C, &E::startUpTimer, &W::setUpEquip, SetUpEquipBit::Ram73, true},
        {Proc::PIC10F200, &E::mcLrIsIo, &W::setUpProc, SetUpProcBit::McLrNotIo, false},
    };
    for (const Bit& b : bits) {
        // This model only supplies the box caption for the trace.
        const EquipmentOptions shown = Model(Project(EquipmentKind::VxBeta, b.processor));
        SCOPED_TRACE(ProcessorDisplayName(b.processor) + " " + (shown.Form().emulator.*b.box).caption);
        for (bool checked : {false, true}) {
            // A fresh project on each pass, so the other word must come back 0 and the named word
            // must hold nothing but this bit.
            const ProjectSettings p = Project(EquipmentKind::VxBeta, b.processor);
            const EquipmentOptions model = Model(p);
            EquipmentOptionsForm form = model.Form();
            (form.emulator.*b.box).checked = checked;
            ScriptedUi ui;
            const EquipmentOptionsResult r = model.Accept(form, ui);
            ASSERT_TRUE(r.Ok());
            // For example, mcLrIsIo left unticked gives checked false, which equals
            // checkedMeansSet false, so McLrNotIo must be set.
            const uint16_t expected = checked == b.checkedMeansSet ? b.bit : 0;
            // Picks whichever of the two words the row does not name.
            const uint16_t other = &W::setUpProc == b.word ? r.change.words.setUpEquip : r.change.words.setUpProc;
            EXPECT_EQ(r.change.words.*b.word, expected) << checked;
            EXPECT_EQ(other, 0) << checked;
        }
    }
}

TEST(EquipmentOptions, ControlsAProcessorLacksLeaveTheirBits)
{
    // 16F84A: -MCLR is never a pin and there is no brown-out; 12C508A: no start-up timer; 10F200: no
    // clock choice. Bits set in the word for those stay as they were, and so do bits no control has.
    const std::pair<int, uint16_t> cases[] = {
        {Proc::PIC16F84A, SetUpProcBit::McLrNotIo | SetUpProcBit::BrownOut | 0x0E00},
        {Proc::PIC16F84A, 0x0E00},
        {Proc::PIC12C508A, SetUpProcBit::StartUpTimer | SetUpProcBit::BrownOut},
        {Proc::PIC10F200, SetUpProcBit::StartUpTimer | SetUpProcBit::BrownOut | 0x0083},
    };
    for (const auto& [processor, word] : cases) {
        ProjectSettings p = Project(EquipmentKind::VxBeta, processor);
        p.SetUpProc = word;
        // OK on the untouched form, through the helper.
        const EquipmentOptionsResult r = Accept(p);
        EXPECT_EQ(r.change.words.setUpProc, word) << processor;
        // A lone "Changing:" header means no group of settings differed.
        EXPECT_EQ(r.change.consoleLines, Lines{"Changing:"}) << processor;
        EXPECT_EQ(r.change.actions, EquipmentOptionActions{});
    }
}

TEST(EquipmentOptions, UnchangedDialogChangesNothingForEveryEmulatedProcessor)
{
    // A word as the dialog writes it comes back the same through the form, for all the emulators'
    // processors and a spread of words.
    const uint16_t procWords[] = {0x0000, 0xFFFF, 0x5A5A, 0x0181, 0x2074, 0x1083};
    const uint16_t equipWords[] = {0x0000, 0x001F, 0x0015, 0xFFEA};
    // PartsForEquipment(Demo) supplies the processors; each PartChoice index is used as the
    // processor number.
    for (const PartChoice& part : PartsForEquipment(EquipmentKind::Demo)) {
        for (uint16_t proc : procWords) {
            for (uint16_t equip : equipWords) {
                ProjectSettings p = Project(EquipmentKind::VxUsb, part.index);
                p.SetUpProc = proc;
                p.SetUpEquip = equip;
                // 9 units show as 27 ms, inside the range, so the watchdog time itself never needs
                // tidying.
                p.WDGTime = 9;
                p.TrigOut = 0x8000 | 0x00C5;
                p.Frequency = 10000000;
                // The first OK may tidy a word (a clock code no entry uses, the 16C58B's RAM bit) ...
                const EquipmentOptionWords first = Accept(p).change.words;
                // Storing the first OK's words, with no lines or actions, makes the project look
                // as if that OK had been saved.
                EquipmentOptionsChange{EquipmentKind::VxUsb, first, {}, {}}.Store(p);
                // ... after which the words stay exactly as they are.
                const EquipmentOptionsResult again = Accept(p);
                EXPECT_EQ(again.change.words, first) << part.displayName << " " << proc << " " << equip;
                EXPECT_EQ(again.change.consoleLines, Lines{"Changing:"});
                EXPECT_EQ(again.change.actions, EquipmentOptionActions{});
                // What the first OK tidied is limited to the clock bits and the 73-byte RAM bit.
                EXPECT_EQ((first.setUpProc ^ proc) & ~0x7183, 0) << part.displayName << " " << proc;
                // In setUpEquip the only bit the first OK may change is Ram73.
                EXPECT_EQ((first.setUpEquip ^ equip) & ~SetUpEquipBit::Ram73, 0) << part.displayName;
            }
        }
    }
}

TEST(EquipmentOptions, TheLargest16C5xAlwaysHasThe73ByteRam)
{
    ProjectSettings p = Project(EquipmentKind::VxBeta, Proc::PIC16C58B);
    // Unticking the RAM box on the 16C58B has no effect, since the box is shown disabled and
    // ticked. OK still sets Ram73, which a fresh project's zero SetUpEquip lacks, so SetUpEquip is
    // logged.
    const EquipmentOptionsResult r = Accept(p, [](EquipmentOptionsForm& f) { f.emulator.startUpTimer.checked = false; });
    EXPECT_EQ(r.change.words.setUpEquip, SetUpEquipBit::Ram73);
    EXPECT_EQ(r.change.consoleLines, (Lines{"Changing:", " -> SetUpEquip "}));
}

// ---- Changed groups and what the equipment does --------------------------------------------------

struct GroupCase {
    // Fields: the label shown on failure, the processor, the edit made to the form, the expected
    // log lines in order, and the expected actions.
    const char* label;
    int processor;
    void (*edit)(EquipmentOptionsForm&);
    Lines lines;
    EquipmentOptionActions actions;
};

TEST(EquipmentOptions, EachChangedGroupIsLoggedAndApplied)
{
    // Each action set holds the one flag a single kind of change should raise: registers28And29
    // for the watchdog time, optionWrites for the trigger, clock for the frequency, settingsSync
    // for a setup word, and chipPicture for the package.
    EquipmentOptionActions sync, watchdog, trigger, clock, package, syncAndPackage;
    sync.settingsSync = true;
    watchdog.registers28And29 = true;
    trigger.optionWrites = true;
    clock.clock = true;
    package.chipPicture = true;
    syncAndPackage.settingsSync = syncAndPackage.chipPicture = true;
    // Log lines are compared exactly, trailing spaces included, in the order SetUpProc,
    // SetUpEquip, WDGTimer, TrigOut, Frequency, Package type. On the 10F202 the brown-out box is
    // the package box, so ticking it logs Package type and raises chipPicture rather than a
    // SetUpProc change.
    const GroupCase cases[] = {
        {"nothing", Proc::PIC16F84A, [](EquipmentOptionsForm&) {}, {"Changing:"}, {}},
        {"watchdog time only", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.watchdogMs = 27; },
         {"Changing:", " -> WDGTimer "}, watchdog},
        {"trigger address", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.triggerAddress = "1F"; },
         {"Changing:", " -> TrigOut "}, trigger},
        {"trigger enable", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.triggerOut.checked = true; },
         {"Changing:", " -> TrigOut "}, trigger},
        {"frequency", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.frequency = "4000000"; },
         {"Changing:", " -> Frequency"}, clock},
        {"clock source", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.clockSource = 1; },
         {"Changing:", " -> SetUpProc"}, sync},
        {"stopwatch by reset", Proc::PIC16F84A, [](EquipmentOptionsForm& f) { f.emulator.clearByReset.checked = true; },
         {"Changing:", " -> SetUpEquip "}, sync},
        {"setup words take in the rest", Proc::PIC16F84A,
         [](EquipmentOptionsForm& f) {
             // When a setup word changes, settingsSync is the only action raised, even though the
             // watchdog time, trigger and frequency changed too; all five groups are still logged.
             f.emulator.watchdog.checked = true;
             f.emulator.vddReset.checked = true;
             f.emulator.watchdogMs = 3;
             f.emulator.triggerAddress = "3FF";
             f.emulator.frequency = "20000000";
         },
         {"Changing:", " -> SetUpProc", " -> SetUpEquip ", " -> WDGTimer ", " -> TrigOut ", " -> Frequency"}, sync},
        {"package", Proc::PIC10F202, [](EquipmentOptionsForm& f) { f.emulator.brownOut.checked = true; },
         {"Changing:", " -> Package type"}, package},
        {"package and setup", Proc::PIC10F202,
         [](EquipmentOptionsForm& f) {
             // Ticking the package box and unticking -MCLR-as-pin changes both the package and
             // SetUpProc, so both flags are raised together.
             f.emulator.brownOut.checked = true;
             f.emulator.mcLrIsIo.checked = false;
         },
         {"Changing:", " -> SetUpProc", " -> Package type"}, syncAndPackage},
    };
    for (const GroupCase& c : cases) {
        // Every case goes through the helper, so each edit must also pass the OK checks.
        const EquipmentOptionsResult r = Accept(Project(EquipmentKind::VxBeta, c.processor), c.edit);
        EXPECT_EQ(r.change.consoleLines, c.lines) << c.label;
        EXPECT_EQ(r.change.actions, c.actions) << c.label;
    }
}

TEST(EquipmentOptions, StoreWritesOnlyWhatThePageEdits)
{
    ProjectSettings emulator = Project(EquipmentKind::VxBeta, Proc::PIC16F84A);
    const EquipmentOptionsResult r = Accept(emulator, [](EquipmentOptionsForm& f) {
        f.emulator.watchdogMs = 30;
        f.emulator.frequency = "1000000";
        f.emulator.triggerOut.checked = true;
        f.emulator.triggerAddress = "123";
        f.emulator.watchdog.checked = true;
    });
    // The 30 ms becomes 10 units, and TrigOut gets bit 15 for the ticked enable plus 0x123. A
    // fresh 16F84A's SetUpProc ends up holding only the watchdog bit.
    r.change.Store(emulator);
    EXPECT_EQ(emulator.WDGTime, 10);
    EXPECT_EQ(emulator.Frequency, 1000000);
    EXPECT_EQ(emulator.TrigOut, 0x8123);
    EXPECT_EQ(emulator.SetUpProc, SetUpProcBit::Watchdog);
    // SetUpXicd keeps the fresh project's 0xE061, since the emulator page does not edit it.
    EXPECT_EQ(emulator.SetUpXicd, 0xE061);

    ProjectSettings debugger = Project(EquipmentKind::XicdTk, Proc::PIC16F877);
    const EquipmentOptionsResult d = Accept(debugger, [](EquipmentOptionsForm& f) {
        f.debugger.watchdog = true;
        f.debugger.monitorNames[0] = "Letter";
        f.emulator.watchdogMs = 3;  // not this page's
    });
    d.change.Store(debugger);
    // The debugger page adds only the watchdog bit 0x0010 to 0xE061 and stores its names. WDGTime
    // stays at the fresh 6 units (18 ms), even though the form's emulator page was edited.
    EXPECT_EQ(debugger.SetUpXicd, 0xE071);
    EXPECT_EQ(debugger.MonName[0], "Letter");
    EXPECT_EQ(debugger.WDGTime, 6);
    EXPECT_EQ(debugger.SetUpProc, 0);
}

// ---- The checks of OK --------------------------------------------------------------------------------

struct CheckCase {
    // The frequency text, the address text, the field Accept should report as failed (None when OK
    // passes), and the expected error text.
    const char* frequency;
    const char* address;
    EquipmentOptionsField failed;
    const char* message;  // the error shown, or nullptr
};

TEST(EquipmentOptions, FrequencyAndTriggerAddressAreChecked)
{
    const char* range = "Clock Frequency Value is Out of Range!\rPlease, enter the number from 25000 to 20000000.";
    const char* addressRange = "TriggerOut Address Value is Out of Range!\rPlease, enter the number from 0 to 3FF.";
    using F = EquipmentOptionsField;
    // Frequency is decimal, 25000..20000000 after trimming spaces, and the 16F84A's address is hex
    // in either case, 0..3FF. Text too long for a number counts as out of range rather than
    // invalid; a unit, sign, prefix or empty text is invalid.
    const CheckCase cases[] = {
        {"25000", "0", F::None, nullptr},
        {"20000000", "3FF", F::None, nullptr},
        {" 4000000 ", "3ff", F::None, nullptr},
        {"24999", "0", F::Frequency, range},
        {"20000001", "0", F::Frequency, range},
        {"99999999999999999999", "0", F::Frequency, range},
        {"4 MHz", "0", F::Frequency, "Invalid Clock Frequency Value!"},
        {"-25000", "0", F::Frequency, "Invalid Clock Frequency Value!"},
        {"", "0", F::Frequency, "Invalid Clock Frequency Value!"},
        {"4000000", "400", F::TriggerAddress, addressRange},
        {"4000000", "FFFFFFFFFFFFFFFF", F::TriggerAddress, addressRange},
        {"4000000", "0x10", F::TriggerAddress, "Invalid TriggerOut Address Value!"},
        {"4000000", "", F::TriggerAddress, "Invalid TriggerOut Address Value!"},
        {"1", "xyz", F::Frequency, range},  // the frequency is checked first
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " / " + c.address);
        const EquipmentOptions model = Model(Project(EquipmentKind::VxBeta, Proc::PIC16F84A));
        EquipmentOptionsForm form = model.Form();
        form.emulator.frequency = c.frequency;
        form.emulator.triggerAddress = c.address;
        ScriptedUi ui;
        const EquipmentOptionsResult r = model.Accept(form, ui);
        EXPECT_EQ(r.failed, c.failed);
        // Each failure shows exactly one error, and a passing OK shows none.
        if (c.message) {
            ASSERT_EQ(ui.Messages().size(), 1u);
            EXPECT_EQ(ui.Messages()[0].kind, MsgKind::Error);
            EXPECT_EQ(ui.Messages()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui.Messages().empty());
        }
    }
}

TEST(EquipmentOptions, TriggerAddressRangeFollowsTheProgramMemory)
{
    const EquipmentOptions model = Model(Project(EquipmentKind::VxBeta, Proc::PIC10F200));
    EquipmentOptionsForm form = model.Form();
    // On the 10F200 the highest address is 0FF, so "100" is out of range and the message names
    // that limit.
    form.emulator.triggerAddress = "100";
    ScriptedUi ui;
    EXPECT_EQ(model.Accept(form, ui).failed, EquipmentOptionsField::TriggerAddress);
    EXPECT_EQ(ui.MessageTexts(MsgKind::Error),
              std::vector<std::string>{"TriggerOut Address Value is Out of Range!\rPlease, enter the number from 0 to 0FF."});
    // TriggerAddressText masks with the part's highest address: 0x81AB on the 10F200 gives 0AB,
    // and 0xFFFF on the 16F628 gives 7FF.
    EXPECT_EQ(model.TriggerAddressText(0x81AB), "0AB");
    EXPECT_EQ(Model(Project(EquipmentKind::VxBeta, Proc::PIC16F628)).TriggerAddressText(0xFFFF), "7FF");
}

// ---- The in-circuit debugger ----------------------------------------------------------------------

TEST(EquipmentOptions, DebuggerWord)
{
    ProjectSettings p = Project(EquipmentKind::XicdTk, Proc::PIC16F877);
    // XT, brown-out, synchronous monitor, not 5 V; bit 15 and the bits the dialog has no control for set.
    p.SetUpXicd = 0xAFCD;

    // Unchanged: nothing to change, nothing to set up again; bit 15 and the unused bits are kept.
    EquipmentOptionsResult r = Accept(p);
    // In 0xAFCD, bits 0-1 hold oscillator 1, 0x0040 is brown-out, bits 12-13 hold monitor mode 2,
    // and 0x8000 is bit 15. The remaining 0x0F8C are bits with no control, and they must survive
    // OK.
    EXPECT_EQ(r.change.words.setUpXicd, 0xAFCD);
    EXPECT_EQ(r.change.consoleLines, (Lines{"Changing:", " -> nothing to change"}));
    EXPECT_FALSE(r.change.actions.restartDebugger);

    // The names alone are no change of the word.
    r = Accept(p, [](EquipmentOptionsForm& f) { f.debugger.monitorNames[7] = "Last"; });
    EXPECT_EQ(r.change.consoleLines, (Lines{"Changing:", " -> nothing to change"}));
    EXPECT_EQ(r.change.words.monitorNames[7], "Last");

    // Each edit changes one control; word is the whole expected SetUpXicd, and restart says
    // whether the debugger must be set up again.
    struct Edit {
        const char* label;
        void (*edit)(EquipmentOptionsForm&);
        uint16_t word;
        bool restart;
    };
    // Starting from 0xAFCD: oscillator 2 replaces bits 0-1 (D to E), watchdog adds 0x0010,
    // power-up adds 0x0020, brown-out off removes 0x0040, and 5 V adds 0x4000. Monitor mode 1
    // turns bits 12-13 from 2 to 1 (A to 9) and is the only change needing no restart.
    const Edit edits[] = {
        {"oscillator", [](EquipmentOptionsForm& f) { f.debugger.oscillator = 2; }, 0xAFCE, true},
        {"watchdog", [](EquipmentOptionsForm& f) { f.debugger.watchdog = true; }, 0xAFDD, true},
        {"power-up timer", [](EquipmentOptionsForm& f) { f.debugger.powerUpTimer = true; }, 0xAFED, true},
        {"brown-out", [](EquipmentOptionsForm& f) { f.debugger.brownOut = false; }, 0xAF8D, true},
        {"5 V", [](EquipmentOptionsForm& f) { f.debugger.targetVdd5V = true; }, 0xEFCD, true},
        {"monitor mode", [](EquipmentOptionsForm& f) { f.debugger.monitorMode = 1; }, 0x9FCD, false},
    };
    for (const Edit& e : edits) {
        r = Accept(p, e.edit);
        EXPECT_EQ(r.change.words.setUpXicd, e.word) << e.label;
        EXPECT_EQ(r.change.consoleLines, (Lines{"Changing:", " -> SetUpXicd "})) << e.label;
        EXPECT_EQ(r.change.actions.restartDebugger, e.restart) << e.label;
        // A debugger word change never raises settingsSync or clock.
        EXPECT_FALSE(r.change.actions.settingsSync || r.change.actions.clock) << e.label;
    }
}

TEST(EquipmentOptions, MonitorModeStoredAs3ShowsAsSynchronous)
{
    ProjectSettings p = Project(EquipmentKind::XicdTk, Proc::PIC16F877);
    // Both monitor-mode bits are set here; Form shows this as mode 2, the synchronous entry, and
    // MonitorModeIndex maps 0x3000 the same way.
    p.SetUpXicd = 0x3001;
    EXPECT_EQ(Model(p).Form().debugger.monitorMode, 2);
    EXPECT_EQ(MonitorModeIndex(0x3000), 2);
    // OK writes the mode shown; the chip needs no new set-up for it.
    const EquipmentOptionsResult r = Accept(p);
    // OK writes mode 2 back, so 0x3001 becomes 0x2001, and that is logged as a change.
    EXPECT_EQ(r.change.words.setUpXicd, 0x2001);
    EXPECT_EQ(r.change.consoleLines, (Lines{"Changing:", " -> SetUpXicd "}));
    EXPECT_FALSE(r.change.actions.restartDebugger);
}

TEST(EquipmentOptions, DebuggersOnTheVxStoreNothing)
{
    for (EquipmentKind kind : {EquipmentKind::XicdVxAlpha, EquipmentKind::XicdVxBeta}) {
        ProjectSettings p = Project(kind, Proc::PIC16F877);
        // Copied so the whole project can be compared after Store.
        const ProjectSettings before = p;
        const EquipmentOptionsResult r = Accept(p, [](EquipmentOptionsForm& f) {
            f.debugger.oscillator = 3;
            f.debugger.monitorNames[0] = "X";
        });
        // On the VX Alpha and VX Beta debuggers, OK logs nothing and raises no action, and Store
        // writes neither the edited oscillator nor the name.
        EXPECT_TRUE(r.change.consoleLines.empty());
        EXPECT_EQ(r.change.actions, EquipmentOptionActions{});
        r.change.Store(p);
        EXPECT_TRUE(p == before);
    }
}

}  // namespace
}  // namespace zepa
