// What zepa-run puts into the simulator: input pins, EEPROM data, the configuration word, the clock.

#include "ZepaRunSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zepa::run::test {
namespace {

const char* kReadPorts = R"(
        org 0
        bsf STATUS,RP0
        movlw 0x0F
        movwf TRISB             ; RB3:RB0 inputs, RB7:RB4 outputs
        bcf STATUS,RP0
        movlw 0xA0
        movwf PORTB
        movf PORTB,w
        movwf 0x0C
        movf PORTA,w
        movwf 0x0D
done    goto done
)";

// The program reads the ports within its first instructions, so the pins must already be driven at
// reset for these reads to see them.
TEST(ZepaRunInputs, PinsDriveInputsFromTheStart)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kReadPorts);
    ASSERT_TRUE(prog.ok);
    struct Case {
        std::vector<std::string> pins;
        uint8_t portB;
        uint8_t portA;
    };
    // Worked cases: RB0=1 and rb3=1 set the low input nibble to 0x9 under the latch's 0xA, giving
    // 0xA9, and RA4=1 gives 0x10; pin names are matched without regard to case. RB7 and RB5 are
    // outputs, so only RB1=1 reaches the read, giving 0xA2. The last case uses the joined
    // --pin=NAME=VALUE form.
    const Case cases[] = {
        {{}, 0xA0, 0x00},
        {{"RB0=1", "rb3=1", "RA4=1"}, 0xA9, 0x10},
        {{"RB7=0", "RB5=1", "RB1=1"}, 0xA2, 0x00},  // outputs show their latch, not the pin driven
        {{"RB0=1", "RB0=0"}, 0xA0, 0x00},           // the last setting of a pin counts
        {{"--pin=RA0=1"}, 0xA0, 0x01},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {CodPath(prog), "--until", "done", "--dump"};
        for (const std::string& pin : c.pins) {
            // Words that already start with "--" are passed as they stand, so the joined option
            // form can be tested. Any other word gets its own preceding --pin.
            if (pin.rfind("--", 0) == 0) {
                args.push_back(pin);
            } else {
                args.push_back("--pin");
                args.push_back(pin);
            }
        }
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProgramRun r = RunZepa(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto cells = ParseDump(r.out);
        // 0x0C and 0x0D are where the program stored its PORTB and PORTA reads.
        EXPECT_EQ(cells.at(0x0C), c.portB);
        EXPECT_EQ(cells.at(0x0D), c.portA);
    }
}

TEST(ZepaRunInputs, GpioPinsOf12F675)
{
    // ANSEL is cleared and CMCON is set to 0x07 so that the GPIO pins read as digital. GP2=1 and
    // gp3=1 then set bits 2 and 3, which gives the 0x0C expected below.
    const auto prog = AssembleBody("12f675", "_WDT_OFF & _INTRC_OSC_NOCLKOUT & _MCLRE_OFF", R"(
        org 0
        banksel ANSEL
        clrf ANSEL              ; digital inputs
        banksel CMCON
        movlw 0x07
        movwf CMCON             ; comparator off
        movf GPIO,w
        movwf 0x20
done    goto done
)");
    ASSERT_TRUE(prog.ok);
    const ProgramRun r = RunZepa({CodPath(prog), "--pin", "GP2=1", "--pin", "gp3=1", "--until", "done", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ParseDump(r.out).at(0x20), 0x0C);
}

// The program writes 0x5C to EEPROM address 0x10 through the 0x55/0xAA sequence into EECON2, then
// spins while WR stays set. The de directive at 0x2100 gives the file's EEPROM image 0x11, 0x22,
// 0x33 at addresses 0 to 2.
const char* kEepromWrite = R"(
        org 0
        movlw 0x10
        movwf EEADR
        movlw 0x5C
        movwf EEDATA
        bsf STATUS,RP0
        bsf EECON1,WREN
        movlw 0x55
        movwf EECON2
        movlw 0xAA
        movwf EECON2
        bsf EECON1,WR
wait    btfsc EECON1,WR
        goto wait
        bcf STATUS,RP0
done    goto done
        org 0x2100
        de 0x11, 0x22, 0x33
)";

// A HEX file saved by an editor with a UTF-8 byte order mark was taken for a debug file and refused.
TEST(ZepaRunInputs, HexFileWithAByteOrderMarkLoads)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kEepromWrite);
    ASSERT_TRUE(prog.ok);
    const std::string plain = HexPath(prog);
    const std::string marked = plain + ".bom.hex";
    {
        std::ifstream in(plain, std::ios::binary);
        std::ofstream out(marked, std::ios::binary);
        // The mark is followed by the plain file copied byte for byte, so the two files differ
        // only in those three bytes. The scope closes both streams so the copy is complete before
        // zepa-run reads it.
        out << "\xEF\xBB\xBF" << in.rdbuf();
    }
    // --until 0 is already met at reset, so no instruction runs and the EEPROM shows the file's
    // contents alone.
    const ProgramRun withMark = RunZepa({"--proc", "16F84A", marked, "--until", "0", "--eeprom"});
    const ProgramRun without = RunZepa({"--proc", "16F84A", plain, "--until", "0", "--eeprom"});
    ASSERT_EQ(withMark.exitCode, 0) << withMark.err;
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_EQ(ParseEeprom(withMark.out), ParseEeprom(without.out));
    EXPECT_EQ(ParseEeprom(withMark.out).at(0), 0x11);  // the first record is read
}

TEST(ZepaRunInputs, EepromDataOfTheFileAndWrittenByTheProgram)
{
    const auto prog = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", kEepromWrite);
    ASSERT_TRUE(prog.ok);
    // Each check runs twice: once from the debug file, which names its processor, and once from
    // the HEX file with --proc.
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{CodPath(prog)}, std::vector<std::string>{"--proc", "16F84A", HexPath(prog)}}) {
        SCOPED_TRACE(source.back());
        std::vector<std::string> args = source;
        args.insert(args.end(), {"--until", "0", "--eeprom"});
        ProgramRun r = RunZepa(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto eeprom = ParseEeprom(r.out);
        // The 16F84A's EEPROM is 64 bytes. Cells the file leaves out read 0xFF, including 0x10,
        // which the program has not written yet at this point.
        ASSERT_EQ(eeprom.size(), 64u);
        EXPECT_EQ(eeprom.at(0), 0x11);
        EXPECT_EQ(eeprom.at(1), 0x22);
        EXPECT_EQ(eeprom.at(2), 0x33);
        EXPECT_EQ(eeprom.at(3), 0xFF);  // erased
        EXPECT_EQ(eeprom.at(0x10), 0xFF);

        args = source;
        // The address is passed in decimal, the form --until also accepts for "4".
        args.insert(args.end(), {"--until", std::to_string(prog.Address("done")), "--eeprom", "--dump"});
        r = RunZepa(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        eeprom = ParseEeprom(r.out);
        EXPECT_EQ(eeprom.at(0x10), 0x5C);
        EXPECT_EQ(eeprom.at(0), 0x11);
        // A write takes milliseconds: thousands of cycles at 4 MHz.
        ASSERT_TRUE(FindState(r.out));
        EXPECT_GT(FindState(r.out)->cycles, 1000u);
        const auto cells = ParseDump(r.out);
        // 0x88 is EECON1 in bank 1, and 0x10 is the bit the test names EEIF, set once the write
        // has finished.
        EXPECT_EQ(cells.at(0x88) & 0x10, 0x10) << "EEIF";
        // The output is one state line, then the dump of 0x000 to 0x0FF in 16 lines, then 64
        // EEPROM bytes at 16 per line, which makes 4 lines.
        EXPECT_EQ(r.OutLines().size(), 1u + 16u + 4u);
    }
}

TEST(ZepaRunInputs, EepromOf16F877HasSixteenLines)
{
    // No stop option is given, so the state after reset is reported. The 16F877's 256 EEPROM bytes
    // make 16 lines.
    const auto prog = AssembleBody("16f877", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    ASSERT_TRUE(prog.ok);
    const ProgramRun r = RunZepa({CodPath(prog), "--eeprom"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ParseEeprom(r.out).size(), 256u);
}

// The configuration word comes from the file: with the watchdog on, a loop ends in a watchdog
// reset (TO clear); with it off, it does not. The prescaler goes to timer 0, so that the watchdog
// times out after its bare period (about 18 ms, 18000 cycles at 4 MHz).
TEST(ZepaRunInputs, ConfigurationWordOfTheFile)
{
    // OPTION_REG = 0x07 assigns the prescaler to timer 0, so the watchdog runs at its bare period.
    // The loop then runs until a reset.
    const char* loop14 = R"(
        org 0
        bsf STATUS,RP0
        movlw 0x07
        movwf OPTION_REG
        bcf STATUS,RP0
loop    incf 0x10,f
        goto loop
)";
    // A 12-bit core has no OPTION_REG in its file and loads OPTION from W with the option
    // instruction.
    const char* loop12 = R"(
        org 0
        movlw 0x07
        option
loop    incf 0x10,f
        goto loop
)";
    struct Case {
        const char* gpasm;
        const char* processor;
        const char* config;
        const char* body;
        bool watchdog;
    };
    const Case cases[] = {{"16f84a", "16F84A", "_WDT_ON & _XT_OSC", loop14, true},
                          {"16f84a", "16F84A", "_WDT_OFF & _XT_OSC", loop14, false},
                          {"16c54c", "16C54C", "_WDT_ON & _XT_OSC", loop12, true},
                          {"16c54c", "16C54C", "_WDT_OFF & _XT_OSC", loop12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.processor) + " " + c.config);
        const auto prog = AssembleBody(c.gpasm, c.config, c.body);
        ASSERT_TRUE(prog.ok);
        for (const std::vector<std::string>& source :
             {std::vector<std::string>{CodPath(prog)}, std::vector<std::string>{"--proc", c.processor, HexPath(prog)}}) {
            std::vector<std::string> args = source;
            // 30000 cycles is longer than the watchdog's period of about 18000 cycles, so a
            // watchdog that is on must have timed out within the run.
            args.insert(args.end(), {"--cycles", "30000"});
            const ProgramRun r = RunZepa(args);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const auto state = FindState(r.out);
            ASSERT_TRUE(state) << r.out;
            // Bit 4 of STATUS (0x10) is TO, and it is clear only after a watchdog time-out.
            EXPECT_EQ((state->status & 0x10) == 0, c.watchdog) << r.out;
        }
    }
}

// The clock sets how many instruction cycles the watchdog period takes.
TEST(ZepaRunInputs, ClockScalesTheWatchdogPeriod)
{
    const auto prog = AssembleBody("16f84a", "_WDT_ON & _XT_OSC", R"(
        org 0
        bsf STATUS,RP0
        movlw 0x07
        movwf OPTION_REG
        bcf STATUS,RP0
loop    goto loop
)");
    ASSERT_TRUE(prog.ok);
    // About 18 ms: 18000 cycles at 4 MHz, 1800 at 400 kHz.
    ProgramRun r = RunZepa({CodPath(prog), "--cycles", "5000"});
    ASSERT_TRUE(FindState(r.out));
    EXPECT_NE(FindState(r.out)->status & 0x10, 0);
    r = RunZepa({CodPath(prog), "--cycles", "5000", "--clock", "400000"});
    ASSERT_TRUE(FindState(r.out));
    EXPECT_EQ(FindState(r.out)->status & 0x10, 0);
}

}  // namespace
}  // namespace zepa::run::test

namespace zepa::run::test {
namespace {

// A 16F628 echo at 9600 baud (4 MHz): every byte received goes out again, until a '.' arrives.
const char* kEcho = R"(
        org 0
        bsf STATUS,RP0
        movlw D'25'
        movwf SPBRG
        movlw (1<<TXEN)|(1<<BRGH)
        movwf TXSTA
        bcf STATUS,RP0
        movlw (1<<SPEN)|(1<<CREN)
        movwf RCSTA
next    btfss PIR1,RCIF
        goto next
        movf RCREG,w
        movwf 0x20
wait    btfss PIR1,TXIF
        goto wait
        movwf TXREG
        xorlw '.'
        btfss STATUS,Z
        goto next
        bsf STATUS,RP0
sent    btfss TXSTA,TRMT
        goto sent
        bcf STATUS,RP0
done    goto done
)";

TEST(ZepaRunInputs, UartInFeedsTheReceiverAndUartOutPrintsWhatIsSent)
{
    // _LVP_OFF is part of the configuration string given to the assembler.
    const auto prog = AssembleBody("16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF", kEcho);
    ASSERT_TRUE(prog.ok) << prog.log;
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any run reads it.
        std::ofstream(prog.dir + "/in.txt", std::ios::binary) << "from a file.";
    }
    struct Case {
        std::string input;
        std::string echoed;
    };
    // A --uart-in value that starts with '@' names a file whose contents are fed to the receiver.
    for (const Case& c : {Case{"hello.", "hello."}, Case{"@" + prog.dir + "/in.txt", "from a file."}}) {
        SCOPED_TRACE(c.input);
        const ProgramRun r = RunZepa({CodPath(prog), "--uart-in", c.input, "--uart-out", "--until", "done"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const auto lines = r.OutLines();
        // Two lines are expected: the echoed text, then the state line.
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0], c.echoed);  // ended by a line break of its own before the state line
        const auto state = FindState(r.out);
        ASSERT_TRUE(state) << r.out;
        // Two frames of 1040 cycles per byte at the least: one in, one out overlapping the next in.
        EXPECT_GT(state->cycles, 1040u * c.echoed.size());
    }
    // Without --uart-out nothing but the state line is printed; without input the program waits.
    const ProgramRun quiet = RunZepa({CodPath(prog), "--uart-in", "ab.", "--until", "done"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.OutLines().size(), 1u) << quiet.out;
    // With no input the program never leaves next, so --until done is not reached within the 20000
    // cycles and the run ends with exit code 1.
    const ProgramRun starved = RunZepa({CodPath(prog), "--uart-out", "--until", "done", "--cycles", "20000"});
    EXPECT_EQ(starved.exitCode, 1) << starved.err;

    const auto noUsart = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    ASSERT_TRUE(noUsart.ok);
    // Three cases: --uart-out on a part with no USART, --uart-in on that part, and an '@' file
    // that does not exist. Each is refused with exit code 2 before anything is printed on standard
    // output.
    for (const auto& args : {std::vector<std::string>{CodPath(noUsart), "--uart-out"},
                             std::vector<std::string>{CodPath(noUsart), "--uart-in", "x"},
                             std::vector<std::string>{CodPath(prog), "--uart-in", "@" + prog.dir + "/missing"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProgramRun r = RunZepa(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.find("no USART on PIC16F84A") != std::string::npos ||
                    r.err.find("cannot read " + prog.dir + "/missing") != std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace zepa::run::test

namespace zepa::run::test {
namespace {

// --analog sets the voltage an A/D conversion finds at the pin (VDD 5 V): 16F877 AN2 right
// justified, 12F675 AN3 (GP4) left justified.
TEST(ZepaRunInputs, AnalogSetsTheVoltageTheConverterReads)
{
    const auto f877 = AssembleBody("16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF", R"(
        org 0
        bsf STATUS,RP0
        movlw 0x80
        movwf ADCON1
        bcf STATUS,RP0
        movlw 0x51          ; Fosc/8, AN2, ADON
        movwf ADCON0
        bsf ADCON0,GO
wait    btfsc ADCON0,GO
        goto wait
done    goto done
)");
    ASSERT_TRUE(f877.ok) << f877.log;
    // ADCON0 = 0x0D selects left justification, AN3 and ADON.
    const auto f675 = AssembleBody("12f675", "_WDT_OFF & _XT_OSC & _MCLRE_ON", R"(
        org 0
        movlw 0x0D          ; left justified, AN3, ADON
        movwf ADCON0
        bsf ADCON0,GO
wait    btfsc ADCON0,GO
        goto wait
done    goto done
)");
    ASSERT_TRUE(f675.ok) << f675.log;
    struct Case {
        const sim::test::Assembled* program;
        std::vector<std::string> analog;
        uint8_t adresh;
        uint8_t adresl;
    };
    // The expected results agree with volts × 1024 / 5, rounded down. For example, 2.5 V gives 512
    // = 0x200, 1 V gives 204 = 0x0CC, and 3.3 V gives 675 = 0x2A3. Setting an0=4 has no effect on
    // the AN2 result, and without --analog the conversion reads 0. Left justified, 0x2A3 splits
    // into ADRESH 0xA8 (value >> 2) and ADRESL 0xC0 (the low two bits << 6).
    const Case cases[] = {
        {&f877, {"--analog", "AN2=2.5"}, 0x02, 0x00},
        {&f877, {"--analog", "AN2=1", "--analog", "an0=4"}, 0x00, 0xCC},
        {&f877, {}, 0x00, 0x00},
        {&f675, {"--analog=AN3=3.3"}, 0xA8, 0xC0},  // 675 = 0x2A3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.analog));
        std::vector<std::string> args = {CodPath(*c.program), "--until", "done", "--dump"};
        args.insert(args.end(), c.analog.begin(), c.analog.end());
        const ProgramRun r = RunZepa(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto dump = ParseDump(r.out);
        // On both parts, 0x1E is the address read as ADRESH and 0x9E the address read as ADRESL.
        EXPECT_EQ(dump[0x1E], c.adresh);
        EXPECT_EQ(dump[0x9E], c.adresl);
    }

    const auto f84 = AssembleBody("16f84a", "_WDT_OFF & _XT_OSC", "        org 0\ndone    goto done\n");
    ASSERT_TRUE(f84.ok);
    // Refused here: a part with no converter, a channel the 12F675 lacks, a value with no '=', a
    // value that is not a number, a name that is not ANn, and a negative voltage. Each must end
    // with exit code 2 and empty standard output.
    const std::pair<std::vector<std::string>, std::string> errors[] = {
        {{CodPath(f84), "--analog", "AN0=1"}, "no such analog input on PIC16F84A: AN0"},
        {{CodPath(f675), "--analog", "AN4=1"}, "no such analog input on PIC12F675: AN4"},
        {{CodPath(f877), "--analog", "AN0"}, "an analog input is set as ANn=VOLTS"},
        {{CodPath(f877), "--analog", "AN0=high"}, "an analog input is set as ANn=VOLTS"},
        {{CodPath(f877), "--analog", "RA0=1"}, "an analog input is set as ANn=VOLTS"},
        {{CodPath(f877), "--analog", "AN0=-1"}, "an analog input is set as ANn=VOLTS"},
    };
    for (const auto& [args, message] : errors) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProgramRun r = RunZepa(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace zepa::run::test
