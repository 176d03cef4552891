"""The page suite's harness: one driver API over two browsers, the tool, and
the base class of the page's cases.

The cases talk to a browser through the subset of Selenium's driver they
use: get, find_element(s) (By.CSS_SELECTOR, By.ID, By.TAG_NAME), and on an
element click, send_keys (Keys too), clear, text, get_attribute,
is_selected, is_displayed, find_element(s); on the driver execute_script,
save_screenshot, plus browser_log(), set_viewport(), reset_viewport() and
`can_pick_folders`. Chromium is Selenium's own driver (Debian's chromium
and chromium-driver); Firefox is Debian's firefox-esr driven by
firefox_bridge.js (puppeteer-core over WebDriver BiDi, from build/npm).

A case class derives from PageCase and is made once per browser by
for_each_browser(), so the same source runs in both."""

import base64
import hashlib
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

__all__ = ["By", "Keys", "PageCase", "for_each_browser", "needs_folder_picker", "tool", "configure",
           "shown_text", "expected_controls", "report"]

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 1280, 720

# Set by configure() from the command line.
PAGE = TOOL = SCREENSHOTS = None
BROWSERS = ("chromium", "firefox")


def configure(page, tool_path, screenshots, browsers=None):
    global PAGE, TOOL, SCREENSHOTS, BROWSERS
    PAGE, TOOL, SCREENSHOTS = os.path.abspath(page), os.path.abspath(tool_path), screenshots
    if browsers:
        BROWSERS = tuple(browsers)


def tool(*args, ok=True, stdin=None):
    run = subprocess.run([TOOL, *args], capture_output=True, input=stdin)
    if ok and run.returncode != 0:
        raise AssertionError("harlequinox %s: %s" % (" ".join(args), run.stderr.decode()))
    return run


def shown_text(byte_text):
    """A text setting as the page shows it: UTF-8 when its bytes are."""
    raw = byte_text.encode("latin-1")
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return byte_text


def expected_controls(settings):
    """The controls' values for `config --json` settings."""
    return {k: v if isinstance(v, bool) else str(v) if isinstance(v, int) else shown_text(v)
            for k, v in settings.items()}


# ---- Chromium: Selenium's driver, with the harness's few additions


class Chromium:
    name = "chromium"
    can_pick_folders = True

    def __init__(self, downloads):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu",
                  "--window-size=%d,%d" % (WIDTH, HEIGHT), "--disable-dev-shm-usage",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync"):
            options.add_argument(a)
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": downloads})
        self.version = self.driver.capabilities.get("browserVersion", "")

    def __getattr__(self, name):
        return getattr(self.driver, name)

    def browser_log(self):
        return [{"level": e["level"], "message": e["message"]} for e in self.driver.get_log("browser")]

    def set_viewport(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def reset_viewport(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


# ---- Firefox: the same calls over firefox_bridge.js


def _css(by, value):
    if by == By.CSS_SELECTOR:
        return value
    if by == By.ID:
        return "#" + value
    if by == By.TAG_NAME:
        return value
    raise ValueError("the Firefox driver finds by CSS selector, id or tag name, not %s" % by)


class BridgeElement:
    def __init__(self, bridge, number):
        self._bridge, self._number = bridge, number

    def _ask(self, op, **args):
        return self._bridge.ask(op, element=self._number, **args)

    def click(self):
        self._ask("click")

    def send_keys(self, *values):
        self._ask("send_keys", keys="".join(values))

    def clear(self):
        self._ask("clear")

    @property
    def text(self):
        return self._ask("element", what="text")

    def get_attribute(self, name):
        return self._ask("element", what="attribute", name=name)

    def is_selected(self):
        return self._ask("element", what="selected")

    def is_displayed(self):
        return self._ask("element", what="displayed")

    def find_elements(self, by, value):
        return [BridgeElement(self._bridge, n)
                for n in self._bridge.ask("find", css=_css(by, value), **{"from": self._number})]

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise NoSuchElementException("no element %s inside the element" % value)
        return found[0]


class Firefox:
    name = "firefox"
    # Firefox has no showDirectoryPicker.
    can_pick_folders = False

    def __init__(self, downloads):
        modules = os.environ.get("HQX_NODE_MODULES",
                                 os.path.join(HERE, "..", "..", "build", "npm", "node_modules"))
        if not os.path.isdir(os.path.join(modules, "puppeteer-core")):
            raise RuntimeError("puppeteer-core is not installed in %s: run make test-page "
                               "(which installs it) or set HQX_NODE_MODULES" % modules)
        env = dict(os.environ, NODE_PATH=os.path.abspath(modules), PUPPETEER_SKIP_DOWNLOAD="1")
        self._process = subprocess.Popen(["node", os.path.join(HERE, "firefox_bridge.js")],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        self.version = self.ask("launch", executable="/usr/bin/firefox-esr", downloads=downloads,
                                width=WIDTH, height=HEIGHT)

    def ask(self, op, **args):
        request = json.dumps(dict(args, op=op)) + "\n"
        try:
            self._process.stdin.write(request.encode())
            self._process.stdin.flush()
            line = self._process.stdout.readline()
        except BrokenPipeError:
            line = b""
        if not line:
            raise RuntimeError("the Firefox bridge stopped (exit %s) during %s"
                               % (self._process.poll(), op))
        answer = json.loads(line)
        if answer["ok"]:
            return answer.get("value")
        error = answer["error"]
        if error["type"] == "stale":
            raise StaleElementReferenceException(error["message"])
        raise RuntimeError("Firefox, %s: %s" % (op, error["message"]))

    def get(self, url):
        self.ask("get", url=url)

    def find_elements(self, by, value):
        return [BridgeElement(self, n) for n in self.ask("find", css=_css(by, value))]

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise NoSuchElementException("no element %s on the page" % value)
        return found[0]

    def execute_script(self, body, *args):
        return self.ask("script", body=body, args=list(args))

    def save_screenshot(self, path):
        self.ask("screenshot", path=os.path.abspath(path))
        return True

    def browser_log(self):
        return [{"level": e["level"], "message": e["message"]} for e in self.ask("log")]

    def set_viewport(self, width, height):
        self.ask("viewport", width=width, height=height)

    def reset_viewport(self):
        self.ask("viewport", width=WIDTH, height=HEIGHT)

    def quit(self):
        try:
            self.ask("quit")
        finally:
            self._process.stdin.close()
            try:
                self._process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()


DRIVERS = {"chromium": Chromium, "firefox": Firefox}

# What the harness measured, printed at the end of the run.
_measured = {}


def report():
    size = os.path.getsize(PAGE)
    lines = ["page: %s, %d bytes" % (os.path.basename(PAGE), size)]
    for name, times in sorted(_measured.items()):
        lines.append("page: time to interactive in %s: median %.0f ms, max %.0f ms over %d loads"
                     % (name, statistics.median(times), max(times), len(times)))
    print("\n".join(lines), file=sys.stderr)


# ---- The cases' base


def damaged_page(page, path):
    """A copy of the page whose WebAssembly module is cut short, under a
    policy that still lets its script run: its rules fail to start."""
    with open(page, encoding="utf-8") as f:
        html = f.read()
    start = html.index("<script>") + len("<script>")
    end = html.index("</script>", start)
    script = html[start:end]
    m = re.search(r"const HQX_MODULE = '([^']*)';", script)
    module = base64.b64decode(m.group(1))
    cut = base64.b64encode(module[:len(module) // 2]).decode()
    damaged = script[:m.start(1)] + cut + script[m.end(1):]
    digest = lambda t: "'sha256-" + base64.b64encode(hashlib.sha256(t.encode()).digest()).decode() + "'"
    html = html[:start] + damaged + html[end:]
    html = html.replace(digest(script), digest(damaged), 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)
    return path


def needs_folder_picker(test):
    """A case that opens a game folder through the browser's folder picker."""
    def run(self):
        if not self.driver.can_pick_folders:
            self.skipTest("%s has no folder picker (showDirectoryPicker)" % self.driver.name)
        return test(self)
    run.__name__, run.__doc__ = test.__name__, test.__doc__
    return run


class PageCase(unittest.TestCase):
    """Each case starts on a freshly loaded page; `self.driver` is the
    browser, `self.log` every entry of its log so far."""

    browser = None
    # The log entries a failure has printed already.
    logs_printed = set()

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="hqx-page-%s-" % cls.browser)
        cls.downloads = os.path.join(cls.folder, "downloads")
        os.mkdir(cls.downloads)
        cls.driver = DRIVERS[cls.browser](cls.downloads)
        cls.log = []

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.load_page(PAGE)

    def tearDown(self):
        self.log.extend(self.driver.browser_log())

    def load_page(self, page):
        self.log.extend(self.driver.browser_log())
        self.load_log_start = len(self.log)
        started = time.perf_counter()
        self.driver.get("file://" + os.path.abspath(page))
        end = started + 15
        while time.perf_counter() < end:
            ready, status = self.driver.execute_script(
                "return [document.body.dataset.ready || '', "
                "(document.getElementById('status') || {}).textContent || '']")
            if ready:
                if page == PAGE:
                    _measured.setdefault(self.driver.name, []).append(
                        (time.perf_counter() - started) * 1000)
                return
            if status.startswith("The page could not start"):
                break
            time.sleep(0.01)
        self.fail_with_log("the page did not start in %s (status: %r)" % (self.driver.name, status))

    def fail_with_log(self, what):
        """Fails with what the browser logged since the page loaded (where a
        failure of the page's module, its exception, shows); an entry that
        an earlier failure printed is not printed again."""
        self.log.extend(self.driver.browser_log())
        printed = PageCase.logs_printed
        entries = ["%s %s %s" % (self.driver.name, e["level"], e["message"])
                   for e in self.log[self.load_log_start:]]
        new = [e for e in entries if e not in printed]
        printed.update(new)
        if not entries:
            self.fail(what + "\nthe browser's log: (empty)")
        if not new:
            self.fail(what + "\nthe browser's log: as printed with an earlier failure above")
        self.fail(what + "\nthe browser's log:\n" + "\n".join("  " + e for e in new))

    # ---- helpers for the cases

    def wait(self, condition, what="the page", seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail_with_log("timed out waiting for %s in %s" % (what, self.driver.name))

    def role(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, '[data-role="%s"]' % name)

    def key(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, '[data-key="%s"]' % name)

    def controls(self):
        return self.driver.execute_script("""
            const out = {};
            for (const c of document.querySelectorAll('[data-key]'))
              out[c.dataset.key] = c.type === 'checkbox' ? c.checked : c.value;
            return out;""")

    def fixture(self, name, data):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def open_file(self, path):
        self.role("open-file").send_keys(path)
        self.wait(lambda: "Opened " + os.path.basename(path) in
                  self.driver.find_element(By.ID, "status").text, "the file to open")

    def config_json(self, path):
        return json.loads(tool("config", path, "--json").stdout)

    def share(self, path):
        code, words = tool("share", path, "--words").stdout.decode().splitlines()[:2]
        return code, words

    def warnings(self):
        return [li.text for li in self.role("warnings").find_elements(By.TAG_NAME, "li")
                if "none" not in (li.get_attribute("class") or "")]

    def type_into(self, key, text):
        field = self.key(key)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        if text:
            field.send_keys(text)

    def screenshot_path(self):
        """Where this browser's screenshot for the README goes."""
        root, ext = os.path.splitext(SCREENSHOTS)
        return "%s-%s%s" % (root, self.driver.name, ext or ".png")


def for_each_browser(namespace, *case_classes):
    """Puts one unittest class per browser and case class into namespace
    (a module's globals()), named like ChromiumSettingsPage."""
    for cls in case_classes:
        for browser in BROWSERS:
            name = browser.capitalize() + cls.__name__
            namespace[name] = type(name, (cls,), {"browser": browser, "__module__": cls.__module__})


def main(argv, module_globals, case_classes):
    """usage: TEST.py PAGE TOOL SCREENSHOT [--browser NAME]... [unittest options]"""
    args = argv[1:]
    if len(args) < 3:
        print("usage: %s PAGE TOOL SCREENSHOT [--browser chromium|firefox]... [unittest options]"
              % os.path.basename(argv[0]), file=sys.stderr)
        sys.exit(2)
    page, tool_path, screenshots = args[:3]
    rest, browsers = [], []
    it = iter(args[3:])
    for a in it:
        if a == "--browser":
            browsers.append(next(it, ""))
        else:
            rest.append(a)
    for b in browsers:
        if b not in DRIVERS:
            print("--browser takes chromium or firefox, not %r" % b, file=sys.stderr)
            sys.exit(2)
    configure(page, tool_path, screenshots, browsers)
    for_each_browser(module_globals, *case_classes)
    made = [module_globals[b.capitalize() + c.__name__] for c in case_classes for b in BROWSERS]

    # Only the classes made per browser run, not their bases.
    def load_tests(loader, tests, pattern):
        suite = unittest.TestSuite()
        for cls in made:
            suite.addTests(loader.loadTestsFromTestCase(cls))
        return suite

    module_globals["load_tests"] = load_tests
    program = unittest.main(argv=[argv[0], *rest], verbosity=2, exit=False)
    report()
    sys.exit(0 if program.result.wasSuccessful() else 1)
