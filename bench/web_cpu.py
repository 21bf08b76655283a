#!/usr/bin/env python3
"""CPU use of ADVERT's scroller in its web page against ADVERT in a window,
as alternating pairs in one run: each round runs the window, the page in
headless Chromium and the page in Chromium on Xvfb for SECONDS each, and
takes every process's user + system time over wall time (one core = 100%).

  window    build/release/bin/advert, an SDL window on Xvfb (bench/display_cpu.sh)
  headless  the page in headless Chromium, all of Chromium's processes
  xvfb      the page in Chromium with a window on Xvfb, all of its processes

Each scales the picture to its own size: the window opens as the largest
4:3 window in four fifths of the 1600x1200 screen (1280x960), the page
fills the largest 4:3 rectangle of its 1400x1100 window (1391x1043
headless). Prints each round's ratios to the window and their median and
range.

usage: bench/web_cpu.py [ROUNDS [SECONDS]]   (./run web and the release build first)
"""
import functools
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(TOP, "build", "web")
ADVERT = os.path.join(TOP, "build", "release", "bin", "advert")
WARM_UP = 3  # seconds for a page to load and start


def group_cpu_seconds(group):
    """User + system seconds of the live processes of a process group."""
    ticks = 0
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[2]) == group:  # pgrp
                ticks += int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def measure(command, seconds, env=None):
    """Share of a core that a process group started by `command` uses."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        time.sleep(WARM_UP)
        start_cpu, start = group_cpu_seconds(process.pid), time.monotonic()
        time.sleep(seconds)
        cpu, wall = group_cpu_seconds(process.pid) - start_cpu, time.monotonic() - start
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait()
    return 100 * cpu / wall


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium(profile, url, headless):
    flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--window-size=1400,1100"]
    if headless:
        flags.append("--headless")
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return ["chromium"] + flags + [url]


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    for needed in (ADVERT, os.path.join(SITE, "advert.html")):
        if not os.path.exists(needed):
            sys.exit("web_cpu: no %s; run ./run web and build the release preset first" % needed)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/advert.html" % server.server_address[1]
    # Xvfb picks a free display and writes its number: two benches at once never meet.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    if not display:
        sys.exit("web_cpu: Xvfb did not start")
    on_x = dict(os.environ, DISPLAY=":" + display)
    results = {"window": [], "headless": [], "xvfb": []}
    try:
        for round_ in range(rounds):
            results["window"].append(measure([ADVERT], seconds, dict(on_x, PC_DISPLAY="window")))
            for kind in ("headless", "xvfb"):
                profile = tempfile.mkdtemp(prefix="web-cpu-")
                results[kind].append(measure(chromium(profile, url, kind == "headless"), seconds, on_x))
                shutil.rmtree(profile, ignore_errors=True)
            print("round %d: window %.1f%%, page headless %.1f%%, page on Xvfb %.1f%%" %
                  (round_ + 1, results["window"][-1], results["headless"][-1], results["xvfb"][-1]), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        server.shutdown()
    for kind in ("headless", "xvfb"):
        ratios = [page / window for page, window in zip(results[kind], results["window"])]
        print("page %s / window: median %.2f, range %.2f-%.2f" %
              (kind, statistics.median(ratios), min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
