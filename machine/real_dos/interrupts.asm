; CallInterruptNN(Registers* in EAX, as -mregparm=3 passes it): loads the
; register image, issues INT NN and stores the registers and flags the handler
; left. DOS's EXEC may leave SS:SP and every general register changed, so the
; stack is put back from CS-relative copies. The caller's DS and ES (equal to
; SS in this program) are restored.
bits 16

REG_EAX equ 0
REG_EBX equ 4
REG_ECX equ 8
REG_EDX equ 12
REG_ESI equ 16
REG_EDI equ 20
REG_EBP equ 24
REG_DS  equ 28
REG_ES  equ 30
REG_FLAGS equ 32

section .data
SavedStackPointer: dd 0
SavedStackSegment: dw 0
InterruptStub: dw 0

; CallInterruptNN: the stub that issues INT NN, then the shared body.
%macro INTERRUPT_CALL 1
section .text.CallInterrupt%1
global CallInterrupt%1
CallInterrupt%1:
    mov word [cs:InterruptStub], .stub
    jmp CallInterrupt
.stub:
    int 0x%1
    ret
%endmacro

INTERRUPT_CALL 10
INTERRUPT_CALL 15
INTERRUPT_CALL 16
INTERRUPT_CALL 21

section .text.CallInterrupt
CallInterrupt:
    push ebp
    push ebx
    push esi
    push edi
    push ds
    push es
    mov ebx, eax                          ; the Registers pointer
    push bx                               ; kept for the way back
    mov [cs:SavedStackPointer], esp
    mov [cs:SavedStackSegment], ss
    mov eax, [bx + REG_EAX]
    mov ecx, [bx + REG_ECX]
    mov edx, [bx + REG_EDX]
    mov esi, [bx + REG_ESI]
    mov edi, [bx + REG_EDI]
    mov ebp, [bx + REG_EBP]
    mov es, [bx + REG_ES]
    push word [bx + REG_DS]
    mov ebx, [bx + REG_EBX]
    pop ds
    call word [cs:InterruptStub]
    mov ss, [cs:SavedStackSegment]        ; holds interrupts off until the next
    mov esp, [cs:SavedStackPointer]       ; instruction; no flag changes before PUSHF
    push ds
    push ebx
    pushf
    mov bx, ss
    mov ds, bx
    mov bx, [esp + 2 + 4 + 2]             ; the Registers pointer
    pop word [bx + REG_FLAGS]
    pop dword [bx + REG_EBX]
    pop word [bx + REG_DS]
    mov [bx + REG_EAX], eax
    mov [bx + REG_ECX], ecx
    mov [bx + REG_EDX], edx
    mov [bx + REG_ESI], esi
    mov [bx + REG_EDI], edi
    mov [bx + REG_EBP], ebp
    mov [bx + REG_ES], es
    add sp, 2
    pop es
    pop ds
    pop edi
    pop esi
    pop ebx
    pop ebp
    o32 ret
