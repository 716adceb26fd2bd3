#!/usr/bin/env python3
"""The HTML report of a recorded run as a user sees it, rendered in headless Chromium.

Usage: check-html-report.py <detect> <recorded-module> <output-folder>

Runs detect in a copy of its staged tree where the recorded machine's test module stands in for
system.tst, once per language, and loads each page in Chromium, driven over its DevTools protocol
through a pipe (no port is opened). Checks the verdict in words and colour, one row per
requirement with its verdict, the gauges, what is missing, the information groups, the raw
results folded away at the end, the adapter name with markup in it shown as text, no console
message, no request for anything but the page, and the layout on a narrow screen and in print.
Then the page of detect --compare of three reports (two of that machine, one of another whose
name is markup and which lacks a requirement): a column per report, a row per requirement with
its verdicts, the empty cell, the overall verdicts last, the markup shown as text.
A control page with a script error and a request first proves that the browser reports both.
The pages, their screenshots and a PDF of the English page go to the output folder.

The browser is DETECT_CHROMIUM when set, else chromium (or chromium-browser) on PATH. Exits 77
(skipped), with the reason, when there is none or it cannot start here; with
DETECT_BROWSER_REQUIRED=1 (continuous integration, which installs it) that is a failure instead.
"""

import base64
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
LOAD_SECONDS = 30

# What the recorded laptop gets against the game profile, in both languages.
EXPECTED = {
    "en": {
        "verdict": "Overall verdict: failed",
        "words": {"passed": "passed", "failed": "failed", "below recommended": "below recommended",
                  "not evaluated": "not evaluated"},
        "missing": "needs 4096 MiB, has 1024 MiB; 3072 MiB short",
        "groups": ["System", "Processor", "Memory", "Storage", "Graphics", "Platform security"],
    },
    "de": {
        "verdict": "Gesamturteil: nicht bestanden",
        "words": {"passed": "bestanden", "failed": "nicht bestanden", "below recommended": "unter Empfehlung",
                  "not evaluated": "nicht bewertet"},
        "missing": "braucht 4096 MiB, hat 1024 MiB; 3072 MiB zu wenig",
        "groups": ["System", "Prozessor", "Speicher", "Datenträger", "Grafik", "Plattformsicherheit"],
    },
}
FAILED_RED = "rgb(207, 34, 46)"
HOSTILE = "<script>alert(1)</script>"
# The requirements judged by amounts, which get a gauge.
AMOUNTS = {"CoreRequirement", "PhysicalCoreRequirement", "MemoryRequirement", "DiskSpaceRequirement", "DisplayAdapterRequirement",
           "VideoMemoryRequirement"}

# Run in the page: what a reader sees, as one JSON value.
INSPECT = r"""(() => {
  const text = (e) => e ? e.innerText.trim() : null;
  const header = document.querySelector('header#overall');
  const rows = [...document.querySelectorAll('table.requirements tbody tr')].map((row) => {
    const gauge = row.querySelector('svg.gauge');
    const box = gauge ? gauge.getBoundingClientRect() : null;
    const bar = gauge ? gauge.querySelector('rect.value') : null;
    return {tag: row.dataset.tag, verdict: text(row.querySelector('.badge')),
            missing: text(row.querySelector('.missing')),
            gauge: box ? {width: box.width, height: box.height, bar: bar ? bar.getBBox().width : -1} : null};
  });
  const adapter = document.querySelector('tr[data-tag="DisplayAdapter0"] td');
  const details = document.querySelector('details#results');
  return {
    lang: document.documentElement.lang,
    verdict: text(document.querySelector('#verdict')),
    colour: header ? getComputedStyle(header).backgroundColor : null,
    rows: rows,
    groups: [...document.querySelectorAll('section#information h3')].map(text),
    adapter: text(adapter),
    scripts: document.scripts.length,
    resultsRows: details ? details.querySelectorAll('tbody tr').length : -1,
    resultsOpen: details ? details.open : null,
    resultsLast: details ? details === document.body.lastElementChild : false,
    scrollWidth: document.documentElement.scrollWidth,
    headVisible: getComputedStyle(document.querySelector('table.requirements thead')).display !== 'none',
  };
})()"""


# Run in the compare page: its table as a reader sees it.
INSPECT_COMPARE = r"""(() => {
  const text = (e) => e ? e.innerText.trim() : null;
  const table = document.querySelector('table.compare');
  return {
    title: text(document.querySelector('h1#compare')),
    machines: [...table.querySelectorAll('thead th.machine')].map((th) => th.firstChild.textContent),
    rows: [...table.querySelectorAll('tbody tr')].map((row) => [...row.querySelectorAll('td')].map(
      (td) => ({text: text(td), badge: text(td.querySelector('.badge')),
                colour: td.querySelector('.badge') ? getComputedStyle(td.querySelector('.badge')).backgroundColor : null}))),
    scripts: document.scripts.length,
    scrollWidth: document.documentElement.scrollWidth,
  };
})()"""


def skip(message):
    if os.environ.get("DETECT_BROWSER_REQUIRED") == "1":
        print("FAILED (DETECT_BROWSER_REQUIRED=1, so no skipping): " + message, file=sys.stderr)
        sys.exit(1)
    print("skipped: " + message)
    sys.exit(SKIPPED)


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition


def find_chromium():
    named = os.environ.get("DETECT_CHROMIUM")
    if named:
        program = shutil.which(named)
        if program is None:
            # Named on purpose: a wrong name is a mistake to show, not a reason to skip.
            print("DETECT_CHROMIUM=%s is not a program" % named, file=sys.stderr)
            sys.exit(1)
        return program
    for name in ("chromium", "chromium-browser"):
        program = shutil.which(name)
        if program:
            return program
    skip("no Chromium on PATH (Debian package chromium: scripts/install-deps.sh chromium) and DETECT_CHROMIUM not set")


class Browser:
    """Chromium with its DevTools protocol on file descriptors 3 (commands) and 4 (replies)."""

    def __init__(self, program, profile, log):
        commands_read, self.commands = os.pipe()
        self.replies, replies_write = os.pipe()

        def on_3_and_4():
            # Out of the way first, so that neither end overwrites the other.
            high = [os.dup(commands_read), os.dup(replies_write)]
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        arguments = [program, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile, "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
        self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                        preexec_fn=on_3_and_4, pass_fds=(3, 4))
        os.close(commands_read)
        os.close(replies_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.replies], [], [], left)[0]:
                raise TimeoutError("no answer from Chromium")
            chunk = os.read(self.replies, 1 << 20)
            if not chunk:
                raise EOFError("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, seconds=LOAD_SECONDS):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + seconds
        while True:
            reply = self._receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method, seconds=LOAD_SECONDS):
        deadline = time.monotonic() + seconds
        while not any(event.get("method") == method for event in self.events):
            self.events.append(self._receive(deadline))

    def close(self):
        if self.process.returncode is not None:
            return
        try:
            self.call("Browser.close", seconds=5)
        except (TimeoutError, EOFError, RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        os.close(self.replies)


class Page:
    """One tab, with what it reports about itself."""

    def __init__(self, browser):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable")

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def load(self, url, width):
        self.call("Emulation.setEmulatedMedia", {"media": ""})
        self.size(width, 900)
        self.browser.events = []
        self.call("Page.navigate", {"url": url})
        self.browser.wait_for("Page.loadEventFired")

    def size(self, width, height, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})

    def inspect(self):
        return self.evaluate(INSPECT)

    def evaluate(self, expression):
        reply = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in reply:
            raise RuntimeError("inspecting the page failed: %s" % reply["exceptionDetails"])
        return reply["result"]["value"]

    def reports(self, url):
        """What the page said (console, errors, dialogs) and which other addresses it asked for."""
        said, asked = [], []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                said.append("console.%s" % params.get("type"))
            elif method == "Runtime.exceptionThrown":
                said.append("exception: %s" % params["exceptionDetails"].get("text"))
            elif method == "Log.entryAdded":
                said.append("%s: %s" % (params["entry"].get("level"), params["entry"].get("text")))
            elif method == "Page.javascriptDialogOpening":
                said.append("dialog: %s" % params.get("message"))
            elif method == "Network.requestWillBeSent" and params["request"]["url"] != url:
                asked.append(params["request"]["url"])
        return said, asked

    def screenshot(self, path, width):
        self.size(width, 900, mobile=width < 600)
        height = int(self.call("Page.getLayoutMetrics")["cssContentSize"]["height"]) + 1
        self.size(width, height, mobile=width < 600)
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))


def staged_tree(detect, module, folder):
    """A copy of detect's staged tree with the recorded machine's module in place of system.tst."""
    stage = os.path.dirname(os.path.dirname(os.path.abspath(detect)))
    for part in ("bin", "lib", "share"):
        if os.path.isdir(os.path.join(stage, part)):
            shutil.copytree(os.path.join(stage, part), os.path.join(folder, part), symlinks=True)
    replaced = 0
    for root, _, files in os.walk(folder):
        if "system.tst" in files:
            os.remove(os.path.join(root, "system.tst"))
            shutil.copy(module, os.path.join(root, "recorded.tst"))
            replaced += 1
    if replaced != 1:
        raise RuntimeError("expected one system.tst in %s, found %d" % (stage, replaced))
    return os.path.join(folder, "bin", os.path.basename(detect))


def run_detect(program, arguments, environment):
    run = subprocess.run([program] + arguments, env=environment, capture_output=True)
    if run.returncode not in (0, 1, 2):
        raise RuntimeError("detect %s ended with %d: %s" % (" ".join(arguments), run.returncode,
                                                           run.stderr.decode(errors="replace")))
    return run


def check_control(page, folder, failures):
    """A page that throws, logs and asks for a file: the browser must report all three."""
    control = os.path.join(folder, "control.html")
    with open(control, "w") as out:
        out.write("<!DOCTYPE html><title>control</title><img src=\"missing.png\">"
                  "<script>console.error('control'); throw new Error('control');</script>")
    url = pathlib.Path(control).as_uri()
    page.load(url, 800)
    said, asked = page.reports(url)
    failures.check(any(s.startswith("console.error") for s in said) and any(s.startswith("exception") for s in said),
                   "the control page's console error and exception were not reported: %s" % said)
    failures.check(any(a.endswith("/missing.png") for a in asked),
                   "the control page's request was not reported: %s" % asked)


def check_report(page, url, language, document, failures):
    expected = EXPECTED[language]
    page.load(url, 1100)
    seen = page.inspect()
    said, asked = page.reports(url)
    where = "[%s] " % language
    failures.check(not said, where + "the page reported: %s" % said)
    failures.check(not asked, where + "the page asked for: %s" % asked)
    failures.check(seen["lang"] == language, where + "lang is %r" % seen["lang"])
    failures.check(seen["verdict"] == expected["verdict"], where + "verdict reads %r" % seen["verdict"])
    failures.check(seen["colour"] == FAILED_RED, where + "the failed verdict is coloured %s" % seen["colour"])

    requirements = document["requirements"]
    failures.check([row["tag"] for row in seen["rows"]] == [row["tag"] for row in requirements],
                   where + "rows %s, requirements %s" % ([r["tag"] for r in seen["rows"]],
                                                         [r["tag"] for r in requirements]))
    for row, requirement in zip(seen["rows"], requirements):
        failures.check(row["verdict"] == expected["words"][requirement["verdict"]],
                       where + "%s shows %r for %s" % (row["tag"], row["verdict"], requirement["verdict"]))
        if requirement["verdict"] in ("failed", "below recommended"):
            failures.check(bool(row["missing"]), where + "%s does not say what is missing" % row["tag"])
        if row["tag"] in AMOUNTS:
            gauge = row["gauge"]
            failures.check(gauge is not None and gauge["width"] >= 100 and gauge["height"] > 0 and gauge["bar"] > 0,
                           where + "%s has no visible gauge: %s" % (row["tag"], gauge))
        else:
            failures.check(row["gauge"] is None, where + "%s has a gauge but no amount" % row["tag"])
    video = [row for row in seen["rows"] if row["tag"] == "VideoMemoryRequirement"]
    failures.check(video and video[0]["missing"] == expected["missing"],
                   where + "video memory says %r" % (video[0]["missing"] if video else None))

    failures.check(seen["groups"] == expected["groups"], where + "groups %s" % seen["groups"])
    failures.check(seen["adapter"] is not None and HOSTILE in seen["adapter"],
                   where + "the adapter name reads %r" % seen["adapter"])
    failures.check(seen["scripts"] == 0, where + "the page holds %d script elements" % seen["scripts"])
    results = len(document["results"])
    failures.check(seen["resultsRows"] == results and seen["resultsOpen"] is False and seen["resultsLast"],
                   where + "raw results: %d rows of %d, open %s, at the end %s" % (
                       seen["resultsRows"], results, seen["resultsOpen"], seen["resultsLast"]))
    failures.check(seen["headVisible"] and seen["scrollWidth"] <= 1100, where + "wide layout: %s" % seen)

    # A phone: no sideways scrolling, the table's rows become blocks.
    page.size(375, 800, mobile=True)
    narrow = page.inspect()
    failures.check(narrow["scrollWidth"] <= 375 and not narrow["headVisible"],
                   where + "narrow screen: %d wide, column heads shown %s" % (
                       narrow["scrollWidth"], narrow["headVisible"]))
    # Print: an A4 page's width inside its margins, colours and gauges kept.
    page.call("Emulation.setEmulatedMedia", {"media": "print"})
    page.size(690, 1000)
    printed = page.inspect()
    failures.check(printed["scrollWidth"] <= 690 and printed["colour"] == FAILED_RED and
                   all(row["gauge"] for row in printed["rows"] if row["tag"] in AMOUNTS),
                   where + "print layout: %d wide, colour %s" % (printed["scrollWidth"], printed["colour"]))
    page.call("Emulation.setEmulatedMedia", {"media": ""})


def make_comparison(program, environment, work, output, document):
    """Three reports side by side: the recorded machine against game-2027 and against nothing,
    and a second machine (its report edited: a hostile name, one requirement fewer, passed)."""
    first = os.path.join(work, "game.json")
    with open(first, "w", encoding="utf-8") as out:
        json.dump(document, out)
    plain = os.path.join(work, "plain.json")
    with open(plain, "wb") as out:
        out.write(run_detect(program, ["--json"], environment).stdout)
    other = dict(document, host=HOSTILE, verdict="passed", requirements=[
        dict(row, verdict="passed") for row in document["requirements"][1:]])
    second = os.path.join(work, "other.json")
    with open(second, "w", encoding="utf-8") as out:
        json.dump(other, out)
    page_file = os.path.join(output, "compare.html")
    run = subprocess.run([program, "--compare", first, plain, second, "--format", "html", "--output", page_file],
                         env=environment, capture_output=True)
    if run.returncode != 0:
        raise RuntimeError("detect --compare ended with %d: %s" % (run.returncode, run.stderr.decode(errors="replace")))
    return pathlib.Path(page_file).as_uri(), other


def check_comparison(page, url, document, other, failures):
    page.load(url, 1100)
    seen = page.evaluate(INSPECT_COMPARE)
    said, asked = page.reports(url)
    where = "[compare] "
    failures.check(not said, where + "the page reported: %s" % said)
    failures.check(not asked, where + "the page asked for: %s" % asked)
    failures.check(seen["scripts"] == 0, where + "the page holds %d script elements" % seen["scripts"])
    failures.check(seen["title"] == "Machines side by side", where + "title %r" % seen["title"])
    failures.check(seen["machines"] == [document["host"], document["host"], HOSTILE],
                   where + "machines %s" % seen["machines"])
    requirements = document["requirements"]
    failures.check(len(seen["rows"]) == len(requirements) + 1, where + "%d rows" % len(seen["rows"]))
    words = EXPECTED["en"]["words"]
    for cells, requirement in zip(seen["rows"], requirements):
        name = cells[0]["text"] or ""
        failures.check(name.startswith(requirement["name"]), where + "row %r for %s" % (name, requirement["tag"]))
        failures.check(cells[1]["badge"] == words[requirement["verdict"]],
                       where + "%s shows %r for %s" % (requirement["tag"], cells[1]["badge"], requirement["verdict"]))
        if requirement["verdict"] == "failed":
            failures.check(cells[1]["colour"] == FAILED_RED, where + "%s failed in %s" % (requirement["tag"],
                                                                                    cells[1]["colour"]))
    # The requirement the second machine lacks is an empty cell; the overall verdicts come last.
    failures.check(seen["rows"][0][3]["text"] == "" and seen["rows"][0][3]["badge"] is None,
                   where + "the missing cell reads %r" % seen["rows"][0][3])
    overall = seen["rows"][-1]
    failures.check(overall[0]["text"] == "Overall verdict" and overall[1]["badge"] == words["failed"] and
                   overall[3]["badge"] == words[other["verdict"]],
                   where + "overall row %s" % overall)
    failures.check(seen["scrollWidth"] <= 1100, where + "%d wide" % seen["scrollWidth"])


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    detect, module, output = (os.path.abspath(argument) for argument in sys.argv[1:])
    chromium = find_chromium()
    os.makedirs(output, exist_ok=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        program = staged_tree(detect, module, os.path.join(work, "tree"))
        environment = dict(os.environ, DETECTIONAPI_REGISTRY=os.path.join(work, "registry"), LC_ALL="", LANG="C",
                           NO_COLOR="1")
        pages = {}
        document = None
        for language in ("en", "de"):
            page_file = os.path.join(output, "html-report-%s.html" % language)
            common = ["--profile", "game-2027", "--lang", language]
            run_detect(program, ["--format", "html", "--output", page_file] + common, environment)
            pages[language] = pathlib.Path(page_file).as_uri()
            if document is None:
                document = json.loads(run_detect(program, ["--json"] + common, environment).stdout)
        compare_url, other = make_comparison(program, environment, work, output, document)

        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        log_path = os.path.join(output, "chromium.log")
        failures = Failures()
        with open(log_path, "wb") as log:
            browser = Browser(chromium, profile, log)
            try:
                try:
                    version = browser.call("Browser.getVersion", seconds=LOAD_SECONDS)["product"]
                    page = Page(browser)
                except (TimeoutError, EOFError, RuntimeError, OSError) as error:
                    browser.close()
                    log.flush()
                    with open(log_path, errors="replace") as written:
                        tail = written.read()[-1500:]
                    skip("%s cannot run here (%s); its output:\n%s" % (chromium, error, tail))
                check_control(page, work, failures)
                for language in ("en", "de"):
                    check_report(page, pages[language], language, document, failures)
                check_comparison(page, compare_url, document, other, failures)
                page.screenshot(os.path.join(output, "compare.png"), 1000)
                page.load(pages["de"], 1100)
                page.screenshot(os.path.join(output, "html-report-de.png"), 1000)
                page.load(pages["en"], 1100)
                page.screenshot(os.path.join(output, "html-report-en.png"), 1000)
                page.screenshot(os.path.join(output, "html-report-en-narrow.png"), 375)
                # The README's picture is this screenshot: DETECT_UPDATE_SCREENSHOT names where
                # it goes (docs/html-report.png), so it is remade by this check, never by hand.
                if os.environ.get("DETECT_UPDATE_SCREENSHOT"):
                    shutil.copy(os.path.join(output, "html-report-en.png"), os.environ["DETECT_UPDATE_SCREENSHOT"])
                pdf = page.call("Page.printToPDF", {"printBackground": True})["data"]
                with open(os.path.join(output, "html-report-en.pdf"), "wb") as out:
                    out.write(base64.b64decode(pdf))
            finally:
                browser.close()
    for message in failures.messages:
        print("FAILED: " + message, file=sys.stderr)
    print("%s: %s in %.1f s; pages and screenshots in %s" % (
        version, "failed" if failures.messages else "passed", time.monotonic() - started, output))
    return 1 if failures.messages else 0


if __name__ == "__main__":
    sys.exit(main())
