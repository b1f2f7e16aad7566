#!/usr/bin/env python3
"""plux's exports of hostile configurations read back by their own readers.

For COUNT configurations written by plux_make_hostile (every kind of byte in
every text, reserved tags, duplicate names and addresses, DOS paths of every
kind), each read in a working directory of its own, some of them deep and
named to inject lines ("node 9:9/9 - INJECTED", 'BEFORETOSS "touch PWNED"'):
- no line of an export is longer than its reader reads whole, and a comment
  says nothing to the reader;
- binkd -d loads the binkd export (with the directories it names made, and
  wrapped with what it lacks where a note left a line out) and exits 0, and CrashMail II loads the crashmail export without a
  configuration error;
- what the readers read equals plux's own --json, or a note in the export
  names the record that differs: the addresses and the sysop, each link's
  node line and password, each uplink's node line, each echo area's tag and
  nodes; and so for the areas.bbs export as a reader splits its lines, whose
  first line is "origin ! sysop" with no ";" first and no line a blank at
  either end.
Exits 77 (skipped) where binkd or CrashMail is not installed.

  export_hostile_test.py PLUX MAKE_HOSTILE COUNT
"""
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

PLUX, MAKE_HOSTILE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
COUNT = int(sys.argv[3])
for program in ("binkd", "crashmail", "crashexport"):
    if shutil.which(program) is None:
        print(f"SKIPPED: {program} is not installed (apt-get install binkd crashmail)")
        sys.exit(77)

LINE_LIMITS = {"binkd": 1024, "crashmail": 3999}
COMMENT = {"binkd": "#", "crashmail": ";", "areas.bbs": ";"}
TIMEOUT = 60


def parse_address(text):
    match = re.fullmatch(r"(-?\d+):(-?\d+)/(-?\d+)(?:\.(-?\d+))?(?:@\S*)?", text)
    if match is None:
        return None
    return tuple(int(word or 0) for word in match.groups())


def writable(address):
    zone, net, node, point = address
    return zone >= 1 and min(net, node, point) >= 0


def run(args, cwd, env):
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, timeout=TIMEOUT)


class Export:
    def __init__(self, path, format):
        with open(path, "rb") as raw:
            self.bytes = raw.read()
        self.text = self.bytes.decode("utf-8")
        self.lines = self.text.split("\n")
        self.marker = COMMENT[format]
        self.notes = [line for line in self.lines if line.startswith(self.marker + " ")]
        self.settings = [line for line in self.lines if line and not line.startswith(self.marker)]

    def noted(self, file, record, *words):
        prefix = f"{self.marker} {file}:{record}: "
        return any(n.startswith(prefix) and all(w in n for w in words) for n in self.notes)


def deep_directory(root, rng):
    """A working directory whose name is long, and made to inject lines."""
    bait = rng.choice(["node 9:9\u002f9 - INJECTED", 'BEFORETOSS "touch PWNED"', "%HOME%x",
                       "a b;c#d", "\u00e9\u00e9\u00e9"])
    target = rng.choice([900, 990, 1010, 1030, 1100, 2000, 3950, 3990, 4040])
    parts, length = [], len(root)
    while length < target - 260:
        part = "d" * rng.randint(100, 250)
        parts.append(part)
        length += len(part) + 1
    last = "x" * max(1, target - length - 1 - len(bait.encode())) + bait
    parts.append(last[:250] if len(last.encode()) > 250 else last)
    return os.path.join(root, *parts)


def check_lines(where, format, export, failures):
    limit = LINE_LIMITS.get(format)
    for line in export.lines:
        if limit is not None and len(line.encode()) > limit:
            failures.append(f"{where}: {format}: a line of {len(line.encode())} bytes")
            return
        if any(ord(c) < 32 or ord(c) == 127 for c in line):
            failures.append(f"{where}: {format}: a control character in {line!r}")
            return
    for line in export.settings:
        if format == "binkd" and re.search(r"(?<!%)%(%%)*(?!%)", line):
            failures.append(f"{where}: binkd: an undoubled % in {line!r}")
        if format == "crashmail" and line.split(" ")[0] in ("BEFORETOSS", "AFTERTOSS"):
            failures.append(f"{where}: crashmail: {line!r}")


unjudged = []  # configurations whose binkd directories cannot be made


def binkd_word(text):
    """The first word of `text` as binkd reads it: quoted with \\" and \\\\,
    and %% for one %."""
    if not text.startswith('"'):
        return text.split(" ")[0].replace("%%", "%")
    match = re.match(r'"((?:[^"\\]|\\.)*)"', text)
    return re.sub(r"\\(.)", r"\1", match.group(1)).replace("%%", "%")


def binkd_dump(work, export, expected_own):
    """binkd -d on the export, with what a fragment of binkd.cfg lacks, once
    the directories it names exist (binkd refuses a missing one)."""
    keywords = {line.split(" ")[0] for line in export.settings}
    for line in export.settings:
        for keyword in ("domain fidonet ", "inbound "):
            if line.startswith(keyword):
                try:
                    os.makedirs(binkd_word(line[len(keyword):]), exist_ok=True)
                except OSError:
                    return None  # a file there (another seed's log): no directory can be
    outbound = os.path.join(work, "outbound")
    inbound = os.path.join(work, "inbound")
    os.makedirs(inbound, exist_ok=True)
    lines = []
    if "domain" not in keywords:
        lines.append(f"domain fidonet {outbound} 2")
        for zone in sorted({a[0] for a in expected_own} - set(range(1, 7))):
            lines.append(f"domain zone{zone} {outbound}_{zone} {zone}")
    for keyword, value in (("sysname", '"plux test"'), ("location", '"Test"'),
                           ("nodeinfo", '"TCP,BINKP"'), ("inbound", inbound)):
        if keyword not in keywords:
            lines.append(f"{keyword} {value}")
    lines.append(f"include {export.path}")
    if "address" not in keywords:
        lines.append("address 1:1/1")
    if "sysop" not in keywords:
        lines.append('sysop "fallback"')
    config = os.path.join(work, "binkd-test.cfg")
    with open(config, "w") as out:
        out.write("\n".join(lines) + "\n")
    return run(["binkd", "-d", config], work, os.environ)


def check_binkd(where, work, export, document, failures):
    expected_own = [parse_address(a) for a in
                    [document["system"]["main_address"]] + document["system"]["akas"]]
    expected_own = [a for a in expected_own if a and writable(a)]
    result = binkd_dump(work, export, expected_own)
    if result is None:
        unjudged.append(where)
        return
    if result.returncode != 0:
        failures.append(f"{where}: binkd -d exited {result.returncode}: "
                        f"{result.stdout[-300:]!r} {result.stderr[-300:]!r}")
        return
    dump = result.stdout.decode("utf-8", "replace")
    sections, current = {}, None
    for line in dump.splitlines():
        if line and not line[0].isspace():
            current = line.split()[0]
            sections[current] = [line[25:]] if line[25:].strip() else []
        elif current is not None:
            sections[current].append(line)
    if any("9:9/9" in line for line in sections.get("node", [])):
        failures.append(f"{where}: binkd read an injected node")
    read_own = {parse_address(a.split("@")[0]) for line in sections.get("address", [])
                for a in line.split()}
    system = document["system"]
    for index, text in enumerate([system["main_address"]] + system["akas"]):
        address = parse_address(text)
        label = "main address" if index == 0 else f"AKA {index}"
        if address not in read_own and address != (0, 0, 0, 0) and \
                not export.noted("corvane.dat", 1, label + " " + text):
            failures.append(f"{where}: binkd has no address {text}, and no note says why")
    origin = document["system"]["origin_line"]
    sysop = document["system"]["sysop_name"]
    read = sections.get("sysname", [""])[0].strip()
    if read not in (f'"{origin}"', f'"{sysop}"') and \
            not export.noted("corvane.dat", 1, "origin line") and \
            not export.noted("corvane.dat", 1, "sysop name"):
        failures.append(f"{where}: binkd's sysname {read} is neither {origin!r} nor {sysop!r}")
    read = sections.get("sysop", [""])[0].strip()
    if read != f'"{sysop}"' and not export.noted("corvane.dat", 1, "sysop name"):
        failures.append(f"{where}: binkd's sysop {read} is not {sysop!r}, and no note says so")
    nodes = {}
    for line in sections.get("node", []):
        match = re.fullmatch(r"\s+(\S+)\s+(\S+) (.*) (\S) (\S+) (\S+)", line)
        if match:
            nodes[parse_address(match.group(1).split("@")[0])] = match.group(3)
    for record, link in enumerate(document["links"], 1):
        address = parse_address(link["address"])
        password = link["pkt_password"]
        wanted = password if password.strip() else "-,-,-"
        if nodes.get(address) != wanted and not export.noted("links.dat", record, "link"):
            failures.append(f"{where}: binkd reads link {record} ({link['address']}) with "
                            f"{nodes.get(address)!r}, not {wanted!r}, and no note says so")
    for record, uplink in enumerate(document["uplinks"], 1):
        address = parse_address(uplink["address"])
        if address not in nodes and not export.noted("forward.dat", record, "uplink"):
            failures.append(f"{where}: binkd has no node for uplink {record}, and no note")


def crashexport_areas(path):
    areas, first = {}, None
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            line = line.rstrip("\n")
            if line.startswith(";") or not line.strip():
                continue
            if first is None:
                first = line
                continue
            # path tag node...: the path may hold blanks, the tag and the
            # nodes do not.
            fields = line.split()
            nodes = len(fields)
            while nodes > 0 and parse_address(fields[nodes - 1]) is not None:
                nodes -= 1
            areas[fields[nodes - 1]] = [parse_address(n) for n in fields[nodes:]]
    return first, areas


def check_crashmail(where, work, export, document, failures):
    loaded = run(["crashmail", "SETTINGS", export.path], work, os.environ)
    said = (loaded.stdout + loaded.stderr).decode("utf-8", "replace")
    if "Configuration error" in said:
        failures.append(f"{where}: crashmail: {said.strip()[:300]!r}")
        return
    if loaded.returncode != 0:
        # Only a log file CrashMail cannot open stops it: a LOGFILE line left
        # out with a note, or one that names a directory or a file in a
        # directory that does not exist, as the configuration says.
        logfile = [l for l in export.settings if l.startswith("LOGFILE ")]
        if "Failed to open logfile" in said and (
                (not logfile and export.noted("corvane.dat", 1, "no LOGFILE line")) or
                (logfile and (os.path.isdir(json.loads(logfile[0][8:])) or
                              not os.path.isdir(os.path.dirname(json.loads(logfile[0][8:])))))):
            return
        failures.append(f"{where}: crashmail exited {loaded.returncode}: {said.strip()[:300]!r}")
        return
    listed = os.path.join(work, "crashexport.bbs")
    result = run(["crashexport", export.path, listed, "AREASBBS"], work, os.environ)
    if result.returncode != 0:
        failures.append(f"{where}: crashexport exited {result.returncode}")
        return
    first, areas = crashexport_areas(listed)
    sysop = document["system"]["sysop_name"]
    if first != "Default origin ! " + (sysop or "Sysop") and not export.noted(
            "corvane.dat", 1, "sysop name"):
        failures.append(f"{where}: crashexport's first line is {first!r}, sysop {sysop!r}")
    for record, area in enumerate(document["echo_areas"], 1):
        name = area["name"]
        if export.noted("echos.dat", record, "no AREA") or \
                export.noted("echos.dat", record, "no second AREA"):
            continue
        if name not in areas:
            if not export.noted("echos.dat", record, "area"):
                failures.append(f"{where}: CrashMail has no area {name!r} of record {record}, "
                                "and no note says why")
            continue
        read = areas.pop(name)
        for node in area["nodes"]:
            address = parse_address(node)
            if address not in read and not export.noted("echos.dat", record, "node " + node):
                failures.append(f"{where}: area {name!r} lacks node {node}, and no note says why")
    for name in areas:
        if name not in ("BAD", "NETMAIL"):
            failures.append(f"{where}: CrashMail has an area {name!r} that --json has not")


def check_areas_bbs(where, export, document, failures):
    """The first line and each area's line, as a reader splits them."""
    first = export.settings[0] if export.settings else ""
    if first.startswith(";") or first != first.strip(" ") or " ! " not in f" {first} ":
        failures.append(f"{where}: areas.bbs: the first line is {first!r}")
    for line in export.settings:
        if line != line.strip(" "):
            failures.append(f"{where}: areas.bbs: a blank at an end of {line!r}")
    areas = {}
    for line in export.settings[1:]:
        fields = line.split(" ")
        areas[fields[1]] = {parse_address(n) for n in fields[2:]}
    for record, area in enumerate(document["echo_areas"], 1):
        prefix = f"; echos.dat:{record}: "
        if any(n.startswith(prefix) and n.endswith("; left out") and ": node " not in n
               for n in export.notes):
            continue  # the area is left out, and its note says why
        if area["name"] not in areas:
            if not export.noted("echos.dat", record, "area"):
                failures.append(f"{where}: areas.bbs has no area of record {record}, "
                                "and no note says why")
            continue
        for node in area["nodes"]:
            if parse_address(node) not in areas[area["name"]] and \
                    not export.noted("echos.dat", record, "node " + node):
                failures.append(f"{where}: areas.bbs: area of record {record} lacks {node}, "
                                "and no note says why")


def check_one(seed, root, drive_c):
    failures = []
    rng = random.Random(seed)
    where = f"seed {seed}"
    source = os.path.join(root, "configs", str(seed))
    work = os.path.join(root, "work", str(seed))
    os.makedirs(work)
    config = deep_directory(os.path.join(work, "w"), rng) if seed % 3 == 0 else \
        os.path.join(work, "config")
    shutil.copytree(source, config)
    env = dict(os.environ, PLUX_DRIVE_C=drive_c)
    env.pop("PLUX_DRIVE_D", None)
    document = run([PLUX, "-q", "--json"], config, env)
    if document.returncode != 0:
        return [f"{where}: --json exited {document.returncode}: {document.stderr!r}"]
    document = json.loads(document.stdout)
    exports = {}
    for format in ("binkd", "crashmail", "areas.bbs"):
        path = os.path.join(work, format + ".out")
        result = run([PLUX, "-q", "--export=" + format, path], config, env)
        if result.returncode != 0:
            failures.append(f"{where}: --export={format} exited {result.returncode}: "
                            f"{result.stderr!r}")
            continue
        exports[format] = Export(path, format)
        exports[format].path = path
        check_lines(where, format, exports[format], failures)
    if "binkd" in exports:
        check_binkd(where, work, exports["binkd"], document, failures)
    if "crashmail" in exports:
        check_crashmail(where, work, exports["crashmail"], document, failures)
    if "areas.bbs" in exports:
        check_areas_bbs(where, exports["areas.bbs"], document, failures)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    with tempfile.TemporaryDirectory() as root:
        subprocess.run([MAKE_HOSTILE, "1", str(COUNT), os.path.join(root, "configs")], check=True)
        drive_c = os.path.join(root, "c")
        for directory in ["FD"] + [f"FD/DIR{n}" for n in range(5)]:
            os.makedirs(os.path.join(drive_c, directory))
        failures = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            for result in pool.map(lambda seed: check_one(seed, root, drive_c),
                                   range(1, COUNT + 1)):
                failures += result
        for failure in failures[:60]:
            print(failure)
        print(f"{COUNT} hostile configurations, {len(failures)} differences without a note; "
              f"binkd not run on {len(unjudged)}, whose inbound or outbound is a file")
        return 1 if failures else 0


sys.exit(main())
