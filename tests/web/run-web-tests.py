#!/usr/bin/env python3
"""The browser build's test: the game as a phone's browser would get it, from
runner-server --web-root, in headless Chromium (WebGL 2 on SwiftShader).

    run-web-tests.py SERVER SITE OUT

SERVER is runner-server, SITE the folder tools/build-web.sh made, OUT a folder
for the screenshots and the figures (figures.json). Each scenario of
scenarios/ is played by the page itself (?script=...); the page reports its
exit code in window.runnerResult and its standard output (the state lines) in
window.runnerOutput, which this script reads. In order:

  new_player        a fresh browser logs in (the agreement, an id from the server)
                    into the park; the time from opening the page to the login
                    frame is measured; screenshot of the login frame
  returning_player  the page reloaded in the same browser: the id and the accepted
                    agreement came back from IndexedDB, the same player logs in
  touch             a touch event of the browser (emulated as a phone's) presses
                    the agreement's button
  pinch             two touch points spread apart over the park frame: the park's
                    zoom (park.scale in the state) grows
  restart           the script's restart: the page stores its data folder, loads
                    again and plays the script on; the same player logs in
  server_away       the server is stopped once the page has loaded and started
                    again (same port) after the login failed: the retry logs in
  into_run_and_back the login, the main menu, ENDLESS, the prepare frame, a run the
                    autopilot plays, the pause menu's give-up, the result and back
                    to the main menu
  run               into a run (?start-run) with the autopilot: frame figures and
                    a screenshot of the running run

The screenshots (login.png, run.png, result.png, and 1.png from the P key in
the run) are the game's own: the scripts' `screenshot` step writes a PNG in the page, which hands it over as a
data URL (window.runnerScreenshots); each is checked to be a picture of the
canvas's size that is not one flat colour, and saved in OUT.

Exit 0 when every scenario passed; the figures are printed and written either way.
"""
import base64
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class Server:
    def __init__(self, executable, web_root, data_dir):
        self.executable, self.web_root, self.data_dir = executable, web_root, data_dir
        self.proc = None
        self.port = 0

    def start(self):
        args = [self.executable, "--listen", "127.0.0.1", "--port", str(self.port), "--data-dir", self.data_dir,
                "--web-root", self.web_root, "--log-level", "warn"]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        match = re.search(r"listening on (http://[^ ]+):(\d+)", line)
        if not match:
            raise RuntimeError("runner-server did not start: " + line + self.proc.stderr.read())
        self.port = int(match.group(2))
        self.url = f"http://127.0.0.1:{self.port}"

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


def states(page):
    """The state lines the game printed so far, as (page time in ms, object)."""
    out = page.evaluate("JSON.stringify(window.runnerOutput || [])") or "[]"
    found = []
    for entry in json.loads(out):
        line = entry["line"]
        if line.startswith("{") and '"scene"' in line:
            try:
                found.append((entry["t"], json.loads(line)))
            except ValueError:
                pass
    return found


def game_output(page):
    out = page.evaluate("JSON.stringify(window.runnerOutput || [])") or "[]"
    return "\n".join(e["line"] for e in json.loads(out))


def png_problem(data, width, height):
    """What is wrong with a PNG the game wrote, or None: its size must be the
    canvas's drawing buffer and its pixels must not all be one colour (a frame
    read back before anything was drawn is)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG"
    pos, idat, size, kind = 8, b"", None, None
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            size = struct.unpack(">II", body[:8])
            kind = (body[8], body[9])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    if size != (width, height):
        return f"{size} pixels, not the canvas's {(width, height)}"
    if kind != (8, 6):
        return f"bit depth and colour type {kind}, not 8-bit RGBA"
    raw = zlib.decompress(idat)
    stride = width * 4
    prev = bytearray(stride)
    colours = set()
    for y in range(height):
        base = y * (stride + 1)
        kind, row = raw[base], bytearray(raw[base + 1:base + 1 + stride])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                c = prev[i - 4] if i >= 4 else 0
                p, pa, pb, pc = a + b - c, 0, 0, 0
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if y % 16 == 0:
            colours.update(bytes(row[x:x + 4]) for x in range(0, stride, 64))
        prev = row
    if len(colours) <= 1:
        return "one flat colour"
    return None


def save_screenshots(page, out, failures, expected):
    """Saves the pictures the game handed to the page; every name in expected
    must be among them and sound."""
    shots = json.loads(page.evaluate("JSON.stringify(window.runnerScreenshots || [])") or "[]")
    size = json.loads(page.evaluate(
        "JSON.stringify([document.getElementById('canvas').width, document.getElementById('canvas').height])"))
    saved = set()
    for shot in shots:
        name = os.path.basename(shot["path"])
        data = base64.b64decode(shot["url"].split(",", 1)[1])
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        problem = png_problem(data, *size)
        if problem:
            failures.append(f"screenshot {name}: {problem}")
        print(f"screenshot {name}: {len(data)} bytes, {size[0]}x{size[1]}" + (f", {problem}" if problem else ""))
        saved.add(name)
    for name in expected:
        if name not in saved:
            failures.append(f"screenshot {name}: the game did not hand it to the page")


def play(page, url, timeout, on_state=None):
    """Opens url and waits for the game's result; on_state(index, time, state) is
    called once for each state line as it comes. Returns (exit code, states)."""
    page.navigate(url)
    seen = 0
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            result = page.evaluate("window.runnerResult ? JSON.stringify(window.runnerResult) : ''")
            got = states(page)
        except browser.BrowserError:
            result, got = "", []
        while seen < len(got):
            if on_state:
                on_state(seen, *got[seen])
            seen += 1
        if result:
            return json.loads(result).get("exitCode"), got
        time.sleep(0.2)
    return None, states(page)


def frame_figures(marks, figures, suffix):
    """The frame interval and the game's own work per frame between the first two
    state lines of a run (marks: index -> (page time, window.runnerFrames))."""
    if 0 not in marks or 1 not in marks:
        return
    (t0, f0), (t1, f1) = marks[0], marks[1]
    frames = f1["count"] - f0["count"]
    if frames > 0:
        figures[f"run_frame_interval{suffix}_ms"] = round((t1 - t0) / frames, 1)
        figures[f"run_frame_work{suffix}_ms"] = round((f1["workMs"] - f0["workMs"]) / frames, 1)
        figures[f"run_frames_measured{suffix}"] = frames


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    server_exe, site, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="runner-web-test-")
    failures = []
    figures = {}
    try:
        # The site as built, plus the scenario scripts the pages fetch.
        root = os.path.join(work, "site")
        shutil.copytree(site, root)
        shutil.copytree(os.path.join(HERE, "scenarios"), os.path.join(root, "scenarios"))
        figures["first_visit_bytes_brotli"] = sum(
            os.path.getsize(os.path.join(site, f + ".br")) if os.path.exists(os.path.join(site, f + ".br"))
            else os.path.getsize(os.path.join(site, f))
            for f in ("index.html", "index.js", "index.wasm", "index.data"))
        server = Server(server_exe, root, os.path.join(work, "server"))
        server.start()

        def check(name, code, got, expect_scene):
            last = got[-1][1] if got else {}
            if code != 0:
                failures.append(f"{name}: exit code {code}")
            elif last.get("scene") != expect_scene:
                failures.append(f"{name}: ended in {last.get('scene')}, not {expect_scene}")
            print(f"{name}: exit {code}, last state {json.dumps(last)[:200]}")

        with browser.Browser() as b:
            page = b.open("about:blank")

            # 1. A fresh browser logs in.
            def at_login(i, t, state):
                if i == 0:
                    figures["page_open_to_login_frame_ms"] = round(t)
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/new_player.txt", 180, at_login)
            check("new_player", code, got, "ScenePlayground")
            save_screenshots(page, out, failures, ["login.png"])
            player = got[-1][1].get("UserID") if got else None
            if code != 0:
                print(game_output(page)[-3000:])

            # 2. The reload keeps the player (IndexedDB).
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/returning_player.txt", 180)
            check("returning_player", code, got, "ScenePlayground")
            again = got[-1][1].get("UserID") if got else None
            if not player or again != player:
                failures.append(f"returning_player: player {again!r} after the reload, {player!r} before")
            if code != 0:
                print(game_output(page)[-3000:])

            # 3. A real touch of the page presses a button.
            def touch_agree(i, t, state):
                if i != 0:
                    return
                rect = json.loads(page.evaluate(
                    "JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"))
                # The agreement's button: the middle of the canvas, three quarters down.
                x = rect["left"] + rect["width"] * 0.5
                y = rect["top"] + rect["height"] * 0.753
                page.touch([("touchStart", [(x, y)]), ("touchEnd", [])])
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/touch.txt", 120, touch_agree)
            check("touch", code, got, "SceneLogin")
            if code != 0:
                print(game_output(page)[-3000:])

            # 4. Two fingers spread apart over the park zoom it in.
            def spread(i, t, state):
                if i != 0:
                    return
                rect = json.loads(page.evaluate(
                    "JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"))
                cx = rect["left"] + rect["width"] * 0.5
                cy = rect["top"] + rect["height"] * 0.45
                steps = [("touchStart", [(cx - 40, cy - 40), (cx + 40, cy + 40)])]
                for k in range(1, 13):
                    d = 40 + k * 12
                    steps.append(("touchMove", [(cx - d, cy - d), (cx + d, cy + d)]))
                steps.append(("touchEnd", []))
                page.touch(steps)
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/pinch.txt", 120, spread)
            check("pinch", code, got, "ScenePlayground")
            scales = [state.get("park", {}).get("scale") for _, state in got]
            print(f"pinch: park scale {scales}")
            if len(scales) < 2 or None in scales[:2] or not scales[1] > scales[0]:
                failures.append(f"pinch: the park's scale went {scales[:2]}, not up")
            if code != 0:
                print(game_output(page)[-3000:])

            # 5. A script's restart reloads the page, which plays the script on.
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/restart.txt", 240)
            check("restart", code, got, "ScenePlayground")
            where = page.evaluate("location.search") or ""
            again = got[-1][1].get("UserID") if got else None
            if "script-line=" not in where:
                failures.append(f"restart: the page did not load again ({where})")
            if not player or again != player:
                failures.append(f"restart: player {again!r} after the restart, {player!r} before")
            if code != 0:
                print(game_output(page)[-3000:])

        with browser.Browser() as b:  # a browser of its own: a fresh device
            page = b.open("about:blank")

            # 6. The server goes away and comes back.
            def away(i, t, state):
                if i == 0:
                    server.stop()
                elif i == 1:
                    server.start()
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/server_away.txt", 240, away)
            check("server_away", code, got, "ScenePlayground")
            if len(got) < 2 or got[1][1].get("frame") != "LoginFrameWrapper":
                failures.append("server_away: the login did not fail while the server was away")
            if server.proc is None:
                server.start()
            if code != 0:
                print(game_output(page)[-3000:])

            # 7. Into a run through the menus and back to the main menu.
            code, got = play(page, server.url + "/?lang=en&script=/scenarios/into_run_and_back.txt", 300)
            check("into_run_and_back", code, got, "ScenePlayground")
            if len(got) >= 2 and got[1][1].get("scene") != "SceneParkour":
                failures.append(f"into_run_and_back: the run was played in {got[1][1].get('scene')}")
            save_screenshots(page, out, failures, ["result.png"])
            if code != 0:
                print(game_output(page)[-3000:])

            # 8. A run, with its frame figures and a screenshot.
            marks = {}

            def in_run(i, t, state):
                frames = page.evaluate("JSON.stringify(window.runnerFrames)")
                marks[i] = (t, json.loads(frames))
                if i == 1:
                    page.key("p", "KeyP", 80)  # the debugging screenshot into the data folder
            code, got = play(page, server.url + "/?lang=en&start-run&seed=1&script=/scenarios/run.txt", 240, in_run)
            check("run", code, got, "SceneParkour")
            save_screenshots(page, out, failures, ["run.png", "1.png"])
            frame_figures(marks, figures, "")
            if code != 0:
                print(game_output(page)[-3000:])

            # 9. The same run unpaced: a game frame on every animation frame the
            # browser gives (60 a second when it keeps up), so the interval shows
            # what a frame costs below the paced 33 ms.
            marks = {}

            def in_fast_run(i, t, state):
                marks[i] = (t, json.loads(page.evaluate("JSON.stringify(window.runnerFrames)")))
            code, got = play(page, server.url + "/?lang=en&start-run&unpaced&seed=1&script=/scenarios/run.txt", 240,
                             in_fast_run)
            check("run_unpaced", code, got, "SceneParkour")
            frame_figures(marks, figures, "_unpaced")
            if code != 0:
                print(game_output(page)[-3000:])
        server.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(os.path.join(out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    print("figures: " + json.dumps(figures))
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
