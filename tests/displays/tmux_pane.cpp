#include "tests/displays/tmux_pane.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace test {
namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

TmuxPane::TmuxPane(int columns, int rows, const std::string& command)
    : Socket("display-test-" + std::to_string(getpid()))
{
    Run("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
        Quoted(command));
}

TmuxPane::~TmuxPane()
{
    Run("kill-server");
}

std::string TmuxPane::Run(const std::string& arguments) const
{
    const std::string line = "tmux -L " + Socket + " " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[4096];
        for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, count);
        }
        pclose(pipe);
    }
    return output;
}

namespace {

std::vector<std::string> TrimmedRows(const std::string& captured)
{
    std::vector<std::string> rows;
    std::istringstream text(captured);
    for (std::string row; std::getline(text, row);) {
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return rows;
}

}  // namespace

std::vector<std::string> TmuxPane::Rows() const
{
    return TrimmedRows(Run("capture-pane -p"));
}

std::vector<std::string> TmuxPane::History() const
{
    return TrimmedRows(Run("capture-pane -p -S -"));
}

bool TmuxPane::Shows(const std::string& text) const
{
    return Run("capture-pane -p").find(text) != std::string::npos;
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) const
{
    for (const std::string& key : keys) {
        Run("send-keys " + Quoted(key));
        usleep(30'000);
    }
}

void TmuxPane::Resize(int columns, int rows) const
{
    Run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::Reset() const
{
    Run("send-keys -R");
}

std::string TmuxPane::Format(const std::string& format) const
{
    std::string value = Run("display -p " + Quoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

int TmuxPane::ChildProcessId() const
{
    const std::string shell = Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int child = 0;
    children >> child;
    return child;
}

}  // namespace test
