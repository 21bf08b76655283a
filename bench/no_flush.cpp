// For bnoxp_pack_bench alone: preloaded into a dynamically linked program,
// every flush to the disk returns at once having done nothing, so that a run
// beside one with its flushes shows what they cost. (Not <unistd.h>: it gives
// some of them exception specifications.)
extern "C" {

int fsync(int)
{
    return 0;
}

int fdatasync(int)
{
    return 0;
}

int syncfs(int)
{
    return 0;
}

void sync()
{
}
}
