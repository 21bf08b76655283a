; Entry code of a DOS program: the segments and the stack, a zeroed .bss,
; the static constructors, the memory block cut to what the program needs
; (so that EXEC and AH=48h find room), then the C++ runtime.
; In a .COM, CS is the program segment prefix; in the .EXE, CS = SS is the
; program's segment and DS the prefix. Either way DS at entry is the prefix.
; The far data segment (machine/far_data.h) follows the stack; the program
; says in FarDataBytes how much of it it needs.
bits 16

extern DosRuntimeMain
extern __bss_start, __bss_end, __stack_top, __stack_paragraphs
extern __init_array_start, __init_array_end
extern FarDataBytes

section .data
global ProgramSegmentPrefix
ProgramSegmentPrefix: dw 0
global ProgramFarDataSegment
ProgramFarDataSegment: dw 0
NoMemory: db "Not enough memory", 13, 10, "$"

section .text.entry
global _start
_start:
    mov bx, ds
    mov ax, cs
    mov ss, ax                  ; holds interrupts off for the next instruction
    mov sp, __stack_top
    movzx esp, sp               ; compiled code addresses the stack through ESP
    mov ds, ax
    mov es, ax
    cld
    mov [ProgramSegmentPrefix], bx

    ; Paragraphs from the prefix to the end of the far data. A .COM gets the
    ; largest free block, which may be smaller: then nothing may be written
    ; beyond it, not even by the clearing below.
    mov ax, [FarDataBytes]
    add ax, 15
    rcr ax, 1                   ; the carry of the addition becomes bit 15
    shr ax, 3
    mov dx, ss
    sub dx, bx
    add ax, dx
    add ax, __stack_paragraphs
    mov es, bx
    mov cx, [es:2]              ; the segment after the block DOS gave
    sub cx, bx
    cmp cx, ax
    jb .no_memory
    mov bx, ax                  ; AH=4Ah: ES = prefix, BX = paragraphs
    mov ah, 0x4A
    int 0x21
    mov ax, ds
    mov es, ax

    mov di, __bss_start
    mov cx, __bss_end
    sub cx, di
    xor al, al
    rep stosb
    mov ax, ss
    add ax, __stack_paragraphs
    mov [ProgramFarDataSegment], ax
    mov es, ax
    xor di, di
    mov cx, [FarDataBytes]
    xor al, al
    rep stosb
    mov ax, ds
    mov es, ax

    mov si, __init_array_start
.constructor:
    cmp si, __init_array_end
    jae .main
    mov eax, [si]
    call eax                    ; a near call with a 32-bit return address
    add si, 4
    jmp .constructor
.main:
    call dword DosRuntimeMain   ; "o32 call" would emit a 16-bit offset

.no_memory:
    mov dx, NoMemory
    mov ah, 0x09
    int 0x21
    mov ax, 0x4C08              ; DOS error 8: insufficient memory
    int 0x21
