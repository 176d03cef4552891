#!/usr/bin/python3
"""Assembles the settings page: page/settings.html with its style, the rules
(their script and the WebAssembly module in base64) and page/settings.js inlined, the
one-line effect of every setting taken from the README's table, and a
Content-Security-Policy that names the inline script and style by hash and
allows no network request."""

import argparse
import base64
import hashlib
import json
import re
import sys

LARGEST_PAGE = 1_500_000  # bytes


def effects(readme):
    """{key: effect} from the table "| Key | Default | Effect |"."""
    lines = readme.splitlines()
    start = lines.index("| Key | Default | Effect |") + 2
    found = {}
    for line in lines[start:]:
        m = re.match(r"^\| `([A-Za-z]+)` \| [^|]* \| (.*) \|$", line)
        if not m:
            break
        found[m.group(1)] = m.group(2)
    return found


def reader_keys(header):
    """The key names of the reader's table, in its order."""
    return re.findall(r'^    (?:SwitchKey|NumberKey|TextKey)\("([A-Za-z]+)"', header, re.M)


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--rules", required=True)
    ap.add_argument("--module", required=True)
    ap.add_argument("--output", required=True)
    args = ap.parse_args()
    read = lambda p: open(p, encoding="utf-8").read()
    html = read(args.source + "/page/settings.html")
    style = read(args.source + "/page/settings.css")
    table = effects(read(args.source + "/README.md"))
    keys = reader_keys(read(args.source + "/src/frame/config_reader.h"))
    for name, have, want in (("lacks", keys, table), ("has keys the reader does not know:", table, keys)):
        odd = [k for k in have if k not in want]
        if odd:
            sys.exit("build_page.py: the README's settings table %s %s" % (name, " ".join(odd)))
    script_source = read(args.source + "/page/settings.js")
    # "</" never occurs inside the inlined script, so it cannot end the element.
    module = base64.b64encode(open(args.module, "rb").read()).decode()
    script = (read(args.rules) + "\nconst HQX_MODULE = '" + module + "';\nconst HQX_EFFECTS = " + json.dumps(table, sort_keys=True)
              + ";\n" + script_source)
    script = script.replace("</", "<\\/")
    csp = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; img-src data:; "
           "connect-src 'none'; form-action 'none'; base-uri 'none'" % (sha256(script), sha256(style)))
    for name, value in (("CSP", csp), ("STYLE", style), ("SCRIPT", script)):
        marker = "@" + name + "@"
        if html.count(marker) != 1:
            sys.exit("build_page.py: settings.html must hold %s once" % marker)
        html = html.replace(marker, value)
    size = len(html.encode())
    if size >= LARGEST_PAGE:
        sys.exit("build_page.py: the page is %d bytes, more than %d" % (size, LARGEST_PAGE))
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write(html)
    print("settings.html: %d bytes" % size)


if __name__ == "__main__":
    main()
