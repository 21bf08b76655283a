/*
 * Runs the page driver as a child process with its standard input and output on two pipes, and
 * trades one line for one line with it. If the pipes cannot be made, the streams stay null and
 * Send answers with an empty string.
 */
#include "tests/web/browser_page.h"

#include <sys/wait.h>
#include <unistd.h>

BrowserPage::BrowserPage(const std::string& site)
{
    int commands[2];
    int answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) {
        return;
    }
    Driver = fork();
    if (Driver == 0) {
        dup2(commands[0], STDIN_FILENO);
        dup2(answers[1], STDOUT_FILENO);
        // The child must drop its copy of the command pipe's write end, or it would never see end
        // of input.
        for (int end : {commands[0], commands[1], answers[0], answers[1]}) {
            close(end);
        }
        execl(PYTHON_WITH_WEBSOCKET, PYTHON_WITH_WEBSOCKET, PAGE_DRIVER, site.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(commands[0]);
    close(answers[1]);
    ToDriver = fdopen(commands[1], "w");
    FromDriver = fdopen(answers[0], "r");
}

BrowserPage::~BrowserPage()
{
    if (ToDriver != nullptr) {
        std::fclose(ToDriver);  // end of input: the driver closes Chromium and returns
    }
    if (FromDriver != nullptr) {
        std::fclose(FromDriver);
    }
    if (Driver > 0) {
        // Waiting comes after the close above, which is what lets the driver finish.
        waitpid(Driver, nullptr, 0);
    }
}

std::string BrowserPage::Send(const std::string& command)
{
    if (ToDriver == nullptr || FromDriver == nullptr) {
        return "";
    }
    std::fputs((command + "\n").c_str(), ToDriver);
    std::fflush(ToDriver);
    std::string answer;
    for (int c = std::fgetc(FromDriver); c != EOF && c != '\n'; c = std::fgetc(FromDriver)) {
        answer += static_cast<char>(c);
    }
    return answer;
}
