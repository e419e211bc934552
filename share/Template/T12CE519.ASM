;******************************************************************************
;  New ZEPA project for the PIC12CE519
;******************************************************************************

        LIST    P=12CE519, R=DEC
        #include <p12ce519.inc>

        __CONFIG _IntRC_OSC & _CP_OFF & _WDT_OFF & _MCLRE_ON

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x07
          temp                          ; scratch register
        ENDC

;---- reset vector ------------------------------------------------------------
; The last program word holds the oscillator calibration (MOVLW) and runs first;
; execution then goes on at address 0.
        ORG     0x000
;       movwf   OSCCAL                  ; keep the factory calibration (real chips only)
        goto    start

;---- program -----------------------------------------------------------------
start:

main_loop:
        ; your code here
        goto    main_loop

        END
