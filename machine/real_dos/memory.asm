; The C library's memory functions, which the compiler calls for copies and
; clears of its own. Written with REP so they cannot turn back into calls to
; themselves. The build passes the first three arguments in EAX, EDX and ECX
; (-mregparm=3); ES = DS throughout.
bits 16

; void* memset(void* destination = EAX, int value = EDX, size_t bytes = ECX)
section .text.memset
global memset
memset:
    push edi
    push eax
    mov edi, eax
    mov al, dl
    cld
    rep stosb
    pop eax
    pop edi
    o32 ret

; void* memcpy(void* destination = EAX, const void* source = EDX, size_t bytes = ECX)
section .text.memcpy
global memcpy
memcpy:
    push edi
    push esi
    mov edi, eax
    mov esi, edx
    cld
    rep movsb
    pop esi
    pop edi
    o32 ret

; void* memmove(void* destination = EAX, const void* source = EDX, size_t bytes = ECX):
; backwards when the destination lies above an overlapping source.
section .text.memmove
global memmove
memmove:
    push edi
    push esi
    mov edi, eax
    mov esi, edx
    cmp di, si
    jbe .forwards
    add di, cx
    add si, cx
    dec di
    dec si
    std
    rep movsb
    cld
    jmp .done
.forwards:
    cld
    rep movsb
.done:
    pop esi
    pop edi
    o32 ret

; int memcmp(const void* a = EAX, const void* b = EDX, size_t bytes = ECX)
section .text.memcmp
global memcmp
memcmp:
    push edi
    push esi
    mov esi, eax
    mov edi, edx
    xor eax, eax                ; ZF = 1: equal when there is nothing to compare
    cld
    repe cmpsb
    je .equal
    movzx eax, byte [si - 1]
    movzx edx, byte [di - 1]
    sub eax, edx
.equal:
    pop esi
    pop edi
    o32 ret
