// The USART of the 16F628 and 16F877: baud timing from SPBRG and BRGH, TXIF and TRMT, the
// two-byte receive FIFO with OERR, FERR for a missing stop bit, synchronous master transmit.

#include "PicTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zepa::sim::test {
namespace {

constexpr uint16_t kPir1 = 0x0C, kRcsta = 0x18, kRcreg = 0x1A, kTxsta = 0x98, kSpbrg = 0x99;

struct Part {
    const char* ours;
    const char* gpasm;
    const char* config;
};

const std::vector<Part> kParts = {
    {"16F628", "16f628", "_WDT_OFF & _XT_OSC & _LVP_OFF & _PWRTE_ON"},
    {"16F877", "16f877", "_WDT_OFF & _XT_OSC & _LVP_OFF & _PWRTE_ON"},
};

// "Hi" at 9600 baud from 4 MHz (SPBRG 25, BRGH 1: 104 instruction cycles a bit), TXIF polled,
// then TRMT awaited.
const char* kSendHi = R"(
        org 0
        bsf STATUS,RP0
        movlw D'25'
        movwf SPBRG
        movlw (1<<TXEN)|(1<<BRGH)
        movwf TXSTA
        bcf STATUS,RP0
        bsf RCSTA,SPEN
        movlw 'H'
        call send
        movlw 'i'
        call send
        bsf STATUS,RP0
wait    btfss TXSTA,TRMT
        goto wait
        bcf STATUS,RP0
done    goto done
send    btfss PIR1,TXIF
        goto send
        movwf TXREG
        return
)";

TEST(PicUsart, AsyncTransmitAtTheBaudRate) {
    for (const Part& p : kParts) {
        SCOPED_TRACE(p.ours);
        auto l = Build(p.ours, p.gpasm, p.config, kSendHi);
        auto& c = *l.core;
        std::string sent;
        std::vector<uint64_t> at;
        c.SetUartSink([&](uint8_t b) {
            sent.push_back(static_cast<char>(b));
            at.push_back(c.Cycles());
        });
        ASSERT_TRUE(RunToDone(c, l.program, 10000));
        EXPECT_EQ(sent, "Hi");
        EXPECT_EQ(c.UartBitCycles(), 104u);
        ASSERT_EQ(at.size(), 2u);
        // The second byte waited in TXREG and follows the first without a gap: one frame later.
        EXPECT_NEAR(static_cast<double>(at[1] - at[0]), 1040.0, 2.0);
        EXPECT_EQ(c.ReadRegister(kTxsta) & 0x02, 0x02);  // TRMT: shift register empty
        EXPECT_EQ(c.ReadRegister(kPir1) & 0x10, 0x10);   // TXIF: TXREG empty
        EXPECT_NEAR(static_cast<double>(c.Cycles()), static_cast<double>(at[1]), 4.0);
    }
}

// BRGH = 0 divides by 64, synchronous master mode by 4 (8 bits, no start or stop bit).
TEST(PicUsart, BitTimeFromSpbrgBrghSync) {
    struct Row {
        uint8_t txsta;
        uint8_t spbrg;
        uint64_t bit;
        uint64_t frame;
    };
    for (const Row& row : {Row{0x20, 25, 416, 4160}, Row{0x24, 12, 52, 520}, Row{0x64, 12, 52, 572},
                           Row{0xB0, 9, 10, 80}}) {
        SCOPED_TRACE(row.txsta);
        auto c = MakeCore("16F628");
        c->WriteRegister(kSpbrg, row.spbrg);
        c->WriteRegister(kTxsta, row.txsta);
        EXPECT_EQ(c->UartBitCycles(), row.bit);
        EXPECT_EQ(c->UartFrameCycles(true), row.frame);
        // And the byte takes that long on the wire.
        c->WriteRegister(kRcsta, 0x80);
        std::vector<uint64_t> at;
        c->SetUartSink([&](uint8_t) { at.push_back(c->Cycles()); });
        c->WriteRegister(0x19, 0x55);
        const uint64_t start = c->Cycles();
        c->Run(row.frame + 10);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(static_cast<double>(at[0] - start), static_cast<double>(row.frame + 1), 1.0);
    }
}

// Echo: what comes in goes out again, through RCIF and RCREG.
TEST(PicUsart, ReceiveFifoOverrunAndFramingError) {
    auto l = Build("16F628", "16f628", kParts[0].config, R"(
        org 0
        bsf STATUS,RP0
        movlw D'25'
        movwf SPBRG
        movlw (1<<TXEN)|(1<<BRGH)
        movwf TXSTA
        bcf STATUS,RP0
        movlw (1<<SPEN)|(1<<CREN)
        movwf RCSTA
done    goto done
)");
    auto& c = *l.core;
    ASSERT_TRUE(RunToDone(c, l.program, 100));
    for (uint8_t b : {uint8_t{'a'}, uint8_t{'b'}, uint8_t{'c'}}) c.UartReceive(b);
    c.Run(1040 - 20);
    EXPECT_EQ(c.ReadRegister(kPir1) & 0x20, 0);  // the first frame is not complete yet
    c.Run(40);
    EXPECT_EQ(c.ReadRegister(kPir1) & 0x20, 0x20);
    c.Run(3000);
    // The third byte found the FIFO full: OERR, and it is lost.
    EXPECT_EQ(c.ReadRegister(kRcsta) & 0x02, 0x02);
    EXPECT_EQ(c.UartInputPending(), 0u);

    // The program reads the FIFO: 'a', 'b', then RCIF is clear; clearing CREN clears OERR.
    auto r = Build("16F628", "16f628", kParts[0].config, R"(
        org 0
        bsf STATUS,RP0
        movlw D'25'
        movwf SPBRG
        movlw (1<<BRGH)
        movwf TXSTA
        bcf STATUS,RP0
        movlw (1<<SPEN)|(1<<CREN)
        movwf RCSTA
w1      btfss RCSTA,OERR
        goto w1
        movf RCREG,w
        movwf 0x20
        movf RCREG,w
        movwf 0x21
        movf PIR1,w
        movwf 0x22
        bcf RCSTA,CREN
        bsf RCSTA,CREN
        movf RCSTA,w
        movwf 0x23
w2      btfss PIR1,RCIF
        goto w2
        movf RCSTA,w        ; FERR belongs to the byte at the top of the FIFO
        movwf 0x24
        movf RCREG,w
        movwf 0x25
done    goto done
)");
    auto& k = *r.core;
    for (uint8_t b : {uint8_t{'a'}, uint8_t{'b'}, uint8_t{'c'}}) k.UartReceive(b);
    k.UartReceive('x', false);  // its stop bit is 0
    ASSERT_TRUE(RunToDone(k, r.program, 10000));
    EXPECT_EQ(k.ReadRegister(0x20), 'a');
    EXPECT_EQ(k.ReadRegister(0x21), 'b');
    EXPECT_EQ(k.ReadRegister(0x22) & 0x20, 0);     // RCIF clear: the FIFO is empty
    EXPECT_EQ(k.ReadRegister(0x23) & 0x02, 0);     // OERR cleared with CREN
    EXPECT_EQ(k.ReadRegister(0x24) & 0x04, 0x04);  // FERR
    EXPECT_EQ(k.ReadRegister(0x25), 'x');
}

// The receiver takes nothing while it is off: the bytes wait for CREN.
TEST(PicUsart, InputWaitsForTheReceiver) {
    auto c = MakeCore("16F877");
    c->WriteRegister(kSpbrg, 25);
    c->WriteRegister(kTxsta, 0x04);
    c->UartReceive('z');
    c->Run(5000);
    EXPECT_EQ(c->ReadRegister(kPir1) & 0x20, 0);
    c->WriteRegister(kRcsta, 0x90);
    c->Run(1045);
    EXPECT_EQ(c->ReadRegister(kPir1) & 0x20, 0x20);
    EXPECT_EQ(c->ReadRegister(kRcreg), 'z');
}

// gpsim's USART on the same transmit program: the USART registers agree, and the end of the
// transmission within one bit time. The data sheets start a frame at a tick of the free-running
// baud-rate generator and give no finer timing; we start it in the cycle after the load, gpsim's
// frames end 12 cycles sooner at this rate.
TEST(PicUsart, TransmitAgreesWithGpsim) {
    if (!ToolAvailable("gpsim")) GTEST_SKIP() << "gpsim not installed";
    for (const Part& p : kParts) {
        SCOPED_TRACE(p.ours);
        auto l = Build(p.ours, p.gpasm, p.config, kSendHi);
        auto& c = *l.core;
        ASSERT_TRUE(RunToDone(c, l.program, 10000));
        GpsimResult g = RunGpsim(l.program, "done", 10000);
        ASSERT_TRUE(g.ok) << g.log;
        EXPECT_LT(std::max(c.Cycles(), g.cycles) - std::min(c.Cycles(), g.cycles), c.UartBitCycles());
        for (uint16_t a : {kPir1, kRcsta, kTxsta, kSpbrg})
            EXPECT_EQ(c.ReadRegister(a), g.ram[a]) << "register 0x" << std::hex << a;
    }
}

// Timer1, Timer2 and the transmitter interrupting the same program: over 100000 cycles every
// interrupt is counted as gpsim counts it. A flag due in the cycle after a match must survive a
// reschedule in between, and back-to-back frames must not drift by the interrupt latency.
TEST(PicUsart, BusyPeripheralsCountTheirInterruptsAsGpsim) {
    if (!ToolAvailable("gpsim")) GTEST_SKIP() << "gpsim not installed";
    auto l = Build("16F628", "16f628", kParts[0].config, R"(
        org 0
        goto start
        org 4
        movwf 0x70
        btfss PIR1,TMR1IF
        goto t2
        bcf PIR1,TMR1IF
        movlw 0xFC
        movwf TMR1H
        incf 0x22,f
t2      btfss PIR1,TMR2IF
        goto tx
        bcf PIR1,TMR2IF
        incf 0x23,f
tx      btfss PIR1,TXIF
        goto out
        incf 0x24,f
        movf 0x24,w
        movwf TXREG
out     movf 0x70,w
        retfie
start   bsf STATUS,RP0
        movlw 1
        movwf SPBRG
        movlw (1<<TXEN)|(1<<BRGH)
        movwf TXSTA
        movlw 0xFF
        movwf PR2
        movlw (1<<TMR1IE)|(1<<TMR2IE)|(1<<TXIE)
        movwf PIE1
        bcf STATUS,RP0
        bsf RCSTA,SPEN
        movlw 0x04
        movwf T2CON
        movlw 0x01
        movwf T1CON
        movlw 0xC0
        movwf INTCON
loop    incf 0x20,f
        goto loop
done    goto done
)");
    auto& c = *l.core;
    int sent = 0;
    c.SetUartSink([&](uint8_t) { ++sent; });
    c.Run(100000);
    GpsimResult g = RunGpsim(l.program, "done", 100000);
    ASSERT_TRUE(g.ok) << g.log;
    EXPECT_EQ(c.ReadRegister(0x22), g.ram[0x22]);  // Timer1: every 1024 cycles
    EXPECT_EQ(c.ReadRegister(0x23), g.ram[0x23]);  // Timer2: every 256 cycles
    EXPECT_EQ(c.ReadRegister(0x24), g.ram[0x24]);  // bytes handed to TXREG: one per 80-cycle frame
    EXPECT_EQ(c.ReadRegister(0x23), (100000 / 256) % 256);
    EXPECT_NEAR(sent, 100000 / 80, 2);
}

}  // namespace
}  // namespace zepa::sim::test
