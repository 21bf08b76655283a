// Host error numbers as the DOS error codes that the services return.
#include <cerrno>

#include "machine/dos.h"
#include "machine/host/dos_services/dos_services.h"

namespace host {

uint8_t DosErrorOfErrno(int error)
{
    switch (error) {
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosError::PathNotFound;
    case ENOMEM:
        return DosError::InsufficientMemory;
    default:
        return DosError::AccessDenied;
    }
}

}  // namespace host
