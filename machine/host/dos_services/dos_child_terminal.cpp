#include "machine/host/dos_services/dos_child_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "machine/vga.h"

namespace host {
namespace {

// Keys not yet read stay unseen, as type-ahead does on DOS: no echo.
termios FreshModes(int terminal)
{
    termios modes{};
    tcgetattr(terminal, &modes);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    return modes;
}

}  // namespace

ChildTerminal::~ChildTerminal()
{
    if (master_ >= 0) {
        close(master_);
    }
}

bool ChildTerminal::Open()
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0) {
            close(master);
        }
        return false;
    }
    master_ = master;
    slaveName_ = name;
    fresh_ = FreshModes(master);  // a master's modes are its slave's
    return true;
}

bool ChildTerminal::PrepareForChild()
{
    if (master_ < 0 && !Open()) {
        return false;
    }
    // Through a slave descriptor of our own: the modes and the input queue are the slave side's.
    int slave = open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        return false;
    }
    tcsetattr(slave, TCSANOW, &fresh_);
    winsize size{BiosScreenRows(), BiosScreenColumns(), 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    tcflush(slave, TCIFLUSH);
    close(slave);
    return true;
}

ChildTerminal& TheChildTerminal()
{
    static ChildTerminal terminal;
    return terminal;
}

}  // namespace host
