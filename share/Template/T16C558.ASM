;******************************************************************************
;  New ZEPA project for the PIC16C558
;******************************************************************************

        LIST    P=16C558, R=DEC
        #include <p16c558.inc>
        ERRORLEVEL -302                 ; registers outside bank 0 are selected with BANKSEL

        __CONFIG _XT_OSC & _CP_OFF & _WDT_OFF & _PWRTE_ON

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
