"""The page against the tool on drawn inputs: a file drawn from bytes is
opened, a sequence of edits follows, and after every step what the page
shows is checked against what `harlequinox` says of the file Save would
write:
  - the code shown is `share`'s code of that file, the words its `--words`;
  - `unshare` of the code shown gives that file byte for byte;
  - every control shows what `config --json` reads from that file;
  - the warnings listed are `config --json`'s: those of the opened file
    (with their line numbers) until Save, Defaults or the next file, and
    those of the file Save would write, each in the list or beside its
    setting, and nothing else;
  - a pasted code is taken exactly when `unshare` takes it (else the page
    gives `unshare`'s reason and changes nothing);
  - Save writes that file.

A case is a list of steps, as JSON (texts and files as one character per
byte):
  ["open", FILE]  ["switch", KEY]  ["number", KEY, N]  ["text", KEY, TYPED]
  ["preset", INDEX]  ["code", PASTED]  ["new-seed"]  ["defaults"]  ["save"]
A failing case is shrunk to fewer steps and lines that still fail the
same check, printed with the seed that drew it, and written where the
runner says; tests/page/comparison_cases/ keeps such cases, which the
suite replays."""

import codecs
import json
import os
import random
import re

import page_harness
from page_harness import By, Keys, tool

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "comparison_cases")


def from_bytes(data):
    return data.decode("latin-1")


def to_bytes(text):
    return text.encode("latin-1")


def tool_json(*args):
    """The tool's --json answer with every text as its bytes (one character
    per byte): the tool writes UTF-8 as it is and other bytes as \\u00XX."""
    run = tool(*args, ok=False)
    try:
        return json.loads(run.stdout.decode("latin-1")), run
    except ValueError:
        raise AssertionError("harlequinox %s gave no JSON: %s" % (" ".join(args), run.stderr.decode()))


def blanks(text):
    """A text as a page's lines show it: a run of blanks and line ends as
    one blank, and no byte-order mark (which shows as nothing)."""
    return re.sub(r"[ \t\r\n]+", " ", text.replace("\ufeff", ""))


def shown(byte_text):
    """A text of bytes as the page shows it: UTF-8 when its bytes are."""
    raw = to_bytes(byte_text)
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return byte_text


def _each_byte(error):
    return "".join(chr(b) for b in error.object[error.start:error.end]), error.end


codecs.register_error("hqx-each-byte", _each_byte)


def shown_forms(byte_text):
    """The ways a page may show a text of bytes: UTF-8 as its characters;
    a text that is not all UTF-8 one character per byte, or its UTF-8 runs
    as characters and each other byte as one; a byte-order mark or not."""
    raw = to_bytes(byte_text)
    forms = {shown(byte_text), raw.decode("utf-8", "hqx-each-byte")}
    # A byte-order mark shows as nothing, and a page may leave it out.
    return forms | {f.replace("\ufeff", "") for f in forms}


def controls_for(settings):
    """{key: the values a control may show} for `config --json` settings."""
    return {k: {v} if isinstance(v, bool) else {str(v)} if isinstance(v, int) else shown_forms(v)
            for k, v in settings.items()}


def controls_differ(controls, settings):
    """{key: (shown, read)} where the controls do not show the settings."""
    return {k: (controls.get(k), shown(v) if isinstance(v, str) else v)
            for k, v in settings.items() if controls.get(k) not in controls_for({k: v})[k]}


def warning_lines(w):
    """The line numbers a warning of `config --json` names, whether it
    names one ("line") or a group ("lines", or "line" with a count)."""
    found = []
    for name in ("line", "lines", "first_line"):
        v = w.get(name)
        if isinstance(v, int):
            found.append(v)
        elif isinstance(v, list):
            found.extend(x for x in v if isinstance(x, int))
    return found


def shown_with_line(item, line):
    return re.search(r"(?<![0-9])%d(?![0-9])" % line, item) is not None


# ---- Drawing cases

# Pieces of text: plain, UTF-8 beyond ASCII, bytes that are not UTF-8,
# quotes (plain and typographic), "#" and "=".
TEXT_PIECES = [b"race", b"night", b"a b", b"caf\xc3\xa9", b"\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0",
               b"\xff", b"\x80\x80", b"\xc3", b"\xe2\x80", b"\xed\xa0\x80", b"#", b" # ", b"=",
               b"\xe2\x80\x9c", b"\xe2\x80\x9d", b"\"", b"true", b"\xc2\xa0", b"\xf0\x9f\x8e\xb2",
               b"\t", b"Autosave", b""]
# Typed into a text field: characters a keyboard gives (the browsers' key
# input takes the Basic Multilingual Plane only).
TYPED_PIECES = ["race", " ", "café", "ゲーム", "x", "naïve", "ß", "Ωmega", "“", "”", "#", "=",
                "\"", "true", "Autosave", "ж", "-", "1"]
SWITCH_VALUES = [b"true", b"false", b"True", b"TRUE", b"yes", b"1", b"false # true", b"",
                 b"= true", b"\xe2\x80\x9ctrue\xe2\x80\x9d"]
NUMBERS = [0, 1, 2, 3, 5, 8, 9, -1, -3, 74, 75, 130, 150, 181, 236, 237, 2147483647, -2147483648]


class Drawer:
    def __init__(self, rng, settings, default_file, ranges):
        self.rng = rng
        self.ranges = ranges  # {key: (min, max)} of the number fields: what a player types
        self.settings = settings  # {key: default value} of config --json
        self.default_file = default_file
        self.switches = sorted(k for k, v in settings.items() if isinstance(v, bool))
        self.numbers = sorted(k for k, v in settings.items() if isinstance(v, int) and
                              not isinstance(v, bool))
        self.texts = sorted(k for k, v in settings.items() if isinstance(v, str))

    def text(self, pieces=3):
        return b"".join(self.rng.choice(TEXT_PIECES) for _ in range(self.rng.randint(0, pieces)))

    def line(self, earlier):
        r, key = self.rng, None
        kind = r.choice(["switch"] * 5 + ["number"] * 2 + ["text"] * 3 +
                        ["hash", "misspelt", "junk", "blank", "again", "again", "several"])
        if kind == "again" and earlier:
            line = r.choice(earlier)
            if r.random() < 0.5:
                return line
            # The same key, another value.
            key = next((k.encode() for k in self.switches + self.numbers + self.texts
                        if k.encode() in line), None)
            if key is None:
                return line
            return key + b" = " + r.choice(SWITCH_VALUES + [str(n).encode() for n in NUMBERS])
        if kind in ("switch", "hash", "several") or (kind == "again"):
            key = r.choice(self.switches).encode()
            value = r.choice(SWITCH_VALUES)
            line = key + b" = " + value
            if kind == "hash":
                line = b"# " + line
            if kind == "several":
                line += b" " + r.choice(self.switches).encode()
            return line
        if kind == "number":
            key = r.choice(self.numbers).encode()
            n = str(r.choice(NUMBERS)).encode()
            return r.choice([key + b" = " + n, key + b"=" + n, key + b" = " + n + b",",
                             key + b" = x" + n, key + b" = " + n + b" " + n])
        if kind == "text":
            key = r.choice(self.texts).encode()
            form = r.randint(0, 4)
            if form == 0:
                return key + b" = \"" + self.text() + b"\""
            if form == 1:
                return key + b" = " + self.text()
            if form == 2:
                return key + b" = \"" + self.text() + b"\" \"" + self.text() + b"\""
            if form == 3:
                return key + b" = \xe2\x80\x9c" + self.text() + b"\xe2\x80\x9d"
            return key + b" = \"\""
        if kind == "misspelt":
            k = r.choice(self.switches)
            i = r.randrange(len(k))
            return (k[:i] + k[i + 1:]).encode() + b" = true"
        if kind == "junk":
            return self.text(5).replace(b"\n", b"").replace(b"\r", b"")
        return b""

    def file(self):
        r = self.rng
        if r.random() < 0.1:
            lines = self.default_file.replace(b"\r\n", b"\n").split(b"\n")
            for _ in range(r.randint(1, 4)):
                lines[r.randrange(len(lines))] = self.line(lines)
        else:
            lines = []
            for _ in range(r.randint(0, 14)):
                lines.append(self.line(lines))
        end = r.choice([b"\n", b"\r\n", b"\r", None])
        if end is None:
            data = b"".join(l + r.choice([b"\n", b"\r\n", b"\r"]) for l in lines)
        else:
            data = end.join(lines) + (end if r.random() < 0.7 else b"")
        form = r.random()
        if form < 0.1:
            data = b"\xef\xbb\xbf" + data
        elif form < 0.15:
            data = b"\xff\xfe" + data.decode("utf-8", "replace").encode("utf-16-le")
        elif form < 0.18:
            data = b"\xfe\xff" + data.decode("utf-8", "replace").encode("utf-16-be")
        return data

    def typed(self):
        return "".join(self.rng.choice(TYPED_PIECES) for _ in range(self.rng.randint(0, 4)))

    def pasted(self, code):
        """A code as a player pastes it: as shown, in lower case, with
        blanks or typographic dashes and spaces, doubled or mistyped."""
        r = self.rng
        form = r.randint(0, 8)
        if form == 1:
            return code.lower()
        if form == 2:
            return code.replace("-", " ")
        if form == 3:
            return code.replace("-", "\u2013")
        if form == 4:
            return code.replace("-", "\u00a0")
        if form == 5:
            return "\u200b" + code + " "
        if form == 6:
            return code + code
        if form == 7:
            i = r.randrange(5, len(code))
            return code[:i] + r.choice("0123456789ABCDEFGHJKMNPQRSTVWXYZ!") + code[i + 1:]
        if form == 8:
            return code[:r.randrange(len(code))]
        return code

    def step(self, codes):
        r = self.rng
        kind = r.choice(["switch"] * 6 + ["number"] * 2 + ["text"] * 3 +
                        ["preset", "code", "new-seed", "defaults", "open", "save"])
        if kind == "switch":
            return ["switch", r.choice(self.switches)]
        if kind == "number":
            key = r.choice(self.numbers)
            low, high = self.ranges.get(key, (-2147483648, 2147483647))
            return ["number", key, r.choice([n for n in NUMBERS if low <= n <= high])]
        if kind == "text":
            return ["text", r.choice(self.texts), self.typed()]
        if kind == "preset":
            return ["preset", r.randrange(16)]
        if kind == "code":
            return ["code", self.pasted(codes(self.file()))]
        if kind == "open":
            return ["open", from_bytes(self.file())]
        return [kind]

    def case(self, steps, codes):
        return [["open", from_bytes(self.file())]] + [self.step(codes) for _ in range(steps)]


# ---- Running a case in the page

# Keeps what Save hands the browser to download, instead of downloading it.
CAPTURE = """
  if (window.hqxSaved) return;
  window.hqxSaved = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = function (blob) {
    const url = make.call(URL, blob);
    window.hqxSaved.push({ url: url, blob: blob });
    return url;
  };
  HTMLAnchorElement.prototype.click = function () {
    this.dataset.captured = 'true';
  };"""

# Everything the checks read, in one call.
SNAPSHOT = """
  const text = (e) => (e ? e.innerText.trim() : '');
  const controls = {};
  for (const c of document.querySelectorAll('[data-key]'))
    controls[c.dataset.key] = c.type === 'checkbox' ? c.checked : c.value;
  const notes = [...document.querySelectorAll('[id^="setting-"][id$="-note"]')]
    .map(text).filter((t) => t);
  const list = document.querySelector('[data-role="warnings"]');
  const items = [...list.querySelectorAll('li')]
    .filter((li) => !li.classList.contains('none')).map(text);
  // The file Save would write: the page's last answer holds it, as one
  // character per byte or as bytes.
  let file = null, odd = [];
  const kept = typeof view !== 'undefined' && view ? view : null;
  if (kept && typeof kept.file === 'string') file = Array.from(kept.file, (c) => c.codePointAt(0));
  else if (kept && kept.file && typeof kept.file.length === 'number') file = Array.from(kept.file);
  if (file) odd = file.filter((b) => b > 255);
  const save = document.querySelector('[data-role="save"]');
  return { code: text(document.querySelector('[data-role="code"]')),
           words: text(document.querySelector('[data-role="words"]')),
           controls: controls, items: items, notes: notes, file: odd.length ? null : file, odd: odd, kept: !!kept,
           save_disabled: save.disabled,
           save_result: text(document.getElementById('save-result')),
           code_error: text(document.querySelector('[data-role="code-error"]')),
           status: text(document.getElementById('status')) };"""


def beyond_ascii(*texts):
    """Whether a text (of bytes or characters) holds anything beyond ASCII."""
    for t in texts:
        if isinstance(t, (bytes, list)):
            if any(b >= 0x80 for b in t):
                return True
        elif isinstance(t, str) and any(ord(c) >= 0x80 for c in t):
            return True
    return False


class Mismatch(Exception):
    """A check that failed; `beyond_ascii`: whether the texts it concerns
    hold anything beyond ASCII."""

    def __init__(self, check, detail, beyond_ascii=False):
        super().__init__("%s: %s" % (check, detail))
        self.check = check
        self.detail = detail
        self.beyond_ascii = beyond_ascii
        self.carriage_return = False


class Runner:
    """Runs cases in one browser of a PageCase (`case`)."""

    def __init__(self, case):
        self.case = case
        self.driver = case.driver
        self.count = 0

    def fixture(self, data):
        self.count += 1
        return self.case.fixture("drawn-%d.cfg" % self.count, data)

    def share(self, path):
        run = tool("share", path, "--words", ok=False)
        lines = run.stdout.decode().splitlines()
        if run.returncode != 0 or len(lines) < 2:
            raise Mismatch("share", "harlequinox share failed: " + run.stderr.decode())
        return lines[0], lines[1]

    def run(self, steps):
        """Runs steps on a fresh page; raises Mismatch at the first step
        whose check fails, with the step's number in .step."""
        self.case.load_page(page_harness.PAGE)
        self.driver.execute_script(CAPTURE)
        # The warnings of the file opened, until Save, Defaults or the next file.
        self.opened = None
        self.before = self.snapshot()
        for number, step in enumerate(steps):
            try:
                self.do(step)
                self.check(step)
            except Mismatch as m:
                m.step = number
                raise

    def snapshot(self):
        return self.driver.execute_script(SNAPSHOT)

    # -- steps

    def do(self, step):
        kind = step[0]
        d, case = self.driver, self.case
        if kind == "open":
            path = self.fixture(to_bytes(step[1]))
            # As a click on the Open button would, the field typed into last
            # loses the focus.
            d.execute_script("if (document.activeElement) document.activeElement.blur()")
            case.role("open-file").send_keys(path)
            name = "Opened " + os.path.basename(path)
            try:
                case.wait(lambda: name in d.find_element(By.ID, "status").text, "the file to open",
                          seconds=5)
            except AssertionError:
                raise Mismatch("open", "the page did not open the file; its status says %r" %
                               d.find_element(By.ID, "status").text)
            warnings, _ = tool_json("config", path, "--json")
            self.opened = warnings["warnings"]
        elif kind == "switch":
            case.key(step[1]).click()
        elif kind in ("number", "text"):
            # Select all, delete, type: in one call.
            case.key(step[1]).send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, str(step[2]))
        elif kind == "preset":
            count = d.execute_script("return document.getElementById('preset').options.length")
            d.execute_script("document.getElementById('preset').selectedIndex = arguments[0];"
                             "document.getElementById('preset').dispatchEvent(new Event('change'))",
                             step[1] % count)
            d.find_element(By.ID, "open-preset").click()
        elif kind == "code":
            field = case.role("code-input")
            field.clear()
            field.send_keys(step[1])
            case.role("code-apply").click()
        elif kind == "new-seed":
            case.role("new-seed").click()
        elif kind == "defaults":
            d.find_element(By.ID, "open-defaults").click()
            self.opened = None
        elif kind == "save":
            pending = self.before["file"]
            case.role("save").click()
            saved = d.execute_script("""
                const s = window.hqxSaved;
                if (!s.length) return null;
                return Array.from(new Uint8Array(await s[s.length - 1].blob.arrayBuffer()));""")
            if pending is None:
                if saved is not None and not self.before["save_disabled"]:
                    raise Mismatch("save", "Save wrote a file where the page had none to write")
            elif saved is None:
                raise Mismatch("save", "Save wrote nothing")
            elif bytes(saved) != bytes(pending):
                raise Mismatch("save", "Save wrote %r, not the file the page showed, %r"
                               % (bytes(saved), bytes(pending)), beyond_ascii(saved, pending))
            d.execute_script("window.hqxSaved.length = 0")
            # Only a file saved ends the opened file's warnings.
            if saved is not None:
                self.opened = None
        else:
            raise ValueError("no such step: %r" % (step,))

    # -- checks

    def check(self, step):
        s = self.snapshot()
        try:
            self.check_snapshot(step, s)
        finally:
            self.before = s

    def check_snapshot(self, step, s):
        if not s["kept"]:
            raise Mismatch("file", "the page's script keeps no answer in `view`: update "
                           "SNAPSHOT in page_comparison.py to where it keeps the file Save writes")
        if s["odd"]:
            raise Mismatch("file", "the file Save would write holds characters that are no byte (%s): "
                           "a text did not travel as its bytes"
                           % ", ".join("U+%04X" % c for c in s["odd"][:5]), True)
        if step[0] == "code":
            self.check_code(step[1], s)
        if s["file"] is None:
            self.check_unsaveable(s)
            return
        data = bytes(s["file"])
        path = self.fixture(data)
        texts = beyond_ascii(data, self.before["file"] or [], step[-1] if step[0] == "text" else "")
        code, words = self.share(path)
        if s["code"] != code:
            raise Mismatch("code", "the page shows %s, share of the file Save writes gives %s"
                           % (s["code"], code), texts)
        if s["words"] != words:
            raise Mismatch("words", "the page shows %r, share --words gives %r" % (s["words"], words),
                           texts)
        back = tool("unshare", s["code"], ok=False)
        if back.returncode != 0 or back.stdout != data:
            raise Mismatch("unshare", "unshare of the code shown gives %r (%s), the page would save %r"
                           % (back.stdout, back.stderr.decode().strip(), data), texts)
        config, _ = tool_json("config", path, "--json")
        differ = controls_differ(s["controls"], config["settings"])
        if differ:
            m = Mismatch("controls", "shown / read from the file Save writes: %s" % differ,
                         beyond_ascii(*(str(v) for pair in differ.values() for v in pair)))
            m.carriage_return = any("\r" in str(v) for _, v in differ.values())
            raise m
        self.check_warnings(s, config["warnings"])

    def check_code(self, pasted, s):
        run = tool("unshare", pasted, ok=False)
        if run.returncode == 0:
            if s["code_error"]:
                raise Mismatch("paste", "unshare takes %r, the page says %r" % (pasted, s["code_error"]),
                               beyond_ascii(pasted))
            back = tool_json("config", self.fixture(run.stdout), "--json")[0]["settings"]
            differ = controls_differ(s["controls"], back)
            if differ:
                m = Mismatch("paste", "the page did not load the settings of %r: shown / in the "
                             "code: %s" % (pasted, differ),
                             beyond_ascii(pasted, *(str(v) for p in differ.values() for v in p)))
                m.carriage_return = any("\r" in str(v) for _, v in differ.values())
                raise m
        else:
            reason = run.stderr.decode("utf-8", "replace").strip().splitlines()[0]
            reason = reason.removeprefix("harlequinox unshare: ")
            if reason not in s["code_error"]:
                raise Mismatch("paste", "unshare refuses %r (%s), the page says %r"
                               % (pasted, reason, s["code_error"]), beyond_ascii(pasted, reason))
            if s["code"] != self.before["code"] or s["controls"] != self.before["controls"]:
                raise Mismatch("paste", "a refused code %r changed the settings" % pasted)

    def check_unsaveable(self, s):
        run = tool("unshare", s["code"], ok=False)
        if run.returncode == 0:
            raise Mismatch("unsaveable", "the page has no file to save, unshare of its code %s "
                           "gives one" % s["code"])
        reason = run.stderr.decode("utf-8", "replace").strip().removeprefix("harlequinox unshare: ")
        if not s["save_disabled"] or reason not in s["save_result"]:
            raise Mismatch("unsaveable", "unshare says %r, the page %r" % (reason, s["save_result"]),
                           beyond_ascii(reason))

    def check_warnings(self, s, saved):
        items, notes = [blanks(i) for i in s["items"]], [blanks(n) for n in s["notes"]]
        forms = lambda w: {blanks(f) for f in shown_forms(w["message"])}
        for w in self.opened or []:
            texts, lines = forms(w), warning_lines(w)
            if not any(t in i and all(shown_with_line(i, l) for l in lines[:1])
                       for i in items for t in texts):
                raise Mismatch("opened-warnings", "the opened file's warning %s: %r is not listed; "
                               "the list: %r" % (lines, min(texts), items), beyond_ascii(*texts))
        for w in saved:
            texts = forms(w)
            if not any(t in i for i in items + notes for t in texts):
                raise Mismatch("saved-warnings", "the warning %r of the file Save writes is not shown; "
                               "the list: %r, the notes: %r" % (min(texts), items, notes),
                               beyond_ascii(*texts))
        known = [t for w in (self.opened or []) + saved for t in forms(w)]
        for i in items:
            if not any(k in i for k in known):
                raise Mismatch("stale-warnings", "the page lists %r, which config gives neither for the "
                               "opened file nor for the file Save writes" % i,
                               beyond_ascii(i, *known))


# ---- Shrinking a failing case


def split_lines(data):
    """A file's lines, each with its line end."""
    return re.findall(rb"[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+$", data)


def shrink(fails, steps, tries=120):
    """Fewer steps and file lines for which fails(steps) still holds."""
    steps = [list(s) for s in steps]
    budget = [tries]

    def still(candidate):
        if budget[0] <= 0:
            return False
        budget[0] -= 1
        return fails(candidate)

    i = len(steps) - 1
    while i >= 0:
        candidate = steps[:i] + steps[i + 1:]
        if still(candidate):
            steps = candidate
        i -= 1
    for n in range(len(steps)):
        if steps[n][0] != "open":
            continue
        lines = split_lines(to_bytes(steps[n][1]))
        size = max(1, len(lines) // 2)
        while lines:
            # Drop runs of `size` lines, then halve the run.
            j = len(lines) - size
            while j >= 0:
                fewer = lines[:j] + lines[j + size:]
                candidate = steps[:n] + [["open", from_bytes(b"".join(fewer))]] + steps[n + 1:]
                if still(candidate):
                    steps, lines = candidate, fewer
                j -= size
            if size == 1:
                break
            size //= 2
    return steps


def describe(steps):
    return "[\n" + ",\n".join("  " + json.dumps(s) for s in steps) + "\n]"


# ---- The suite's cases

# Faults of the page known and not yet mended: a failing check that one of
# these describes is counted and shown, not failed on. Each takes the
# Mismatch, the case's steps up to the failing one and the page's snapshot
# before that step.
def _carriage_return_in_a_text(m, steps, before):
    return m.check in ("controls", "paste") and m.carriage_return


KNOWN_FAULTS = {
    "a text's carriage return does not show in its field": _carriage_return_in_a_text,
}


def known_fault(m, steps, before):
    for name, describes in KNOWN_FAULTS.items():
        if describes(m, steps[:m.step + 1], before):
            return name
    return None


class AgreesWithTool:
    """Mixed into a PageCase: the drawn comparison and the kept cases."""

    def setUp(self):
        super().setUp()
        self.runner = Runner(self)

    def drawer(self, seed):
        default_path = os.path.join(os.path.dirname(page_harness.PAGE), "config.cfg")
        with open(default_path, "rb") as f:
            default_file = f.read()
        settings = tool_json("config", default_path, "--json")[0]["settings"]
        ranges = self.driver.execute_script("""
            const out = {};
            for (const c of document.querySelectorAll('input[type="number"][data-key]'))
              out[c.dataset.key] = [Number(c.min || -2147483648), Number(c.max || 2147483647)];
            return out;""")
        return Drawer(random.Random(seed), settings, default_file, ranges)

    def failure_folder(self):
        folder = os.path.join(os.path.dirname(os.path.abspath(page_harness.SCREENSHOTS)),
                              "comparison-failures")
        os.makedirs(folder, exist_ok=True)
        return folder

    def fails(self, steps, check, name):
        """Whether steps fail the same check, of the same known fault."""
        try:
            self.runner.run(steps)
        except Mismatch as m:
            return m.check == check and known_fault(m, steps, self.runner.before) == name
        return False

    def test_drawn_files_and_edits_agree_with_the_tool(self):
        seed = int(os.environ.get("HQX_PAGE_SEED", "2027"))
        total = int(os.environ.get("HQX_PAGE_STEPS", "200"))
        drawer = self.drawer(seed)
        codes = lambda data: self.runner.share(self.runner.fixture(data))[0]
        done, cases, known, unknown = 0, 0, {}, []
        while done < total:
            steps = drawer.case(drawer.rng.randint(3, 14), codes)
            cases += 1
            try:
                self.runner.run(steps)
                done += len(steps)
                continue
            except Mismatch as m:
                done += m.step + 1
                before = self.runner.before
                name = known_fault(m, steps, before)
                # A known fault's first case is shrunk and kept only when
                # asked (HQX_PAGE_SHRINK_KNOWN=1: make page-soak).
                if name is not None and (name in known or
                                         not os.environ.get("HQX_PAGE_SHRINK_KNOWN")):
                    known[name] = known.get(name, 0) + 1
                    continue
                check = m.check
                small = shrink(lambda c: self.fails(c, check, name), steps[:m.step + 1])
                try:
                    self.runner.run(small)
                    small_error = m
                except Mismatch as again:
                    small_error = again
                path = os.path.join(self.failure_folder(), "%s-seed%d-case%d.json"
                                    % (self.driver.name, seed, cases))
                with open(path, "w") as f:
                    json.dump({"about": str(small_error), "known": name, "steps": small}, f,
                              indent=1)
                if name is not None:
                    known[name] = known.get(name, 0) + 1
                    continue
                unknown.append("case %d of seed %d, step %d: %s\nthe case, shrunk (kept in %s; "
                               "copy it into tests/page/comparison_cases/ to replay it):\n%s\n"
                               "as drawn:\n%s" % (cases, seed, m.step, small_error, path,
                                                  describe(small), describe(steps[:m.step + 1])))
                if len(unknown) >= 3:
                    break
        print("\n%s: %d drawn cases, %d steps (seed %d); known faults met: %s"
              % (self.driver.name, cases, done, seed,
                 ", ".join("%s (%d)" % kv for kv in sorted(known.items())) or "none"))
        if unknown:
            self.fail("the page disagrees with the tool:\n\n" + "\n\n".join(unknown))


def kept_cases():
    """tests/page/comparison_cases/*.json, by name."""
    found = {}
    if os.path.isdir(CASES):
        for name in sorted(os.listdir(CASES)):
            if name.endswith(".json"):
                with open(os.path.join(CASES, name)) as f:
                    found[name[:-5]] = json.load(f)
    return found


def add_kept_cases(cls):
    """One test per kept case. A case of a known fault ("known": its name in
    KNOWN_FAULTS) is an expected failure while it fails by that fault; once
    it passes, or fails otherwise, the test fails and says so."""
    for name, kept in kept_cases().items():
        def test(self, kept=kept, name=name):
            steps, fault = kept["steps"], kept.get("known")
            try:
                self.runner.run(steps)
            except Mismatch as m:
                met = known_fault(m, steps, self.runner.before)
                if fault is not None and met == fault:
                    self.skipTest("expected failure, a known fault: %s (step %d: %s)"
                                  % (fault, m.step, m.check))
                self.fail("step %d: %s\nthe case (%s):\n%s" % (m.step, m, kept.get("about", ""),
                                                                describe(steps)))
            if fault is not None:
                self.fail("the case %s of the known fault \"%s\" passes now: take its \"known\" "
                          "out of tests/page/comparison_cases/%s.json" % (name, fault, name))
        test.__name__ = "test_kept_case_" + re.sub(r"\W", "_", name)
        setattr(cls, test.__name__, test)
    return cls
