;******************************************************************************
;  Example.ASM - ZEPA example project for the PIC16F84A
;
;  A binary counter on PORTB. Timer 0 paces the counter: every TICKS_PER_STEP
;  overflows of TMR0 the counter goes up by one and is shown on the eight LEDs
;  of PORTB. Each time the counter wraps round to zero, a light pattern stored
;  in the data EEPROM is played once.
;
;  Things to try in ZEPA: single-step into the delay subroutine, watch
;  "counter" in the Watches window, set a code break at show_pattern, look at
;  the pattern bytes in the EEPROM window.
;******************************************************************************

        LIST    P=16F84A, R=DEC
        #include <p16f84a.inc>
        ERRORLEVEL -302                 ; bank 1 registers are selected with RP0 by hand

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC

;---- constants ---------------------------------------------------------------
TICKS_PER_STEP  EQU     4               ; TMR0 overflows per counter step
PATTERN_LEN     EQU     8               ; bytes of the EEPROM light pattern

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x0C
          counter                       ; value shown on PORTB
          ticks                         ; TMR0 overflows left in this delay
          eeAddr                        ; EEPROM address of the next pattern byte
        ENDC

;---- reset and interrupt vectors ---------------------------------------------
        ORG     0x000
reset_vector:
        goto    start

        ORG     0x004
interrupt_vector:
        retfie                          ; no interrupts are enabled

;---- initialisation ----------------------------------------------------------
start:
        clrf    PORTB                   ; LEDs off before the pins become outputs
        bsf     STATUS, RP0             ; bank 1
        clrf    TRISB                   ; PORTB: all eight pins outputs
        movlw   b'10000111'             ; no pull-ups, TMR0 on the instruction
        movwf   OPTION_REG              ; clock, prescaler 1:256 to TMR0
        bcf     STATUS, RP0             ; bank 0
        clrf    counter
        bcf     INTCON, T0IF

;---- main loop ---------------------------------------------------------------
main_loop:
        movf    counter, W
        movwf   PORTB                   ; show the counter
        call    delay
        incf    counter, F
        btfss   STATUS, Z               ; wrapped round to zero?
        goto    main_loop
        call    show_pattern            ; yes: play the EEPROM pattern once
        goto    main_loop

;---- show_pattern: plays the PATTERN_LEN bytes from EEPROM address 0 ---------
show_pattern:
        clrf    eeAddr
pattern_next:
        movf    eeAddr, W
        call    ee_read
        movwf   PORTB
        call    delay
        incf    eeAddr, F
        movlw   PATTERN_LEN
        subwf   eeAddr, W
        btfss   STATUS, Z               ; all bytes shown?
        goto    pattern_next
        return

;---- ee_read: W = EEPROM address in, W = EEPROM byte out ---------------------
ee_read:
        movwf   EEADR
        bsf     STATUS, RP0             ; EECON1 is in bank 1
        bsf     EECON1, RD
        bcf     STATUS, RP0
        movf    EEDATA, W
        return

;---- delay: waits TICKS_PER_STEP overflows of TMR0 ---------------------------
delay:
        movlw   TICKS_PER_STEP
        movwf   ticks
delay_wait:
        btfss   INTCON, T0IF            ; TMR0 overflow flag, set even with
        goto    delay_wait              ; the interrupt disabled
        bcf     INTCON, T0IF
        decfsz  ticks, F
        goto    delay_wait
        return

;---- data EEPROM: the light pattern ------------------------------------------
        ORG     0x2100
pattern:
        DE      0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81

        END
