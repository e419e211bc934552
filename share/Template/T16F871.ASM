;******************************************************************************
;  New ZEPA project for the PIC16F871
;******************************************************************************

        LIST    P=16F871, R=DEC
        #include <p16f871.inc>
        ERRORLEVEL -302                 ; registers outside bank 0 are selected with BANKSEL

        __CONFIG _XT_OSC & _CP_OFF & _CPD_OFF & _WDT_OFF & _PWRTE_ON & _BODEN_ON & _LVP_OFF & _DEBUG_OFF & _WRT_OFF

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x20
          temp                          ; scratch register
        ENDC

;---- reset and interrupt vectors ---------------------------------------------
        ORG     0x000
        goto    start

        ORG     0x004
        retfie                          ; interrupt service routine goes here

;---- program -----------------------------------------------------------------
start:
        BANKSEL ADCON1
        movlw   0x06                    ; A/D inputs off: PORTA and PORTE are digital I/O
        movwf   ADCON1
        BANKSEL TMR0                    ; back to bank 0

main_loop:
        ; your code here
        goto    main_loop

        END
