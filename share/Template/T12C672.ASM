;******************************************************************************
;  New ZEPA project for the PIC12C672
;******************************************************************************

        LIST    P=12C672, R=DEC
        #include <p12c672.inc>
        ERRORLEVEL -302                 ; registers outside bank 0 are selected with BANKSEL

        __CONFIG _INTRC_OSC_NOCLKOUT & _CP_OFF & _WDT_OFF & _PWRTE_ON & _MCLRE_ON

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

main_loop:
        ; your code here
        goto    main_loop

        END
