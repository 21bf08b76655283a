#include "dosenv/zip_streams.h"

#include <unistd.h>

#include <cstdio>

namespace dosenv {
namespace {

// minizip "opens" the stream it is handed: the FILE already made.
voidpf ZCALLBACK HandedStream(voidpf, const void* stream, int)
{
    return const_cast<void*>(stream);
}

zlib_filefunc64_def StreamFunctions()
{
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = HandedStream;
    return functions;
}

// Buffered through stdio: minizip writes headers a field at a time.
FILE* StreamOf(int descriptor, const char* mode)
{
    FILE* stream = fdopen(descriptor, mode);
    if (stream == nullptr) {
        close(descriptor);
    }
    return stream;
}

}  // namespace

unzFile OpenZipReader(int descriptor)
{
    FILE* stream = StreamOf(descriptor, "rb");
    if (stream == nullptr) {
        return nullptr;
    }
    zlib_filefunc64_def functions = StreamFunctions();
    return unzOpen2_64(stream, &functions);  // closes the stream when it fails
}

zipFile OpenZipWriter(int descriptor)
{
    FILE* stream = StreamOf(descriptor, "wb");
    if (stream == nullptr) {
        return nullptr;
    }
    zlib_filefunc64_def functions = StreamFunctions();
    return zipOpen2_64(stream, APPEND_STATUS_CREATE, nullptr, &functions);  // closes it when it fails
}

}  // namespace dosenv
