;******************************************************************************
;  UartEcho.ASM - ZEPA example project for the PIC16F628
;
;  A serial "hello" and echo at 9600 baud, 8N1, from a 4 MHz crystal. After the
;  reset the program sends "hello" and a line break, then sends back every byte
;  it receives. A received carriage return is answered with a whole line break.
;
;  On the simulated equipment:
;    zepa-run UartEcho.COD --uart-in "abc" --uart-out --cycles 60000
;  prints "hello", then "abc". In ZEPA, watch "rxByte" and set a code break at
;  got_byte.
;******************************************************************************

        LIST    P=16F628, R=DEC
        #include <p16f628.inc>
        ERRORLEVEL -302                 ; bank 1 registers are selected with RP0 by hand

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC & _LVP_OFF & _BODEN_OFF & _MCLRE_ON

;---- constants ---------------------------------------------------------------
BAUD_9600       EQU     25              ; SPBRG for 9600 baud at 4 MHz with BRGH = 1

;---- variables (bank 0) ------------------------------------------------------
        CBLOCK  0x20
          rxByte                        ; the byte received last
          index                         ; position in the greeting
        ENDC

        ORG     0x000
        goto    start

;---- set-up ------------------------------------------------------------------
start   movlw   0x07
        movwf   CMCON                   ; comparators off: RA0..RA3 are digital
        bsf     STATUS,RP0
        bsf     TRISB,1                 ; RB1/RX input
        bcf     TRISB,2                 ; RB2/TX output
        movlw   BAUD_9600
        movwf   SPBRG
        movlw   (1<<TXEN)|(1<<BRGH)     ; asynchronous, high speed
        movwf   TXSTA
        bcf     STATUS,RP0
        bsf     RCSTA,SPEN              ; serial port on

;---- greeting ----------------------------------------------------------------
        clrf    index
greet   movf    index,w
        call    hello
        iorlw   0
        btfsc   STATUS,Z                ; 0 ends the text
        goto    listen
        call    send
        incf    index,f
        goto    greet

;---- echo loop ---------------------------------------------------------------
listen  bsf     RCSTA,CREN              ; receive from now on, continuously
echo    btfsc   RCSTA,OERR              ; an overrun stops the receiver: restart it
        goto    overrun
        btfss   PIR1,RCIF
        goto    echo
got_byte
        movf    RCREG,w
        movwf   rxByte
        call    send
        movf    rxByte,w
        xorlw   0x0D                    ; carriage return: add a line feed
        btfss   STATUS,Z
        goto    echo
        movlw   0x0A
        call    send
        goto    echo

overrun bcf     RCSTA,CREN
        bsf     RCSTA,CREN
        goto    echo

;---- send W when the transmit register is free -------------------------------
send    btfss   PIR1,TXIF
        goto    send
        movwf   TXREG
        return

;---- the greeting, one character per call ------------------------------------
hello   addwf   PCL,f
        dt      "hello", 0x0D, 0x0A, 0

        END
