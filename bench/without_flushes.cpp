// For bnoxp_pack_bench alone: runs a program, and every program it starts,
// with every flush to the disk answered at once having done nothing (a
// seccomp filter, so static programs such as pkzip are held to it too), so
// that a run beside one with its flushes shows what they cost.
//   without_flushes PROGRAM [ARGUMENT...]
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace {

// The flushes: the system call number, and success (0) without the call.
// clang-format off
sock_filter Filter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync,           5, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync,       4, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_syncfs,          3, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync,            2, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_sync_file_range, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),
};
// clang-format on

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: without_flushes PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    sock_fprog program{static_cast<unsigned short>(sizeof Filter / sizeof Filter[0]), Filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("without_flushes: seccomp");
        return 2;
    }
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
