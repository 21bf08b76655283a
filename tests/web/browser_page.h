#pragma once
// A page of the web build in headless Chromium, through page_driver.py: one
// command line out, one answer line back (see the driver for the commands).
#include <sys/types.h>

#include <cstdio>
#include <string>

class BrowserPage {
public:
    // Serves `site` and starts Chromium with a fresh profile.
    explicit BrowserPage(const std::string& site);
    ~BrowserPage();
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // The driver's answer to one command; "error: ..." when it failed, empty
    // when the driver is gone.
    std::string Send(const std::string& command);

    bool Open(const std::string& path) { return Send("open " + path) == "ok"; }
    bool WaitFor(const std::string& expression, int seconds)
    {
        return Send("wait " + std::to_string(seconds) + " " + expression) == "ok";
    }
    std::string Eval(const std::string& expression) { return Send("eval " + expression); }

private:
    pid_t Driver = -1;
    FILE* ToDriver = nullptr;
    FILE* FromDriver = nullptr;
};
