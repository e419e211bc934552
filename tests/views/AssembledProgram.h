#pragma once
// A small PIC16F84A program in two files, assembled with gpasm at test time and read back with
// ReadDebugInfo, for the view models to show.
//
// prog.asm                       address  sub.inc
//  1 ; view test program                   1 ; subroutine
//  2         LIST    P=16F84A               2 TRACEOFF_1:
//  3         ORG     0                      3 sub:    nop       0x00A
//  4 start:  goto    main        0x000     4         return    0x00B
//  5         ORG     4
//  6         retfie              0x004
//  7 main:   movlw   0x55        0x005
//  8         movwf   0x0C        0x006
//  9 BREAKHERE_1:
// 10         incf    0x0C,f      0x007  (code break)
// 11 <tab>call<tab>sub           0x008
// 12         goto    main        0x009
// 13         #include "sub.inc"
// 14         END

#include "core/image/DebugInfoReader.h"
#include "core/platform/ScriptedUi.h"

#include <memory>
#include <string>

namespace zepa::test {

class AssembledProgram {
public:
    // Assembles into a fresh temporary directory; `ok` is false (and `error` says why) when gpasm fails.
    AssembledProgram();
    ~AssembledProgram();
    AssembledProgram(const AssembledProgram&) = delete;
    AssembledProgram& operator=(const AssembledProgram&) = delete;

    bool ok = false;
    std::string error;
    std::string dir;  // with trailing "/"
    uint8_t procType = 0;
    ProcessorDescriptor processor;
    std::unique_ptr<ProgramImage> image = std::make_unique<ProgramImage>();
    std::unique_ptr<DebugInfo> info = std::make_unique<DebugInfo>();
    ConsoleLog console;
    ScriptedUi ui;
};

// The text of a source line as the reader keeps it (tabs expanded), cut or padded to 79 characters.
std::string Record(const std::string& text);

}  // namespace zepa::test
