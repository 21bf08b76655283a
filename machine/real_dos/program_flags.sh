# The compiler flags of program code for real-mode DOS, sourced by link.sh
# and by the check that program sources build freestanding.
# -m16: 32-bit code with operand and address prefixes for a 386 in real mode.
# -mregparm=3: the first three arguments in EAX, EDX, ECX (memory.asm and
# interrupts.asm take theirs so); each push costs a prefix byte here.
program_cxxflags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -nostdinc++ -fno-exceptions -fno-rtti
                  -nostdlib -fno-pic -fno-pie -fno-stack-protector -fcf-protection=none
                  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -mpreferred-stack-boundary=2 -mregparm=3
                  -ffunction-sections -fdata-sections -Wall -Wextra -Werror)
