#pragma once
// A VX Beta brought up for a PIC16F628 with a gpasm-assembled program loaded over the port.

#include "TestPrograms.h"
#include "VxRig.h"

#include "core/device/ProcessorIndexes.h"

#include <gtest/gtest.h>

#include <string>

namespace vxtest {

class VxTarget628 : public ::testing::Test {
protected:
    // Assembles `body` (after the processor include), loads it with the given attributes and
    // options, resets the target and clears the stopwatch. `traceAll` sets every trace request.
    void Load(const std::string& body, VxHostWire::Options options = {}, std::vector<uint16_t> breaks = {},
              bool traceAll = false, uint32_t hz = 4000000)
    {
        options.processor = zepa::Proc::PIC16F628;
        ASSERT_TRUE(rig.BringUpBeta(zepa::Proc::PIC16F628, options));
        ASSERT_TRUE(wire.SetClock(hz));
        prog = Assemble("16f628", "    #include <p16f628.inc>\n" + body + "\n    end\n", 2048, 128, 0x3FFF);
        ASSERT_TRUE(prog.ok) << prog.log;
        std::vector<uint8_t> attrs(2048, traceAll ? 0x80 : 0);
        for (uint16_t b : breaks) attrs[b] |= 0x40;
        ASSERT_EQ(wire.Upload(prog.words, attrs, {}, 11, true), 0);
        wire.Reset();
        wire.ClearBreak();
        wire.ControlWrite(2, 1);
        wire.ControlWrite(2, 0);
    }

    zepa::sim::VxBox& Box() { return rig.ports->Beta(); }
    uint16_t Status0() { return uint16_t(wire.StatusRead(0, 9)); }
    uint16_t Cause() { return uint16_t(wire.StatusRead(2, 8)); }
    uint16_t Pc() { return wire.RdDebug(2, 11).value_or(0xFFFF); }

    VxRig rig;
    VxHostWire& wire = rig.beta;
    Assembled prog;
};

}  // namespace vxtest
