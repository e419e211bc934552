// Project -> Equipment Options as the program wires it: the example project on the simulated VX Beta
// (the emulator page; the box's option registers read back from the simulation), a PIC10F200 project
// (the SOT-23 package and the chip window), and a 16F877 project on the simulated TORNIK with its
// XICD-TK module (the debugger page, the monitored-value names and setting the chip up anew).

#include "core/device/ProcessorIndexes.h"
#include "core/hw/HwCtrl.h"
#include "core/session/SessionEquipment.h"
#include "gui/ColorTagList.h"
#include "gui/TMDIChip.h"
#include "gui/TMDIMonitor.h"
#include "gui/TMDIProgMem.h"
#include "gui/TMain.h"
#include "gui/TWinPrjEquip.h"
#include "sim/vx/SimulatedParallelPorts.h"
#include "support/ZepaRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <string>
#include <vector>

namespace zepa::gui {

using namespace zepa::gui::test;
using Box = TWinPrjEquip::EmulatorBox;

namespace {

// A 16F877 program for the in-circuit debugger.
constexpr const char* kIcdProgram = R"(
    list p=16f877
    #include <p16f877.inc>
    __config _CP_OFF & _DEBUG_ON & _WDT_OFF & _XT_OSC & _PWRTE_ON & _LVP_OFF & _BODEN_ON
    org 0
    goto start
    org 4
    retfie
start:
    movlw 0x41
    movwf 0x78
loop:
    goto loop
    end
)";

// A PIC10F200 program: GP0 an output.
constexpr const char* kTinyProgram = R"(
    list p=10f200
    #include <p10f200.inc>
    __config _WDT_OFF & _CP_OFF & _MCLRE_ON
    org 0
start:
    movlw b'00001110'
    tris GPIO
loop:
    goto loop
    end
)";

// Drives Project -> Equipment Options through the main window's menu item and checks what OK,
// Cancel, Esc and Help leave in the project settings, the console, the simulated box's registers
// and the chip and monitor windows. Each slot gets a fresh rig from init and cleanup, builds and
// starts a project, then calls OpenOptions, which sets the in-dialog actions before the menu item
// opens the modal dialog. LastChange reads the console back to the latest "Changing:" header to
// show which settings OK reported. SetText types into a line edit as a user would, replacing its
// whole text.
void SetText(QLineEdit* edit, const QString& text)
{
    // Focusing and selecting first makes keyClicks replace the old text instead of appending to
    // it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

class EquipmentOptionsTest : public QObject {
    Q_OBJECT

private:
    // The rig holds the session, main window and message port for one slot; init builds it and
    // cleanup tears it down around every slot.
    ZepaRig rig_;

    // The simulated box that the example project runs on; tests read its clock and emulation
    // registers to see what the dialog sent to the hardware.
    sim::VxBox& Beta() { return rig_.session->Equipment().SimulatedPorts().Beta(); }

    // The console lines after the last "Changing:".
    std::vector<std::string> LastChange() const
    {
        // Walks from the newest line backwards, inserting each line at the front so tail keeps
        // console order and starts with "Changing:" itself. With no such line it returns an empty
        // list, so a comparison fails instead of matching older lines.
        const auto& lines = rig_.session->Console().Lines();
        std::vector<std::string> tail;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            tail.insert(tail.begin(), *it);
            if (*it == "Changing:")
                return tail;
        }
        return {};
    }

    void OpenOptions(const std::function<void(TWinPrjEquip*)>& act)
    {
        // The actions are set before the menu item is triggered, because the trigger returns only
        // after the modal dialog has closed; seen then shows the dialog really opened.
        bool seen = false;
        WhenModalOpen<TWinPrjEquip>([&](TWinPrjEquip* dialog) {
            act(dialog);
            seen = true;
        });
        rig_.Item("MenuProjectEquipment")->trigger();
        QVERIFY(seen);
    }

    QString MonitorName(int row) const
    {
        // Column 0 of the monitor window's grid holds the name. An empty string stands for a row
        // with no item, so the comparison fails with a readable value.
        const QTableWidgetItem* item = rig_.Find<TMDIMonitor>()->Grid()->item(row, 0);
        return item ? item->text() : QString();
    }

private slots:
    void init()
    {
        // Each slot gets its own application directory under the rig name "zepa-equipment".
        QVERIFY(rig_.Init("zepa-equipment"));
        QVERIFY(rig_.MakeAppDir());
    }

    void cleanup() { rig_.Cleanup(); }

    void EmulatorPageOfTheExample()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        const std::string projectFile = ReadFile(rig_.work + "Example.ZPP");
        // The processor register is saved before the dialog so the test can show that OK leaves it
        // alone.
        const uint16_t processorSetup = Beta().Emulation().ProcessorSetup();

        OpenOptions([&](TWinPrjEquip* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Project -> Equipment Options"));
            QCOMPARE(d->PartField()->text(), QStringLiteral("PIC16F84A\t (Fmax = 20 MHz)"));
            QVERIFY(d->PartField()->isReadOnly());
            QVERIFY(d->EmulatorPage()->isVisible());
            QVERIFY(!d->DebuggerPage()->isVisible());
            QCOMPARE(d->ClockSource()->count(), 4);
            QCOMPARE(d->ClockSource()->itemText(2), QStringLiteral("External Input (up to 10 MHz)"));
            QCOMPARE(d->ClockSource()->currentIndex(), 0);
            QCOMPARE(d->Frequency()->text(), QStringLiteral("3276800"));
            QCOMPARE(d->ResetGroup()->title(), QStringLiteral(" Reset "));
            QCOMPARE(d->Box(Box::ResetTimer)->text(), QStringLiteral("Power-up &Timer (72 ms)"));
            QCOMPARE(d->Box(Box::StartUpTimer)->text(), QStringLiteral("Oscillator Start-up Timer"));
            QCOMPARE(d->Box(Box::BrownOut)->text(), QStringLiteral("Brown-out Reset (Vdd < 4V)"));
            QCOMPARE(d->Box(Box::McLrIsIo)->text(), QStringLiteral("-MCLR Is &I/O Pin"));
            QVERIFY(!d->Box(Box::McLrIsIo)->isEnabled());
            QVERIFY(!d->Box(Box::BrownOut)->isEnabled());
            QVERIFY(d->Box(Box::StartUpTimer)->isEnabled());
            QCOMPARE(d->WatchdogTime()->value(), 18);
            // The watchdog spin box steps by 3. The 27 set below is stored in the project as 9, a
            // third of it, and reads back as 27.
            QCOMPARE(d->WatchdogTime()->singleStep(), 3);
            QCOMPARE(d->TriggerAddress()->text(), QStringLiteral("000"));

            SetText(d->Frequency(), QStringLiteral("4000000"));
            d->WatchdogTime()->setValue(27);
            d->OkButton()->click();
            QVERIFY(!d->isVisible());
        });

        const ProjectSettings& project = rig_.session->Project();
        QCOMPARE(project.Frequency, 4000000);
        QCOMPARE(int(project.WDGTime), 9);
        // The console lists the changed settings with the watchdog before the frequency, which is
        // not the order they were edited in.
        QCOMPARE(LastChange(), (std::vector<std::string>{"Changing:", " -> WDGTimer ", " -> Frequency"}));
        // The box took the new clock and watchdog time and nothing else.
        QCOMPARE(Beta().ClockGenerator().Value(), 104858u);  // 4 MHz
        // The top four bits of EquipmentSetup carry the stored watchdog value 9, and the low
        // twelve bits keep the processor index shifted left by six.
        QCOMPARE(Beta().Emulation().EquipmentSetup() >> 12, 9);
        QCOMPARE(Beta().Emulation().EquipmentSetup() & 0x0FFF, Proc::PIC16F84A << 6);
        QCOMPARE(Beta().Emulation().ProcessorSetup(), processorSetup);
        // The project is saved by the usual saves only.
        QCOMPARE(ReadFile(rig_.work + "Example.ZPP"), projectFile);

        // Shown again with what was stored.
        OpenOptions([](TWinPrjEquip* d) {
            // Reopened, the dialog shows the stored values; the stored 9 shows as 27 again.
            QCOMPARE(d->Frequency()->text(), QStringLiteral("4000000"));
            QCOMPARE(d->WatchdogTime()->value(), 27);
            d->reject();
        });
    }

    void FailedChecksKeepTheDialogOpen()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        OpenOptions([&](TWinPrjEquip* d) {
            // 24999 is one below the 25000 that the message allows, so the frequency check fails
            // first even though the trigger address is also out of range. The dialog stays open
            // and focus goes to the failing edit.
            SetText(d->Frequency(), QStringLiteral("24999"));
            d->Box(Box::TriggerOut)->setChecked(true);
            SetText(d->TriggerAddress(), QStringLiteral("400"));
            d->OkButton()->click();
            QVERIFY(d->isVisible());
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).back(),
                     std::string("Clock Frequency Value is Out of Range!\rPlease, enter the number from 25000 to 20000000."));
            QCOMPARE(d->focusWidget(), d->Frequency());

            // 25000, the lowest allowed value, passes; now the address check fails, since hex 400
            // is one past 3FF. Its text is left selected for retyping.
            SetText(d->Frequency(), QStringLiteral("25000"));
            d->OkButton()->click();
            QVERIFY(d->isVisible());
            QCOMPARE(rig_.ui->MessageTexts(MsgKind::Error).back(),
                     std::string("TriggerOut Address Value is Out of Range!\rPlease, enter the number from 0 to 3FF."));
            QCOMPARE(d->focusWidget(), d->TriggerAddress());
            QCOMPARE(d->TriggerAddress()->selectedText(), QStringLiteral("400"));

            // Lower-case hex is accepted, and the dialog closes once both checks pass.
            SetText(d->TriggerAddress(), QStringLiteral("3ff"));
            d->OkButton()->click();
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(rig_.session->Project().Frequency, 25000);
        // 0x83FF is the address 0x3FF plus 0x8000 from the checked TriggerOut box; the same value
        // reaches the box's trigger register.
        QCOMPARE(int(rig_.session->Project().TrigOut), 0x83FF);
        QCOMPARE(Beta().Emulation().Trigger(), 0x83FF);
        QCOMPARE(LastChange(), (std::vector<std::string>{"Changing:", " -> TrigOut ", " -> Frequency"}));
    }

    void CancelChangesNothing()
    {
        QVERIFY(rig_.MakeExample());
        QVERIFY(rig_.StartExample());
        // Project settings, console length and box registers are saved so the test can show that
        // Esc leaves all of them unchanged.
        const ProjectSettings before = rig_.session->Project();
        const std::size_t lines = rig_.session->Console().Lines().size();
        const uint16_t equipmentSetup = Beta().Emulation().EquipmentSetup();
        const uint32_t clock = Beta().ClockGenerator().Value();
        OpenOptions([](TWinPrjEquip* d) {
            d->ClockSource()->setCurrentIndex(3);
            SetText(d->Frequency(), QStringLiteral("1000000"));
            d->Box(Box::VddReset)->setChecked(true);
            d->WatchdogTime()->setValue(45);
            // Esc closes the dialog like Cancel, after several fields were changed.
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(rig_.session->Project() == before);
        QCOMPARE(rig_.session->Console().Lines().size(), lines);
        QCOMPARE(Beta().Emulation().EquipmentSetup(), equipmentSetup);
        QCOMPARE(Beta().ClockGenerator().Value(), clock);

        // Opened again, it shows the project's settings, not what was left in it; Help opens its topic.
        OpenOptions([](TWinPrjEquip* d) {
            QCOMPARE(d->ClockSource()->currentIndex(), 0);
            QCOMPARE(d->Frequency()->text(), QStringLiteral("3276800"));
            QVERIFY(!d->Box(Box::VddReset)->isChecked());
            std::string topic;
            // The onHelp hook is set so the test sees which topic Help asks for; the dialog stays
            // open afterwards.
            d->onHelp = [&topic](const std::string& t) { topic = t; };
            auto* buttons = d->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            buttons->button(QDialogButtonBox::Help)->click();
            QCOMPARE(topic, std::string("Dialogs_EquipmentOptions"));
            QVERIFY(d->isVisible());
            d->reject();
        });
    }

    void PackageOfTheSixPinParts()
    {
        QVERIFY(rig_.MakeExample([](std::string& project) {
            // ProcType is rewritten to the PIC10F200 index in hex, and the source is replaced and
            // reassembled, so the example starts on that part.
            ReplaceKey(project, "ProcType", "0x" + QByteArray::number(Proc::PIC10F200, 16).toStdString());
        }));
        WriteFile(rig_.work + "Example.ASM", kTinyProgram);
        QVERIFY(rig_.Assemble("Example"));
        QVERIFY(rig_.StartExample());
        auto* chip = rig_.Find<TMDIChip>();
        QVERIFY(chip);
        // The chip window starts with the DIP package before the dialog changes it.
        QCOMPARE(chip->Picture()->Package().mark, std::string("dip"));

        OpenOptions([](TWinPrjEquip* d) {
            QCOMPARE(d->PartField()->text(), QStringLiteral("PIC10F200\t (Fmax = 4 MHz)"));
            // This part offers a single clock source.
            QCOMPARE(d->ClockSource()->count(), 1);
            QCOMPARE(d->ClockSource()->itemText(0), QStringLiteral("Internal Synthesizer RC"));
            QCOMPARE(d->ResetGroup()->title(), QStringLiteral(" Reset && Package Type "));
            QCOMPARE(d->Box(Box::ResetTimer)->text(), QStringLiteral("Device Reset &Timer (18 ms)"));
            QVERIFY(!d->Box(Box::StartUpTimer)->isVisible());
            // For this part the BrownOut box becomes the SMD package choice, and the group title
            // changes to match. Checking it sets PackageSMD, and the chip window redraws as "smd".
            QCOMPARE(d->Box(Box::BrownOut)->text(), QStringLiteral("&SMD package (SOT-23)"));
            QVERIFY(d->Box(Box::BrownOut)->isEnabled());
            QVERIFY(d->Box(Box::McLrIsIo)->isEnabled());
            QCOMPARE(d->TriggerAddress()->text(), QStringLiteral("000"));
            d->Box(Box::BrownOut)->setChecked(true);
            d->OkButton()->click();
        });
        QVERIFY(rig_.session->Project().PackageSMD);
        QCOMPARE(LastChange(), (std::vector<std::string>{"Changing:", " -> Package type"}));
        QCOMPARE(chip->Picture()->Package().mark, std::string("smd"));
    }

    void DebuggerPageOfAnXicdTkProject()
    {
        QVERIFY(rig_.MakeProject("Example", kIcdProgram, [](std::string& project) {
            // This Equipment value opens the debugger page. MonName0 is preset to "Letter" to show
            // that a stored name is kept while slot 3 is renamed.
            ReplaceKey(project, "Equipment", "0x00000001");
            ReplaceKey(project, "ProcType", "0x" + QByteArray::number(Proc::PIC16F877, 16).toStdString());
            ReplaceKey(project, "MonName0", "Letter");
        }));
        rig_.ui->QueueAnswer(MsgAnswer::Yes);  // the chip is not set up for debugging yet: program it
        QVERIFY(rig_.StartExample());
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        QTest::keyClick(rig_.window->ProgMem()->List(), Qt::Key_9);  // the monitor
        // An unnamed slot shows the default "Monitored Value n" name.
        QCOMPARE(MonitorName(3), QStringLiteral("Monitored Value 3"));

        OpenOptions([](TWinPrjEquip* d) {
            QCOMPARE(d->PartField()->text(), QStringLiteral("PIC16F877\t (Fmax = 20 MHz)"));
            QVERIFY(!d->EmulatorPage()->isVisible());
            QVERIFY(d->DebuggerPage()->isVisible());
            QCOMPARE(d->Oscillator()->count(), 4);
            QCOMPARE(d->Oscillator()->currentText(), QStringLiteral("XT oscillator"));
            QCOMPARE(d->MonitorMode()->currentText(), QStringLiteral("Synchronous (3-wire: data, clk, enable)"));
            using DBox = TWinPrjEquip::DebuggerBox;
            QCOMPARE(d->Box(DBox::TargetVdd5V)->text(), QStringLiteral("Target Vdd is 5 Volt  (faster programming allowed)"));
            QVERIFY(d->Box(DBox::TargetVdd5V)->isChecked());
            QVERIFY(d->Box(DBox::PowerUpTimer)->isChecked());
            QVERIFY(d->Box(DBox::BrownOut)->isChecked());
            QVERIFY(!d->Box(DBox::Watchdog)->isChecked());
            QCOMPARE(d->MonitorName(0)->text(), QStringLiteral("Letter"));
            // Slots 1 to 7 carry their default names.
            for (int i = 1; i < 8; ++i)
                QCOMPARE(d->MonitorName(i)->text(), QStringLiteral("Monitored Value %1").arg(i));
            SetText(d->MonitorName(3), QStringLiteral("Speed"));
            d->OkButton()->click();
        });
        QCOMPARE(rig_.session->Project().MonName[3], std::string("Speed"));
        // A renamed monitor slot alone reports "nothing to change", yet the name is stored and the
        // monitor window shows it.
        QCOMPARE(LastChange(), (std::vector<std::string>{"Changing:", " -> nothing to change"}));
        QCOMPARE(MonitorName(3), QStringLiteral("Speed"));
        QCOMPARE(MonitorName(0), QStringLiteral("Letter"));

        // A new oscillator: the debugger checks the chip anew, which finds the configuration word
        // differing from the project's and offers to program it.
        rig_.ui->QueueAnswer(MsgAnswer::Yes);
        // Clearing the console makes lines[0] the header of this change.
        rig_.session->Console().Clear();
        OpenOptions([](TWinPrjEquip* d) {
            // The low two bits of SetUpXicd hold the oscillator index, so index 2 reads back as 2
            // below.
            d->Oscillator()->setCurrentIndex(2);
            d->OkButton()->click();
        });
        QCOMPARE(rig_.session->Project().SetUpXicd & 3, 2);
        const auto& lines = rig_.session->Console().Lines();
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines[0], std::string("Changing:"));
        QCOMPARE(lines[1], std::string(" -> SetUpXicd "));
        QVERIFY(rig_.ConsoleHas("Checking Device ICD Configuration..."));
        // The queued Yes was taken by the offer to program the chip, so no answer is left over.
        QCOMPARE(rig_.ui->UnusedAnswers(), std::size_t(0));
        QVERIFY(rig_.session->Hw().HardwareEnabled());
        // After the chip is programmed anew, the check ends with the device configured for
        // debugging.
        QCOMPARE(rig_.session->Console().Lines().back(), std::string("Device is configured for ICD"));
    }
};

}  // namespace zepa::gui

QTEST_MAIN(zepa::gui::EquipmentOptionsTest)
#include "EquipmentOptionsTest.moc"
