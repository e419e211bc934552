#!/usr/bin/env python3
"""Writes share/Template/T<part>.ASM, the new-project template of every processor of the table.

Each template is made from gputils' own processor header, so fuse names, register names and the first free
data register are the ones gpasm knows. Run it again when the processor table grows:
    tools/templates/make-templates.py [gputils header dir] [output dir]
The generated files are committed; the test suite assembles every one of them with gpasm.
"""
import os
import re
import sys

PARTS = """16F84 16F84A 12C508A 12CE518 12C509A 12CE519 16C54C 16C56A 16C58B 16C554 16C558 16C620A 16C621A
16C622A 16CE623 16CE624 16CE625 16F627 16F628 16C710 16C711 16C712 16C715 16C716 12C671 12C672 12CE673
12CE674 12F629 12F675 16F870 16F871 16F872 16F873 16F873A 16F874 16F874A 16F876 16F876A 16F877 16F877A
16F630 16F676 10F200 10F202 10F204 10F206""".split()

# Templates written by hand, with a fuller start-up (port directions); not regenerated.
HAND_WRITTEN = {"16F84A"}

# 12-bit cores: the 10F2xx, 12C5xx/12CE5xx and 16C5x.
TWELVE_BIT = re.compile(r"^(10F2|12C5|12CE5|16C5[468][A-Z]?$)")

# Fuses in order of preference; the first name the header defines is taken from each group.
INTERNAL_OSC = ["_INTRC_OSC_NOCLKOUT", "_INTOSC_OSC_NOCLKOUT", "_IntRC_OSC"]
CRYSTAL_OSC = ["_XT_OSC"]
FUSE_GROUPS = [
    ["_CP_OFF"], ["_CPD_OFF"], ["_WDT_OFF"], ["_PWRTE_ON"], ["_MCLRE_ON"], ["_BODEN_ON", "_BOREN_ON"],
    ["_LVP_OFF"], ["_DEBUG_OFF"], ["_WRT_OFF", "_WRT_ENABLE_ON"],
]


def read_header(path):
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    names = set()
    registers = {}
    badram = []
    in_registers = False
    for line in lines:
        if line.startswith(";----- Register Files"):
            in_registers = True
            continue
        if line.startswith(";-----") and not line.startswith(";-----Bank"):
            in_registers = False
        m = re.match(r"^(\w+)\s+EQU\s+H'([0-9A-Fa-f]+)'", line)
        if m:
            names.add(m.group(1))
            if in_registers:
                registers[m.group(1)] = int(m.group(2), 16)
        m = re.match(r"^\s+__BADRAM\s+H'([0-9A-Fa-f]+)'(?:-H'([0-9A-Fa-f]+)')?", line)
        if m:
            lo = int(m.group(1), 16)
            badram.append((lo, int(m.group(2), 16) if m.group(2) else lo))
    return names, registers, badram


def first_free_register(registers, badram):
    addr = max(a for a in registers.values() if a < 0x80) + 1
    while any(lo <= addr <= hi for lo, hi in badram):
        addr += 1
    return addr


def config_line(part, names):
    small = part.startswith(("10F", "12"))  # 6- and 8-pin parts run best on their internal oscillator
    oscillators = (INTERNAL_OSC + CRYSTAL_OSC) if small else (CRYSTAL_OSC + INTERNAL_OSC)
    chosen = []
    for group in [oscillators] + FUSE_GROUPS:
        pick = next((n for n in group if n in names), None)
        if pick:
            chosen.append(pick)
    return " & ".join(chosen)


def template(part, header_dir):
    names, registers, badram = read_header(os.path.join(header_dir, "p%s.inc" % part.lower()))
    twelve = bool(TWELVE_BIT.match(part))
    ram = first_free_register(registers, badram)
    out = []
    add = out.append
    add(";" + "*" * 78)
    add(";  New ZEPA project for the PIC%s" % part)
    add(";" + "*" * 78)
    add("")
    add("        LIST    P=%s, R=DEC" % part)
    add("        #include <p%s.inc>" % part.lower())
    if not twelve:
        add("        ERRORLEVEL -302                 ; registers outside bank 0 are selected with BANKSEL")
    add("")
    add("        __CONFIG %s" % config_line(part, names))
    add("")
    add(";---- variables (bank 0) " + "-" * 54)
    add("        CBLOCK  0x%02X" % ram)
    add("          temp                          ; scratch register")
    add("        ENDC")
    add("")
    if twelve:
        add(";---- reset vector " + "-" * 60)
        if "OSCCAL" in registers:
            add("; The last program word holds the oscillator calibration (MOVLW) and runs first;")
            add("; execution then goes on at address 0.")
        else:
            add("; The reset vector is the last program word; left erased, it runs on into address 0.")
        add("        ORG     0x000")
        if "OSCCAL" in registers:
            add(";       movwf   OSCCAL                  ; keep the factory calibration (real chips only)")
        add("        goto    start")
    else:
        add(";---- reset and interrupt vectors " + "-" * 45)
        add("        ORG     0x000")
        add("        goto    start")
        add("")
        add("        ORG     0x004")
        add("        retfie                          ; interrupt service routine goes here")
    add("")
    add(";---- program " + "-" * 65)
    add("start:")
    if "CMCON" in registers and not twelve:
        add("        BANKSEL CMCON")
        add("        movlw   0x07                    ; comparators off: their pins are digital I/O")
        add("        movwf   CMCON")
    if "ANSEL" in registers:
        add("        BANKSEL ANSEL")
        add("        clrf    ANSEL                   ; analog inputs off: their pins are digital I/O")
    if part.startswith("16F87"):
        add("        BANKSEL ADCON1")
        add("        movlw   0x06                    ; A/D inputs off: PORTA and PORTE are digital I/O")
        add("        movwf   ADCON1")
    if not twelve and ("CMCON" in registers or "ANSEL" in registers or part.startswith("16F87")):
        add("        BANKSEL TMR0                    ; back to bank 0")
    add("")
    add("main_loop:")
    add("        ; your code here")
    add("        goto    main_loop")
    add("")
    add("        END")
    return "\n".join(out) + "\n"


def main():
    header_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/gputils/header"
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../share/Template")
    for part in PARTS:
        if part in HAND_WRITTEN:
            continue
        with open(os.path.join(out_dir, "T%s.ASM" % part), "w", newline="", encoding="latin-1") as f:
            f.write(template(part, header_dir))


if __name__ == "__main__":
    main()
