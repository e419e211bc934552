;******************************************************************************
;  New ZEPA project for the PIC16C54C
;******************************************************************************

        LIST    P=16C54C, R=DEC
        #include <p16c54c.inc>

        __CONFIG _XT_OSC & _CP_OFF & _WDT_OFF

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x07
          temp                          ; scratch register
        ENDC

;---- reset vector ------------------------------------------------------------
; The reset vector is the last program word; left erased, it runs on into address 0.
        ORG     0x000
        goto    start

;---- program -----------------------------------------------------------------
start:

main_loop:
        ; your code here
        goto    main_loop

        END
