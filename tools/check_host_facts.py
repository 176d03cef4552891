#!/usr/bin/python3
"""Every host fact is typed once: in one host header of the plug-in.

The host headers are src/host/*.h, src/<feature>/*_host.h and
src/<feature>/*_routines.h. Fails, naming FILE:LINE, when a file under src/,
substitute_host/ or wine_check/ types a host fact that a host header already
names:
  - a constant holding an address of the host's executable or data
    (0x400000 and up, below 0x1000000) that a host header defines;
  - a constant with the name and the value of a host header's constant (a
    field offset typed again);
  - a raw address in a site table (src/<feature>/*_sites.h) that a host
    header names.
Test-only values (a fake's result, an address the plug-in does not know) are
not host facts of the plug-in and pass. Among the host headers, the first
definition in the order below holds the fact and a later one is reported.

Usage: check_host_facts.py [SOURCE_ROOT]   (the repository, by default .)
"""

import os
import re
import sys

CONSTANT = re.compile(
    r"\bconstexpr\s+(?:std::)?(?:u?int(?:8|16|32|64)_t|uintptr_t|size_t|unsigned)\s+"
    r"(k\w+)\s*=\s*(0[xX][0-9A-Fa-f]+)\b")
LITERAL = re.compile(r"\b0[xX][0-9A-Fa-f]+\b")
ADDRESS_LOW, ADDRESS_HIGH = 0x400000, 0x1000000
SCANNED = ("src", "substitute_host", "wine_check")
SOURCE_ENDINGS = (".h", ".cpp", ".S")
NAMESPACE = re.compile(r"^\s*namespace\s+(\w+)\s*\{")


def is_address(value):
    return ADDRESS_LOW <= value < ADDRESS_HIGH


def is_host_header(path):
    parts = path.split("/")
    if len(parts) != 3 or parts[0] != "src" or not path.endswith(".h"):
        return False
    name = parts[2]
    return parts[1] == "host" or name.endswith("_host.h") or name.endswith("_routines.h")


def is_site_table(path):
    parts = path.split("/")
    return len(parts) == 3 and parts[0] == "src" and parts[2].endswith("_sites.h")


def code_of(line):
    """The line without its trailing // comment."""
    return line.split("//", 1)[0]


def sources(root):
    found = []
    for top in SCANNED:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    found.append(os.path.relpath(os.path.join(folder, name), root))
    # Host headers first, the shared ones (src/host/) before a feature's.
    return sorted(found, key=lambda p: (not is_host_header(p), not p.startswith("src/host/"), p))


def read_lines(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def main():
    if len(sys.argv) > 2:
        print("usage: check_host_facts.py [SOURCE_ROOT]", file=sys.stderr)
        return 2
    root = sys.argv[1] if len(sys.argv) == 2 else "."
    files = sources(root)
    if not files:
        print(f"check_host_facts: no sources under {root}", file=sys.stderr)
        return 2

    by_value = {}  # address -> (name, where) of the host header's constant
    by_name = {}  # (name, value) -> (name, where)
    problems = []

    def known(name, value):
        if is_address(value) and value in by_value:
            return by_value[value]
        if (name, value) in by_name:
            return by_name[(name, value)]
        return None

    for path in files:
        header = is_host_header(path)
        space = ""
        for number, line in enumerate(read_lines(root, path), 1):
            code = code_of(line)
            where = f"{path}:{number}"
            opened = NAMESPACE.match(code)
            if opened:
                space = opened.group(1) + "::"
            for match in CONSTANT.finditer(code):
                name, value = match.group(1), int(match.group(2), 16)
                holder = known(name, value)
                if holder:
                    problems.append(f"{where}: {name} = {value:#x} is already "
                                    f"{holder[0]} ({holder[1]}); use that constant")
                elif header:
                    if is_address(value):
                        by_value[value] = (space + name, where)
                    by_name[(name, value)] = (space + name, where)
            if is_site_table(path) and not CONSTANT.search(code):
                for match in LITERAL.finditer(code):
                    value = int(match.group(0), 16)
                    if is_address(value) and value in by_value:
                        name, held = by_value[value]
                        problems.append(f"{where}: the address {value:#x} is "
                                        f"{name} ({held}); name it in the table")

    for problem in problems:
        print(problem)
    if problems:
        print(f"host facts: {len(problems)} typed again; each belongs in one host header")
        return 1
    print(f"host facts: {len(by_name)} in the host headers, none typed again "
          f"in {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
