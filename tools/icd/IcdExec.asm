; ZEPA debug executive for the 16F87x in-circuit debugger ("ICD code").
;
; It lives in the top 256 words of program memory, from ICD_BASE on. The debugger module halts the
; target by making it execute the debug vector (configuration word 4 at 0x2004 holds "goto 0x700",
; taken with the top page selected), which enters here with the halted program's address on the
; hardware stack. The executive saves the program's context, then serves commands from the module
; until it is told to resume.
;
; Link to the module: RB6 is the clock (driven by the module), RB7 the data line. Bytes travel most
; significant bit first; the receiver takes a bit while the clock is high and the sender changes the
; data line only while the clock is low.
;
; Commands (one byte, then its arguments; replies follow at once):
;   0x01 HELLO        -> 0x5A, version
;   0x10 READ_REG     addrHigh (bit 0 = IRP), addrLow -> value
;   0x11 WRITE_REG    addrHigh, addrLow, value
;   0x12 READ_CTX     -> W, STATUS, PCLATH, FSR of the halted program
;   0x13 WRITE_CTX    W, STATUS, PCLATH, FSR
;   0x14 READ_FLASH   addrHigh, addrLow -> high byte, low byte of the program word
;   0x15 READ_EE      addr -> value
;   0x16 WRITE_EE     addr, value
;   0x1F RESUME       restores the context and returns to the halted program
; Unknown commands are ignored. READ_REG/WRITE_REG on STATUS, PCLATH and FSR reach the executive's own
; copies; the program's values go through READ_CTX/WRITE_CTX.
;
; Resources the debugged program must leave alone: the top 256 program words, two stack levels, data
; register 0x70 (common to all banks) and five registers at ICD_RAM (0x1EB..0x1EF on the 4K and 8K
; parts, 0xBB..0xBF on the 2K parts).
;
; Build: tools/icd/make-icd-hex assembles it once per processor with gpasm, defining ICD_BASE and
; ICD_SMALL (1 on the 2K parts, whose data memory has no banks 2 and 3).

        errorlevel -302, -306

VERSION         equ     0x01

; Special function registers (the same on every 16F87x).
INDF            equ     0x00
STATUS          equ     0x03
FSR             equ     0x04
PORTB           equ     0x06
PCLATH          equ     0x0A
TRISB           equ     0x86
EEDATA          equ     0x10C
EEADR           equ     0x10D
EEDATH          equ     0x10E
EEADRH          equ     0x10F
EECON1          equ     0x18C
EECON2          equ     0x18D

; STATUS bits
C               equ     0
Z               equ     2
RP0             equ     5
RP1             equ     6
IRP             equ     7
; EECON1 bits
RD              equ     0
WR              equ     1
WREN            equ     2
EEPGD           equ     7
; link lines
LINK_CLOCK      equ     6
LINK_DATA       equ     7

#ifndef ICD_BASE
        error "ICD_BASE must be defined (0x700, 0xF00 or 0x1F00)"
#endif
#ifndef ICD_SMALL
#define ICD_SMALL 0
#endif

    if ICD_SMALL
ICD_RAM         equ     0xBB            ; bank 1
SAVE_BANK       equ     1
PORT_BANK       equ     0
    else
ICD_RAM         equ     0x1EB           ; bank 3
SAVE_BANK       equ     3
PORT_BANK       equ     2
    endif

ICD_W           equ     0x70            ; common to every bank: reachable before any bank switch
ICD_STATUS      equ     ICD_RAM + 0     ; kept nibble-swapped, as swapf leaves it
ICD_PCLATH      equ     ICD_RAM + 1
ICD_FSR         equ     ICD_RAM + 2
ICD_DATA        equ     ICD_RAM + 3     ; byte being shifted over the link
ICD_COUNT       equ     ICD_RAM + 4     ; bits left

CMD_HELLO       equ     0x01
CMD_READ_REG    equ     0x10
CMD_WRITE_REG   equ     0x11
CMD_READ_CTX    equ     0x12
CMD_WRITE_CTX   equ     0x13
CMD_READ_FLASH  equ     0x14
CMD_READ_EE     equ     0x15
CMD_WRITE_EE    equ     0x16
CMD_RESUME      equ     0x1F

; Selects a data-memory bank with both bank bits (2 words).
SELBANK macro   which
    if (which) & 1
        bsf     STATUS, RP0
    else
        bcf     STATUS, RP0
    endif
    if (which) & 2
        bsf     STATUS, RP1
    else
        bcf     STATUS, RP1
    endif
        endm

        org     ICD_BASE

DebugEntry
        movwf   ICD_W                   ; W first: every other step needs it
        swapf   STATUS, w               ; a copy that leaves the flags untouched
        SELBANK SAVE_BANK
        movwf   ICD_STATUS
        movf    PCLATH, w
        movwf   ICD_PCLATH
        movf    FSR, w
        movwf   ICD_FSR
        movlw   high DebugEntry         ; jumps below stay inside the executive's page
        movwf   PCLATH

CommandLoop
        call    ReceiveByte
        xorlw   CMD_HELLO
        btfsc   STATUS, Z
        goto    DoHello
        xorlw   CMD_HELLO ^ CMD_READ_REG
        btfsc   STATUS, Z
        goto    DoReadReg
        xorlw   CMD_READ_REG ^ CMD_WRITE_REG
        btfsc   STATUS, Z
        goto    DoWriteReg
        xorlw   CMD_WRITE_REG ^ CMD_READ_CTX
        btfsc   STATUS, Z
        goto    DoReadCtx
        xorlw   CMD_READ_CTX ^ CMD_WRITE_CTX
        btfsc   STATUS, Z
        goto    DoWriteCtx
        xorlw   CMD_WRITE_CTX ^ CMD_READ_FLASH
        btfsc   STATUS, Z
        goto    DoReadFlash
        xorlw   CMD_READ_FLASH ^ CMD_READ_EE
        btfsc   STATUS, Z
        goto    DoReadEe
        xorlw   CMD_READ_EE ^ CMD_WRITE_EE
        btfsc   STATUS, Z
        goto    DoWriteEe
        xorlw   CMD_WRITE_EE ^ CMD_RESUME
        btfsc   STATUS, Z
        goto    DoResume
        goto    CommandLoop

DoHello
        movlw   0x5A
        call    SendByte
        movlw   VERSION
        call    SendByte
        goto    CommandLoop

DoReadReg
        call    ReceiveByte
        bcf     STATUS, IRP
        andlw   0x01
        btfss   STATUS, Z
        bsf     STATUS, IRP
        call    ReceiveByte
        movwf   FSR
        movf    INDF, w
        call    SendByte
        goto    CommandLoop

DoWriteReg
        call    ReceiveByte
        bcf     STATUS, IRP
        andlw   0x01
        btfss   STATUS, Z
        bsf     STATUS, IRP
        call    ReceiveByte
        movwf   FSR
        call    ReceiveByte
        movwf   INDF
        goto    CommandLoop

DoReadCtx
        movf    ICD_W, w
        call    SendByte
        swapf   ICD_STATUS, w
        call    SendByte
        movf    ICD_PCLATH, w
        call    SendByte
        movf    ICD_FSR, w
        call    SendByte
        goto    CommandLoop

DoWriteCtx
        call    ReceiveByte
        movwf   ICD_W
        call    ReceiveByte
        movwf   ICD_DATA
        swapf   ICD_DATA, w
        movwf   ICD_STATUS
        call    ReceiveByte
        movwf   ICD_PCLATH
        call    ReceiveByte
        movwf   ICD_FSR
        goto    CommandLoop

DoReadFlash
        call    ReceiveByte
        SELBANK 2
        movwf   EEADRH
        call    ReceiveByte
        SELBANK 2
        movwf   EEADR
        SELBANK 3
        bsf     EECON1, EEPGD
        bsf     EECON1, RD
        nop                             ; the word arrives two cycles after RD
        nop
        SELBANK 2
        movf    EEDATH, w
        call    SendByte
        SELBANK 2
        movf    EEDATA, w
        call    SendByte
        goto    CommandLoop

DoReadEe
        call    ReceiveByte
        SELBANK 2
        movwf   EEADR
        SELBANK 3
        bcf     EECON1, EEPGD
        bsf     EECON1, RD
        SELBANK 2
        movf    EEDATA, w
        call    SendByte
        goto    CommandLoop

DoWriteEe
        call    ReceiveByte
        SELBANK 2
        movwf   EEADR
        call    ReceiveByte
        SELBANK 2
        movwf   EEDATA
        SELBANK 3
        bcf     EECON1, EEPGD
        bsf     EECON1, WREN
        movlw   0x55                    ; the unlock sequence; interrupts are off while halted
        movwf   EECON2
        movlw   0xAA
        movwf   EECON2
        bsf     EECON1, WR
WaitEeWrite
        btfsc   EECON1, WR
        goto    WaitEeWrite
        bcf     EECON1, WREN
        goto    CommandLoop

DoResume
        SELBANK SAVE_BANK
        movf    ICD_FSR, w
        movwf   FSR
        movf    ICD_PCLATH, w
        movwf   PCLATH
        swapf   ICD_STATUS, w
        movwf   STATUS                  ; flags and banks as they were
        swapf   ICD_W, f                ; W back without touching Z
        swapf   ICD_W, w
        return                          ; to the halted program

; Receives one byte into W (and ICD_DATA). Returns with the save bank selected.
ReceiveByte
        SELBANK SAVE_BANK
        bsf     TRISB & 0x7F, LINK_DATA ; data line in
        movlw   8
        movwf   ICD_COUNT
ReceiveBit
        SELBANK PORT_BANK
ReceiveWaitHigh
        btfss   PORTB & 0x7F, LINK_CLOCK
        goto    ReceiveWaitHigh
        bcf     STATUS, C
        btfsc   PORTB & 0x7F, LINK_DATA
        bsf     STATUS, C
ReceiveWaitLow
        btfsc   PORTB & 0x7F, LINK_CLOCK
        goto    ReceiveWaitLow
        SELBANK SAVE_BANK
        rlf     ICD_DATA, f
        decfsz  ICD_COUNT, f
        goto    ReceiveBit
        movf    ICD_DATA, w
        return

; Sends the byte in W. Returns with the save bank selected.
SendByte
        SELBANK SAVE_BANK
        movwf   ICD_DATA
        movlw   8
        movwf   ICD_COUNT
        bcf     TRISB & 0x7F, LINK_DATA ; data line out
SendBit
        rlf     ICD_DATA, f             ; next bit into C
        SELBANK PORT_BANK
        btfsc   STATUS, C
        bsf     PORTB & 0x7F, LINK_DATA
        btfss   STATUS, C
        bcf     PORTB & 0x7F, LINK_DATA
SendWaitHigh
        btfss   PORTB & 0x7F, LINK_CLOCK
        goto    SendWaitHigh
SendWaitLow
        btfsc   PORTB & 0x7F, LINK_CLOCK
        goto    SendWaitLow
        SELBANK SAVE_BANK
        decfsz  ICD_COUNT, f
        goto    SendBit
        bsf     TRISB & 0x7F, LINK_DATA ; release the data line
        return

    if $ > ICD_BASE + 0x100
        error "The debug executive does not fit into the top 256 words"
    endif

        end
