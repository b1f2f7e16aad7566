#!/usr/bin/env python3
"""plux's exports loaded into the programs they are written for.

For the sample configuration and a generated one in which most but not all
area nodes and uplinks have a link record, each compared with plux's own
--json of the same configuration:
- binkd: the binkd export loads as binkd's whole configuration (binkd -d
  exits 0), and its dump lists every own address, the sysop, and a node for
  every link and every uplink that is not an own address, a link with its
  PKT password;
- CrashMail II: the crashmail export loads without a configuration error
  (crashmail SETTINGS FILE exits 0), and crashexport writes from it an
  AREAS.BBS in which every echo area has exactly its nodes that have a link
  record;
- plux's areas.bbs export lists every echo area with exactly those nodes.
Exits 77 (skipped) where binkd or CrashMail is not installed.

  export_programs_test.py PLUX MAKE_SAMPLE MAKE_CONFIG
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fido_address import parse_address  # noqa: E402

PLUX, MAKE_SAMPLE, MAKE_CONFIG = sys.argv[1:4]
for program in ("binkd", "crashmail", "crashexport"):
    if shutil.which(program) is None:
        print(f"SKIPPED: {program} is not installed (apt-get install binkd crashmail)")
        sys.exit(77)

# The directories of the sample's and the generator's Path section, below drive C:.
DIRECTORIES = ["FD/MAIL", "FD/INBOUND", "FD/OUTBOUND", "CORVANE/BAD"]
failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def writable(address):
    zone, net, node, point = parse_address(address)
    return zone >= 1 and min(net, node, point) >= 0


def run(args, cwd, env, where):
    result = subprocess.run(args, cwd=cwd, env=env, capture_output=True)
    if result.returncode != 0:
        fail(where, f"{args[0]} exited {result.returncode}: {result.stdout!r} {result.stderr!r}")
    return result


class Expected:
    """What each export must carry, from plux's own --json."""

    def __init__(self, document):
        system = document["system"]
        self.sysop = system["sysop_name"]
        own = [system["main_address"]] + system["akas"]
        self.own = list(dict.fromkeys(a for a in own if writable(a)))
        first_links = {}
        for link in document["links"]:
            if writable(link["address"]):
                first_links.setdefault(parse_address(link["address"]), link["pkt_password"])
        self.links = first_links
        self.uplinks = {parse_address(u["address"]) for u in document["uplinks"]
                        if writable(u["address"])}
        self.areas = {}
        for area in document["echo_areas"]:
            name = area["name"]
            assert re.fullmatch(r"[!-~]+", name) and name.upper() not in map(str.upper, self.areas), \
                f"the fixture's area names are all tags, each once: {name!r}"
            nodes = [parse_address(n) for n in area["nodes"] if writable(n)]
            self.areas[name] = list(dict.fromkeys(n for n in nodes if n in self.links))
        linked = sum(len(nodes) for nodes in self.areas.values())
        listed = sum(len(area["nodes"]) for area in document["echo_areas"])
        assert 0 < linked < listed, "the fixture has area nodes with and without a link record"


def binkd_takes(password):
    """Whether binkd reads the password as one: printable ASCII without a
    comma (its separator), not beginning with "-" (an option), not blank."""
    return (re.fullmatch(r"[ -~]+", password) is not None and "," not in password
            and not password.startswith("-") and password.strip() != "")


def check_binkd(work, export, expected, where):
    """The export loaded alone, as binkd's whole configuration."""
    config = export
    dump = run(["binkd", "-d", config], work, os.environ, where + " binkd -d").stdout.decode()
    sections, current = {}, None
    for line in dump.splitlines():
        if line and not line[0].isspace():
            current = line.split()[0]
            sections[current] = [line[25:].strip()] if line[25:].strip() else []
        elif current is not None:
            sections[current].append(line.strip())
    if [parse_address(a) for a in sections.get("address", [])] != \
            [parse_address(a) for a in expected.own]:
        fail(where, f"binkd's addresses {sections.get('address')} are not {expected.own}")
    if sections.get("sysop") != [json.dumps(expected.sysop, ensure_ascii=False)]:
        fail(where, f"binkd's sysop {sections.get('sysop')} is not {expected.sysop!r}")
    # A node line of the dump: the address (cut to 20 characters), the hosts,
    # the passwords (one when all three are the same), flavour, boxes.
    nodes = {}
    for line in sections.get("node", []):
        address, hosts, password = line.split()[:3]
        nodes[address] = password
    wanted = {}
    own = {parse_address(a) for a in expected.own}
    for address in (expected.links.keys() | expected.uplinks) - own:
        zone, net, node, point = address
        text = f"{zone}:{net}/{node}" + (f".{point}" if point else "")
        password = expected.links.get(address, "")
        wanted[f"{text}@fidonet"[:20]] = password if binkd_takes(password) else "-,-,-"
    if nodes != wanted:
        missing = {a: p for a, p in wanted.items() if nodes.get(a) != p}
        extra = {a: p for a, p in nodes.items() if wanted.get(a) != p}
        fail(where, f"binkd's nodes differ: wanted {missing}, read {extra}")


def areas_bbs(path):
    """The first line that is no comment, and the nodes of each tag."""
    first, areas = None, {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.rstrip("\n")
            if line.startswith(";") or not line.strip():
                continue
            if first is None:
                first = line
                continue
            fields = line.split()
            areas[fields[1]] = [parse_address(n) for n in fields[2:]]
    return first, areas


def check_areas(where, program, areas, expected, leave_out=()):
    for tag in leave_out:
        areas.pop(tag, None)
    if areas != expected.areas:
        wrong = sorted(tag for tag in areas.keys() | expected.areas.keys()
                       if areas.get(tag) != expected.areas.get(tag))
        fail(where, f"{program}'s areas differ from --json's in {wrong[:5]}")


def check(name, make, env):
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, "config")
        drive_c = os.path.join(work, "c")
        for directory in DIRECTORIES:
            os.makedirs(os.path.join(drive_c, directory))
        make(config)
        env = dict(env, PLUX_DRIVE_C=drive_c)
        document = json.loads(run([PLUX, "-q", "--json"], config, env, name + " --json").stdout)
        expected = Expected(document)

        exports = {}
        for format in ("binkd", "crashmail", "areas.bbs"):
            exports[format] = os.path.join(work, format + ".out")
            run([PLUX, "-q", "--export=" + format, exports[format]], config, env,
                f"{name} --export={format}")

        check_binkd(work, exports["binkd"], expected, name)

        loaded = run(["crashmail", "SETTINGS", exports["crashmail"]], work, env,
                     name + " crashmail")
        if b"Configuration error" in loaded.stdout + loaded.stderr:
            fail(name, f"crashmail: {loaded.stdout!r}")
        listed = os.path.join(work, "crashexport.bbs")
        run(["crashexport", exports["crashmail"], listed, "AREASBBS"], work, env,
            name + " crashexport")
        first, areas = areas_bbs(listed)
        if first != "Default origin ! " + expected.sysop:
            fail(name, f"crashexport's first line is {first!r}")
        check_areas(name, "crashexport", areas, expected, leave_out=("BAD", "NETMAIL"))

        first, areas = areas_bbs(exports["areas.bbs"])
        if not first.endswith(" ! " + expected.sysop):
            fail(name, f"the areas.bbs export's first line is {first!r}")
        check_areas(name, "the areas.bbs export", areas, expected)


base_env = {k: v for k, v in os.environ.items() if not k.startswith("PLUX_DRIVE_")}
check("the sample", lambda dir: subprocess.run([MAKE_SAMPLE, dir], check=True), base_env)
# crashexport writes no more than about a thousand characters to a line of its
# AREAS.BBS, so these areas have 25 nodes each, 3 of them without a link.
for seed in ("7", "8"):
    check(f"the configuration of seed {seed}",
          lambda dir: subprocess.run([MAKE_CONFIG, "--scale", "0.005", "--seed", seed, "--linked",
                                      "--unlinked", "3", "--paths", dir], check=True), base_env)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
