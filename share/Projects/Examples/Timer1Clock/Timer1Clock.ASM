;******************************************************************************
;  Timer1Clock.ASM - ZEPA example project for the PIC16F628
;
;  A clock kept by Timer1 on its 32.768 kHz watch crystal (T1OSO/T1OSI, RB6 and
;  RB7). Timer1 counts the crystal without synchronisation, so it goes on while
;  the processor sleeps; 0x8000 counts are one second. Each overflow interrupt
;  starts the next second, counts seconds, minutes and hours, and shows the
;  seconds on RB0..RB5. Between the ticks the processor sleeps.
;
;  On the simulated equipment (4 MHz, 1,000,000 instruction cycles a second):
;    zepa-run Timer1Clock.COD --cycles 3500000 --dump
;  shows seconds = 3 at 0x20 and PORTB = 0x03. In ZEPA, set a code break at
;  tick and run: it stops once a second.
;******************************************************************************

        LIST    P=16F628, R=DEC
        #include <p16f628.inc>
        ERRORLEVEL -302                 ; bank 1 registers are selected with RP0 by hand

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC & _LVP_OFF & _BODEN_OFF & _MCLRE_ON

;---- variables: bank 0 and the shared top of every bank ----------------------
        CBLOCK  0x20
          seconds
          minutes
          hours
        ENDC
        CBLOCK  0x70
          wSave                         ; W and STATUS while the interrupt runs
          statusSave
        ENDC

        ORG     0x000
        goto    start

;---- interrupt: one Timer1 overflow a second ---------------------------------
        ORG     0x004
        movwf   wSave
        swapf   STATUS,w
        clrf    STATUS                  ; bank 0
        movwf   statusSave
        btfss   PIR1,TMR1IF
        goto    isr_end
tick    bsf     TMR1H,7                 ; the next 0x8000 counts: one second
        bcf     PIR1,TMR1IF
        incf    seconds,f
        movlw   60
        xorwf   seconds,w
        btfss   STATUS,Z
        goto    show
        clrf    seconds
        incf    minutes,f
        movlw   60
        xorwf   minutes,w
        btfss   STATUS,Z
        goto    show
        clrf    minutes
        incf    hours,f
        movlw   24
        xorwf   hours,w
        btfsc   STATUS,Z
        clrf    hours
show    movf    seconds,w
        movwf   PORTB
isr_end swapf   statusSave,w
        movwf   STATUS
        swapf   wSave,f
        swapf   wSave,w
        retfie

;---- set-up ------------------------------------------------------------------
start   movlw   0x07
        movwf   CMCON                   ; comparators off
        clrf    PORTB
        clrf    seconds
        clrf    minutes
        clrf    hours
        bsf     STATUS,RP0
        movlw   0xC0                    ; RB7, RB6: the crystal; RB5..RB0: LEDs
        movwf   TRISB
        bsf     PIE1,TMR1IE
        bcf     STATUS,RP0
        clrf    TMR1L
        movlw   0x80
        movwf   TMR1H
        movlw   (1<<T1OSCEN)|(1<<NOT_T1SYNC)|(1<<TMR1CS)|(1<<TMR1ON)
        movwf   T1CON
        bsf     INTCON,PEIE
        bsf     INTCON,GIE

;---- sleep between the ticks -------------------------------------------------
idle    sleep
        nop                             ; runs after the wake-up, before the interrupt
        goto    idle

        END
