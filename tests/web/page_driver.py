#!/usr/bin/env python3
"""Drives one page of the web build in headless Chromium over the DevTools
protocol, for the browser tests: serves SITE on 127.0.0.1, starts Chromium
with a fresh profile, then answers one line of commands at a time on
standard input, one line each on standard output:

  size W H [RATIO]     the page's viewport W x H CSS pixels, RATIO device
                       pixels to one (default 1; not 1: a phone's touch screen)
  open PATH            load the page at PATH (with its query)  -> ok
  wait SECONDS EXPR    until EXPR is true in the page          -> ok | timeout
  eval EXPR            EXPR's value as JSON                    -> JSON
  press KEY            a key pressed and released (a character, Space, Enter, Esc)
  click SELECTOR       a mouse click in the middle of the element -> ok
  tap SELECTOR         a finger's tap in the middle of the element -> ok
  picture FILE         the dots the page scales onto its canvas, as a PNG file -> ok
  screenshot FILE      what the page shows, in device pixels, as a PNG file -> ok
"""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

KEYS = {  # name: (key, code, virtual key code, text)
    "Space": (" ", "Space", 32, " "),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Esc": ("Escape", "Escape", 27, ""),
}


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(site):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--remote-debugging-port=0", "--window-size=1024,768"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    browser = subprocess.Popen([os.environ.get("CHROMIUM", "chromium")] + flags + ["about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in browser.stderr:
        if line.startswith("DevTools listening on "):
            threading.Thread(target=browser.stderr.read, daemon=True).start()  # keep its pipe drained
            return browser, line.split(" ", 3)[3].strip()
    raise RuntimeError("chromium gave no DevTools address")


class Session:
    def __init__(self, address):
        self.socket = websocket.create_connection(address, timeout=60)
        self.next_id = 0
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(reply["error"]["message"])
                return reply["result"]

    def page(self, method, **params):
        return self.call(method, self.session, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("text", "exception"))
        return result["result"].get("value")


def element_box(session, selector):
    """The element's rectangle in CSS pixels: x, y, width, height."""
    return session.evaluate("(r => [r.x, r.y, r.width, r.height])(document.querySelector(%s).getBoundingClientRect())"
                            % json.dumps(selector))


def png_of(session, expression):
    """A PNG of the RGBA dots {width, height, dots} that EXPRESSION gives in the page."""
    url = session.evaluate("""(p => { const c = document.createElement('canvas');
        c.width = p.width; c.height = p.height;
        c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(p.dots.buffer.slice(0)), p.width), 0, 0);
        return c.toDataURL('image/png'); })(%s)""" % expression)
    return base64.b64decode(url.split(",", 1)[1])


def run(session, origin, command, argument):
    if command == "size":
        width, height, *ratio = argument.split()
        ratio = float(ratio[0]) if ratio else 1
        session.page("Emulation.setDeviceMetricsOverride", width=int(width), height=int(height),
                     deviceScaleFactor=ratio, mobile=ratio != 1)
        session.page("Emulation.setTouchEmulationEnabled", enabled=ratio != 1)
        return "ok"
    if command == "open":
        session.page("Page.navigate", url=origin + argument)
        return "ok"
    if command == "wait":
        seconds, expression = argument.split(" ", 1)
        deadline = time.monotonic() + float(seconds)
        while time.monotonic() < deadline:
            if session.evaluate("(() => { try { return !!(%s); } catch (error) { return false; } })()" % expression):
                return "ok"
            time.sleep(0.05)
        return "timeout"
    if command == "eval":
        return json.dumps(session.evaluate(argument))
    if command == "press":
        if argument in KEYS:
            key, code, virtual, text = KEYS[argument]
        else:  # a letter
            key, code, virtual, text = argument, "Key" + argument.upper(), ord(argument.upper()), argument
        session.page("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=virtual,
                     text=text)
        session.page("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=virtual)
        return "ok"
    if command in ("click", "tap"):
        x, y, width, height = element_box(session, argument)
        middle = {"x": x + width / 2, "y": y + height / 2}
        if command == "click":
            for kind in ("mousePressed", "mouseReleased"):
                session.page("Input.dispatchMouseEvent", type=kind, button="left", clickCount=1, **middle)
        else:
            session.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[middle])
            session.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        return "ok"
    if command == "picture":
        with open(argument, "wb") as png:
            png.write(png_of(session, "pc.display.picture"))
        return "ok"
    if command == "screenshot":
        shot = session.page("Page.captureScreenshot", format="png")
        with open(argument, "wb") as png:
            png.write(base64.b64decode(shot["data"]))
        return "ok"
    return "unknown command"


def main():
    server = serve(sys.argv[1])
    profile = tempfile.mkdtemp(prefix="page-driver-")
    browser = None
    try:
        browser, address = start_chromium(profile)
        session = Session(address)
        origin = "http://127.0.0.1:%d/" % server.server_address[1]
        for line in sys.stdin:
            command, _, argument = line.rstrip("\n").partition(" ")
            try:
                answer = run(session, origin, command, argument)
            except Exception as error:  # one line back, so the test sees why
                answer = "error: %s" % str(error).replace("\n", " ")
            print(answer, flush=True)
    finally:
        if browser:
            browser.terminate()
            browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
