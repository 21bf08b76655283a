// What compiled C++ asks of its runtime. Programs never end through a return
// from main, so destructors of statics are never run and need no list.
#include <cstdint>

extern "C" {
void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*)
{
    return 0;
}

void __cxa_pure_virtual()
{
    __builtin_trap();
}
}

void operator delete(void*, unsigned int) noexcept
{
}
void operator delete(void*) noexcept
{
}
