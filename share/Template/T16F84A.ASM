;******************************************************************************
;  New ZEPA project for the PIC16F84A
;******************************************************************************

        LIST    P=16F84A, R=DEC
        #include <p16f84a.inc>
        ERRORLEVEL -302                 ; bank 1 registers are selected with RP0 by hand

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x0C
          temp                          ; scratch register
        ENDC

;---- reset and interrupt vectors ---------------------------------------------
        ORG     0x000
        goto    start

        ORG     0x004
        retfie

;---- program -----------------------------------------------------------------
start:
        clrf    PORTA
        clrf    PORTB
        bsf     STATUS, RP0             ; bank 1
        movlw   b'00011111'             ; PORTA inputs
        movwf   TRISA
        movlw   b'11111111'             ; PORTB inputs
        movwf   TRISB
        bcf     STATUS, RP0             ; bank 0

main_loop:
        ; your code here
        goto    main_loop

        END
