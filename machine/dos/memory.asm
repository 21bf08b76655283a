; The C library's memory functions, which the compiler calls for copies and
; clears of its own. Written with REP so they cannot turn back into calls to
; themselves. cdecl with 32-bit arguments from [esp+4]; ES = DS throughout.
bits 16

; void* memset(void* destination, int value, size_t bytes)
section .text.memset
global memset
memset:
    push edi
    mov edi, [esp + 8]
    mov al, [esp + 12]
    mov ecx, [esp + 16]
    mov edx, edi
    cld
    rep stosb
    mov eax, edx
    pop edi
    o32 ret

; void* memcpy(void* destination, const void* source, size_t bytes)
section .text.memcpy
global memcpy
memcpy:
    push edi
    push esi
    mov edi, [esp + 12]
    mov esi, [esp + 16]
    mov ecx, [esp + 20]
    mov eax, edi
    cld
    rep movsb
    pop esi
    pop edi
    o32 ret

; void* memmove(void* destination, const void* source, size_t bytes):
; backwards when the destination lies above an overlapping source.
section .text.memmove
global memmove
memmove:
    push edi
    push esi
    mov edi, [esp + 12]
    mov esi, [esp + 16]
    mov ecx, [esp + 20]
    mov eax, edi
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

; int memcmp(const void* a, const void* b, size_t bytes)
section .text.memcmp
global memcmp
memcmp:
    push edi
    push esi
    mov esi, [esp + 12]
    mov edi, [esp + 16]
    mov ecx, [esp + 20]
    xor eax, eax
    cld
    repe cmpsb
    je .equal
    mov al, [si - 1]
    mov dl, [di - 1]
    movzx edx, dl
    sub eax, edx
.equal:
    pop esi
    pop edi
    o32 ret
