#!/usr/bin/env python3
"""CPU use of ADVERT's page from several builds of the site, in headless
Chromium, as alternating rounds in one run: each round runs the page of
every SITE (a folder holding advert.html, .js and .wasm) for SECONDS, in
turn forwards and backwards, and takes the share of a core that all of
Chromium's processes use (as bench/web_cpu.py does). A SITE written
FOLDER+gpu runs without --disable-gpu; FOLDER+FLAG adds --FLAG (e.g.
FOLDER+window-size=1280,800; the default window is 1400x1100). Prints
each round and every other site's ratio to the first: median and range.

usage: bench/web_cpu_sites.py ROUNDS SECONDS SITE [SITE...]
"""
import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_cpu  # noqa: E402


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(web_cpu.Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def command(url, flag, profile):
    flags = web_cpu.chromium(profile, url, headless=True)
    if flag == "gpu":
        flags.remove("--disable-gpu")
    elif flag:
        flags.insert(-1, "--" + flag)  # after the defaults, which it may override (--window-size=W,H)
    return flags


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    rounds, seconds, sites = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3:]
    servers = {}
    for folder in {site.partition("+")[0] for site in sites}:
        if not os.path.exists(os.path.join(folder, "advert.html")):
            sys.exit("web_cpu_sites: no %s" % os.path.join(folder, "advert.html"))
        servers[folder] = serve(folder)
    results = {site: [] for site in sites}
    try:
        for round_ in range(rounds):
            for site in sites if round_ % 2 == 0 else sites[::-1]:
                folder, _, flag = site.partition("+")
                url = "http://127.0.0.1:%d/advert.html" % servers[folder].server_address[1]
                profile = tempfile.mkdtemp(prefix="web-cpu-")
                results[site].append(web_cpu.measure(command(url, flag, profile), seconds))
                shutil.rmtree(profile, ignore_errors=True)
            print("round %d: %s" % (round_ + 1, ", ".join("%s %.1f%%" % (s, results[s][-1]) for s in sites)),
                  flush=True)
    finally:
        for server in servers.values():
            server.shutdown()
    first = sites[0]
    print("%s: median %.1f%%" % (first, statistics.median(results[first])))
    for site in sites[1:]:
        ratios = [a / b for a, b in zip(results[site], results[first])]
        print("%s: median %.1f%%, against %s median %.2f, range %.2f-%.2f" %
              (site, statistics.median(results[site]), first, statistics.median(ratios), min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
