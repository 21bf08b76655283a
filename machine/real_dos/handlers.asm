; The program's own interrupt handlers. They run with the interrupted code's
; segments, so they reach the program's data through CS, which is the segment
; of the data in both the .COM and the .EXE layout.
bits 16

section .data
global CtrlBreakNoted
CtrlBreakNoted: db 0

section .text
extern DivideError
extern __stack_top

global CtrlBreakHandler
CtrlBreakHandler:
    mov byte [cs:CtrlBreakNoted], 1
    iret

global CtrlCHandler
CtrlCHandler:
    iret

; AL = 3: fail the call, so the program sees an error code instead of
; DOS's "Abort, Retry, Ignore" prompt.
global CriticalErrorHandler
CriticalErrorHandler:
    mov al, 3
    iret

global DivideErrorHandler
DivideErrorHandler:
    cld
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov ss, ax                    ; a fresh stack: this handler never returns
    mov esp, __stack_top
    call dword DivideError
