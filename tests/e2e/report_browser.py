#!/usr/bin/env python3
"""Opens a day report in headless Chromium, offline, and tells what it found.

Usage: report_browser.py PAGE [--expect FILE.json] [--screenshot FILE.png]

Chromium is driven over the DevTools protocol on a pipe (fds 3 and 4), so no
port is opened. Every request the page makes is recorded; everything but the
page's own file and inline data fails the check, as does any console error or
uncaught exception. The page is then read from its DOM, the pointer is moved
over the plot and over the route, and a video span is clicked. Without
--expect the findings and the timings are printed as JSON (a benchmark run);
with it, each expected value is compared and a failure exits with status 1.
"""

import base64
import json
import os
import pathlib
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

TIMEOUT_S = 60.0
LOCAL_SCHEMES = ("file:", "data:", "blob:", "about:")


class Browser:
    def __init__(self, profile, extra_args=()):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("missing chromium: run scripts/setup.sh")
        args = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe",
                # Nothing can leave the machine: no name resolves, no proxy answers.
                "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9",
                "--window-size=1100,900", "--mute-audio", "about:blank"]
        # A later switch of the same name replaces an earlier one.
        args[-1:-1] = list(extra_args)
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def pipes():
            # The pipe's own ends may be fds 3 and 4 already: move them away first.
            read_end, write_end = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self._proc = subprocess.Popen(args, preexec_fn=pipes, close_fds=False,
                                      stdout=subprocess.DEVNULL, stderr=open(os.environ.get("REPORT_BROWSER_LOG", os.devnull), "w"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._replies = {}
        self._events = queue.Queue()
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._from_browser, 65536)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._lock:
                        self._replies[msg["id"]] = msg
                        self._lock.notify_all()
                else:
                    self._events.put(msg)

    def call(self, method, session=None, **params):
        self._next_id += 1
        msg = {"id": self._next_id, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        os.write(self._to_browser, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT_S
        with self._lock:
            while self._next_id not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(method)
                self._lock.wait(left)
            reply = self._replies.pop(self._next_id)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def events(self):
        out = []
        while True:
            try:
                out.append(self._events.get_nowait())
            except queue.Empty:
                return out

    def wait_event(self, method, seen, timeout=TIMEOUT_S):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                msg = self._events.get(timeout=0.1)
            except queue.Empty:
                continue
            seen.append(msg)
            if msg.get("method") == method:
                return msg
        raise TimeoutError(method)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self._proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()


# What the page shows, read from its DOM.
READ_PAGE = r"""(() => {
  const q = s => Array.from(document.querySelectorAll(s));
  const text = id => { const e = document.getElementById(id); return e ? e.textContent : null; };
  const runs = new Set(q('#route path.seg').map(p => p.getAttribute('data-run')));
  return {
    title: document.title,
    route_runs: runs.size,
    route_paths: q('#route path.seg').length,
    start_marked: !!document.getElementById('start'),
    end_marked: !!document.getElementById('end'),
    scale: text('scale'),
    legend: text('legend'),
    plot_points: q('#plot polyline.speed').map(
        p => p.getAttribute('points').trim().split(/\s+/).length),
    nofix: q('#plot rect.nofix').length,
    videos: q('#plot .video').map(g => ({
      camera: Number(g.getAttribute('data-camera')),
      length: Number(g.getAttribute('data-length')),
      href: g.getAttribute('data-href'),
      track: g.hasAttribute('data-track'),
      width: g.querySelector('rect').getBBox().width})),
    speed_labels: q('#plot .speed-label').map(t => t.textContent),
    unit: document.querySelector('#plot .unit') ? document.querySelector('#plot .unit').textContent : null,
    no_positions: text('no-positions'),
    summary: Object.fromEntries(q('#summary dd').map(d => [d.id, d.textContent])),
    links: q('a').map(a => a.getAttribute('href')),
    height: document.documentElement.scrollHeight
  };
})()"""

# The screen position of a point of an element's own coordinates.
def screen_of(browser, session, svg_id, x_expr, y_expr):
    res = browser.call("Runtime.evaluate", session, returnByValue=True, expression=f"""(() => {{
      const svg = document.getElementById('{svg_id}');
      svg.scrollIntoView({{block: 'center'}});
      const p = svg.createSVGPoint(); p.x = {x_expr}; p.y = {y_expr};
      const s = p.matrixTransform(svg.getScreenCTM());
      return [s.x, s.y];
    }})()""")
    return res["result"]["value"]


def evaluate(browser, session, expression, await_promise=False):
    res = browser.call("Runtime.evaluate", session, expression=expression, returnByValue=True,
                       awaitPromise=await_promise)
    if "exceptionDetails" in res:
        raise RuntimeError(f"evaluation failed: {res['exceptionDetails']}")
    return res["result"].get("value")


def move_to(browser, session, xy):
    browser.call("Input.dispatchMouseEvent", session, type="mouseMoved", x=xy[0], y=xy[1])


def interact(browser, session, found):
    out = {}
    if found["plot_points"]:
        # The middle point of the first speed line.
        xy = screen_of(browser, session, "plot",
                       "(pts => Number(pts[Math.floor(pts.length / 2)].split(',')[0]))("
                       "document.querySelector('#plot polyline.speed').getAttribute('points')"
                       ".trim().split(/\\s+/))", "100")
        move_to(browser, session, xy)
        out["plot_hover"] = evaluate(browser, session, """({
          readout: document.getElementById('readout').textContent,
          plot_mark: document.getElementById('plot-mark').getAttribute('visibility'),
          route_mark: document.getElementById('route-mark') ?
              document.getElementById('route-mark').getAttribute('visibility') : null})""")
    if found["route_paths"]:
        xy = screen_of(browser, session, "route",
                       "document.querySelector('#route path.seg').getPointAtLength(0).x",
                       "document.querySelector('#route path.seg').getPointAtLength(0).y")
        move_to(browser, session, xy)
        out["route_hover"] = evaluate(browser, session, """({
          readout: document.getElementById('readout').textContent,
          plot_mark: document.getElementById('plot-mark').getAttribute('visibility'),
          route_mark: document.getElementById('route-mark').getAttribute('visibility')})""")
    spans = [i for i, v in enumerate(found["videos"]) if v["track"]] or \
        list(range(len(found["videos"])))
    if spans:
        i = spans[0]
        rect = f"document.querySelectorAll('#plot .video rect')[{i}]"
        xy = screen_of(browser, session, "plot",
                       f"Number({rect}.getAttribute('x')) + Number({rect}.getAttribute('width')) / 2",
                       f"Number({rect}.getAttribute('y')) + 5")
        for kind in ("mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", session, type=kind, x=xy[0], y=xy[1],
                         button="left", clickCount=1)
        out["click"] = evaluate(browser, session, """new Promise(resolve => {
          const v = document.getElementById('player-video');
          const done = () => resolve({
            shown: !document.getElementById('player').hidden,
            title: document.getElementById('player-title').textContent,
            src: v.getAttribute('src'), offset: Number(document.getElementById('player').getAttribute('data-offset')),
            ready: v.readyState, duration: v.duration, current: v.currentTime,
            error: v.error ? v.error.code : null,
            tracks: v.querySelectorAll('track').length,
            track_state: v.querySelector('track') ? v.querySelector('track').readyState : null,
            cues: v.textTracks.length && v.textTracks[0].cues ? v.textTracks[0].cues.length : 0});
          const t0 = performance.now();
          (function poll() {
            const tr = v.querySelector('track');
            const trackDone = !tr || tr.readyState >= 2;
            if ((v.readyState >= 1 && trackDone) || v.error || performance.now() - t0 > 8000) done();
            else setTimeout(poll, 50);
          })();
        })""", await_promise=True)
    return out


def run(page, screenshot):
    profile = tempfile.mkdtemp(prefix="report-chromium-")
    browser = Browser(profile)
    seen = []
    try:
        target = next(t for t in browser.call("Target.getTargets")["targetInfos"]
                      if t["type"] == "page")
        session = browser.call("Target.attachToTarget", targetId=target["targetId"],
                               flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Network", "Page"):
            browser.call(domain + ".enable", session)
        browser.call("Network.emulateNetworkConditions", session, offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        started = time.monotonic()
        browser.call("Page.navigate", session, url=pathlib.Path(page).resolve().as_uri())
        browser.wait_event("Page.loadEventFired", seen)
        loaded_s = time.monotonic() - started
        # The first frame after the load, from the navigation's start.
        rendered_ms = evaluate(browser, session, """new Promise(r => requestAnimationFrame(
            () => requestAnimationFrame(() => r(performance.now()))))""", await_promise=True)
        timings = evaluate(browser, session, """(() => {
          const n = performance.getEntriesByType('navigation')[0];
          const p = Object.fromEntries(performance.getEntriesByType('paint').map(
              e => [e.name, e.startTime]));
          return {dom_content_loaded_ms: n.domContentLoadedEventEnd, load_ms: n.loadEventEnd,
                  first_contentful_paint_ms: p['first-contentful-paint'] || null};
        })()""")
        timings["first_frame_after_load_ms"] = rendered_ms
        timings["wall_load_s"] = round(loaded_s, 3)
        found = evaluate(browser, session, READ_PAGE)
        found.update(interact(browser, session, found))
        if screenshot:
            browser.call("Emulation.setDeviceMetricsOverride", session, width=1100,
                         height=min(int(found["height"]) + 400, 4000), deviceScaleFactor=1,
                         mobile=False)
            evaluate(browser, session, "window.scrollTo(0, 0)")
            shot = browser.call("Page.captureScreenshot", session, format="png",
                                captureBeyondViewport=True)
            pathlib.Path(screenshot).write_bytes(base64.b64decode(shot["data"]))
        time.sleep(0.2)
        seen.extend(browser.events())
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)

    requests, errors = [], []
    for msg in seen:
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Network.requestWillBeSent":
            requests.append(params["request"]["url"])
        elif method == "Runtime.exceptionThrown":
            errors.append(params["exceptionDetails"].get("text", "exception") + " " +
                          str(params["exceptionDetails"].get("exception", {}).get("description")))
        elif method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append("console: " + " ".join(str(a.get("value")) for a in params["args"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            errors.append("log: " + params["entry"]["text"])
    found["outside_requests"] = [u for u in requests if not u.startswith(LOCAL_SCHEMES)]
    found["requests"] = len(requests)
    found["errors"] = errors
    found["timings"] = timings
    return found


def check(found, expected):
    problems = []

    def want(what, ok):
        if not ok:
            problems.append(what)

    want(f"console errors: {found['errors']}", not found["errors"])
    want(f"requests outside the file: {found['outside_requests']}", not found["outside_requests"])
    got = {
        "route_runs": found["route_runs"],
        "nofix": found["nofix"],
        "plot_points": found["plot_points"],
        "no_positions_shown": found["no_positions"] is not None,
        "cameras": [v["camera"] for v in found["videos"]],
        "tracks": sum(v["track"] for v in found["videos"]),
        "start_marked": found["start_marked"],
        "end_marked": found["end_marked"],
        "unit": found["unit"],
    }
    for key, value in expected.items():
        if key == "summary":
            for k, v in value.items():
                want(f"summary {k}: {found['summary'].get(k)!r}, expected {v!r}",
                     found["summary"].get(k) == v)
        elif key in got:
            want(f"{key}: {got[key]!r}, expected {value!r}", got[key] == value)
        else:
            problems.append(f"unknown expectation {key}")
    for v in found["videos"]:
        want(f"video span of camera {v['camera']} not drawn", v["width"] >= 2)
    if "plot_hover" in found:
        h = found["plot_hover"]
        want(f"plot hover: {h}", "km/h" in h["readout"] and h["plot_mark"] == "visible")
        if found["route_runs"]:
            want(f"plot hover marks no route point: {h}", h["route_mark"] == "visible")
    if "route_hover" in found:
        h = found["route_hover"]
        want(f"route hover: {h}", "km/h" in h["readout"] and h["plot_mark"] == "visible" and
             h["route_mark"] == "visible")
    if found["videos"]:
        c = found.get("click", {})
        want(f"a click on a video span opens no playable video: {c}",
             c.get("shown") and c.get("ready", 0) >= 1 and c.get("error") is None)
        if expected.get("tracks"):
            want(f"the video's WebVTT track did not load: {c}",
                 c.get("tracks") == 1 and c.get("track_state") == 2 and c.get("cues", 0) >= 1)
    return problems


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    page, expected, screenshot = args[0], None, None
    rest = args[1:]
    while rest:
        flag, value, rest = rest[0], rest[1], rest[2:]
        if flag == "--expect":
            expected = json.loads(pathlib.Path(value).read_text())
        elif flag == "--screenshot":
            screenshot = value
        else:
            sys.exit(f"unknown option {flag}")
    found = run(page, screenshot)
    if expected is None:
        print(json.dumps(found, indent=1))
        return 0
    problems = check(found, expected)
    for p in problems:
        print("report page: " + p)
    if problems:
        print(json.dumps(found, indent=1)[:4000])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
