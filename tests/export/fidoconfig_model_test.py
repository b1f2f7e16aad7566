#!/usr/bin/env python3
"""plux's fidoconfig export read by a model of the format, and by Husky's own
parser where it is installed.

The model is written from the fidoconfig manual: a line whose first word is a
keyword; "#" first, or between blanks, begins a comment; " \\" at a line's end
joins the next line; text between backticks is a command and [NAME] a
variable on every line that is no comment; a Link section holds the link
keywords until the next keyword that is none; Pack before the first Link and
a Packer only of a defined Pack; every Address before the first area;
OurAka one of the Addresses; an EchoArea's tag, then passthrough, its
options (-a an Address, -g a group, -d a quoted description) and its nodes,
each the Aka of a Link above it and none of the system's addresses; tags
unique, letter case ignored, and none the netmail, bad-mail or dupe area's;
and a node receives an area's mail only with the area's group in its
AccessGrp. For the sample and generated configurations, what the model reads
is compared with plux's own --json of the same configuration: every own
address, link, password, uplink request file and area with exactly its
linked nodes.

Then the exports of hostile configurations (every kind of byte in every
text, paths of every kind) are read by the model too: whatever they hold, no
line is read as anything but what it says.

  fidoconfig_model_test.py PLUX MAKE_SAMPLE MAKE_CONFIG MAKE_HOSTILE [--tparser]

With --tparser, each export is also loaded by Husky's tparser, which must
exit 0 and list the same links and areas with the same nodes; exits 77
(skipped) where tparser is not on PATH (it is not packaged for Debian).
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

PLUX, MAKE_SAMPLE, MAKE_CONFIG, MAKE_HOSTILE = sys.argv[1:5]
TPARSER = "--tparser" in sys.argv[5:]
if TPARSER and shutil.which("tparser") is None:
    print("SKIPPED: Husky's tparser is not on PATH (it is not packaged for Debian)")
    sys.exit(77)

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def husky_takes(address):
    """An address Husky's parser takes: zone and net from 1, no negative
    word, no point of a net host (node 0)."""
    zone, net, node, point = address
    return zone >= 1 and net >= 1 and node >= 0 and point >= 0 and not (node == 0 and point)


def reads_as_itself(text, quoted=False, word=False):
    """Whether the parser reads `text`, written after a blank, as itself."""
    if re.search(r"[\x00-\x1f\x7f`]", text) or re.search(r"\[.*\]", text):
        return False
    if re.search(r"(^| )#( |$)", text) or re.search(r"(^| )\\$", text):
        return False
    if word and " " in text:
        return False
    if not quoted and (text != text.strip(" ")):
        return False
    if quoted and '"' in text:
        return False
    return True


LINK_KEYWORDS = {"aka", "ouraka", "password", "pktpwd", "areafixpwd", "packer",
                 "echomailflavour", "accessgrp", "areafixforwardrequests", "areafixfwdfile",
                 "linkgrp"}
KEYWORDS = LINK_KEYWORDS | {
    "link", "name", "sysop", "location", "origin", "address", "inbound", "protinbound",
    "outbound", "tempinbound", "tempoutbound", "logfiledir", "dupehistorydir", "msgbasedir",
    "pack", "unpack", "netmailarea", "badarea", "dupearea", "echoarea"}
PLACES = {"inbound", "protinbound", "outbound", "tempinbound", "tempoutbound", "logfiledir",
          "dupehistorydir", "msgbasedir"}


class Model:
    """What Husky's programs read in a fidoconfig file, by the manual."""

    def __init__(self, path, where):
        self.where = where
        self.addresses, self.places, self.packs = [], {}, set()
        self.links, self.areas, self.special = {}, {}, {}
        link = None
        areas_begun = False
        with open(path, encoding="utf-8") as text:
            lines = text.read().split("\n")
        for number, line in enumerate(lines, 1):
            at = f"{where}: line {number}"
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if re.search(r"`|\[.*\]|(^| )#( |$)|(^| )\\$|[\x00-\x1f\x7f]", line):
                fail(at, f"the parser would read something else: {line!r}")
                continue
            keyword, _, value = line.partition(" ")
            key = keyword.lower()
            if key not in KEYWORDS:
                fail(at, f"unknown keyword {keyword!r}")
                continue
            if key in LINK_KEYWORDS:
                if link is None:
                    fail(at, f"{keyword} outside a Link section")
                    continue
                self.link_keyword(link, key, value, at)
                continue
            link = None
            if key == "link":
                link = {"name": value, "accessgrp": None, "forward": False}
                continue
            if key == "address":
                if areas_begun:
                    fail(at, "an Address after an area")
                address = parse_address(value)
                if not husky_takes(address):
                    fail(at, f"Address {value} is refused by the parser")
                self.addresses.append(address)
            elif key in PLACES:
                self.places[key] = value
            elif key == "pack":
                if self.links:
                    fail(at, "a Pack after the first Link")
                name, _, command = value.partition(" ")
                if "$a" not in command or "$f" not in command:
                    fail(at, f"Pack {name} names no $a and $f")
                self.packs.add(name.lower())
            elif key == "unpack":
                if not re.fullmatch(r'"[^"]*\$a[^"]*" -?\d+ ([0-9a-f?]{2})+', value):
                    fail(at, f"Unpack {value!r} is not \"call\" offset hex")
            elif key in ("netmailarea", "badarea", "dupearea"):
                areas_begun = True
                words = value.split(" ")
                self.special[key] = words[0]
                if len(words) < 2 or not words[1].startswith("/"):
                    fail(at, f"{keyword} has no message base path")
            elif key == "echoarea":
                areas_begun = True
                self.echo_area(value, at)

    def link_keyword(self, link, key, value, at):
        if key == "aka":
            address = parse_address(value)
            if not husky_takes(address):
                fail(at, f"Aka {value} is refused by the parser")
            if address in self.addresses:
                fail(at, f"Aka {value} is an address of this system")
            if address in self.links:
                fail(at, f"a second Link for {value}")
            link["aka"] = address
            self.links[address] = link
        elif key == "ouraka":
            if parse_address(value) not in self.addresses:
                fail(at, f"OurAka {value} is no Address")
            link["ouraka"] = parse_address(value)
        elif key in ("password", "pktpwd", "areafixpwd"):
            if value and not reads_as_itself(value):
                fail(at, f"{key} {value!r} is not read as itself")
            if key == "pktpwd" and len(value) > 8:
                fail(at, f"PktPwd {value!r} is longer than 8")
            link[key] = value
        elif key == "packer":
            if value not in self.packs:
                fail(at, f"Packer {value} has no Pack above it")
            link["packer"] = value
        elif key == "echomailflavour":
            if value not in ("normal", "hold", "direct", "crash"):
                fail(at, f"EchoMailFlavour {value}")
        elif key == "accessgrp":
            link["accessgrp"] = value.split(",")
        elif key == "areafixforwardrequests":
            link["forward"] = value == "on"
        elif key == "areafixfwdfile":
            if not os.path.isfile(value):
                fail(at, f"AreafixFwdFile {value} does not exist")
            link["fwdfile"] = value
        elif key == "linkgrp":
            link["linkgrp"] = value

    def echo_area(self, value, at):
        match = re.fullmatch(r'(\S+) passthrough((?: -a \S+)?)( -g \S+)((?: -d "[^"]*")?)'
                             r'((?: \S+)*)', value)
        if match is None:
            fail(at, f"EchoArea {value!r} is not tag passthrough [-a] -g [-d] nodes")
            return
        tag, aka, group, description, nodes = match.groups()
        if not reads_as_itself(tag, word=True):
            fail(at, f"tag {tag!r} is not read as itself")
        if description and not reads_as_itself(description[5:-1], quoted=True):
            fail(at, f"description {description!r} is not read as itself")
        if aka and parse_address(aka[4:]) not in self.addresses:
            fail(at, f"-a {aka[4:]} is no Address")
        if tag.upper() in (t.upper() for t in self.areas):
            fail(at, f"tag {tag} is given twice, letter case ignored")
        if tag.upper() in (t.upper() for t in self.special.values()):
            fail(at, f"tag {tag} is a special area's")
        group = group[4:]
        listed = []
        for text in nodes.split():
            node = parse_address(text)
            if node in self.addresses:
                fail(at, f"node {text} is an address of this system")
            elif node not in self.links:
                fail(at, f"node {text} has no Link above it")
            else:
                granted = self.links[node]["accessgrp"]
                if granted is not None and group not in granted:
                    fail(at, f"node {text} lacks the area's group {group} in AccessGrp")
            listed.append(node)
        self.areas[tag] = {"nodes": listed, "group": group,
                           "description": description[5:-1] if description else None}


def group_name(letter):
    """The Husky group of Corvane's group letter as --json shows it."""
    if "A" <= letter <= "Z" or "a" <= letter <= "z":
        return letter
    code = ord(letter)
    return f"G{code - 65}" if code < 128 else None


class Expected:
    """What the export must carry, from plux's own --json."""

    def __init__(self, document, drive_c):
        system = document["system"]
        own = [system["main_address"]] + system["akas"]
        self.own = list(dict.fromkeys(
            a for a in map(parse_address, own) if husky_takes(a)))
        self.links = {}
        for link in document["links"]:
            address = parse_address(link["address"])
            if not husky_takes(address) or address in self.own or address in self.links:
                continue
            pkt = link["pkt_password"]
            areafix = link["areafix_password"]
            self.links[address] = {
                "password": pkt if reads_as_itself(pkt) and pkt.isascii() else "",
                "areafixpwd": areafix if reads_as_itself(areafix) and areafix.isascii() else "",
            }
        self.uplinks = {}
        for uplink in document["uplinks"]:
            address = parse_address(uplink["address"])
            if address in self.links and address not in self.uplinks:
                dos = uplink["echo_list"]
                path = None
                if dos[:3].upper() == "C:\\":
                    candidate = os.path.join(drive_c, *dos[3:].split("\\"))
                    path = candidate if os.path.isfile(candidate) else None
                self.uplinks[address] = path
        self.areas = {}
        specials = {"NETMAIL", "BAD", "DUPE"}
        for area in document["echo_areas"]:
            tag = area["name"]
            if (not re.fullmatch(r"[!-~]+", tag) or not reads_as_itself(tag, word=True)
                    or tag.startswith('"') or tag.upper() in specials
                    or tag.upper() in (t.upper() for t in self.areas)):
                continue
            nodes = []
            for text in area["nodes"]:
                node = parse_address(text)
                if node in self.links and node not in nodes:
                    nodes.append(node)
            conference = area["conference"]["name"] or None
            if conference is not None and not reads_as_itself(conference, quoted=True):
                conference = None
            self.areas[tag] = {"nodes": nodes, "group": group_name(area["group"]),
                               "description": conference}


def compare(name, model, expected):
    if model.addresses != expected.own:
        fail(name, f"Addresses {model.addresses} are not {expected.own}")
    if set(model.links) != set(expected.links):
        fail(name, f"Links differ: {sorted(set(model.links) ^ set(expected.links))[:5]}")
    for address, wanted in expected.links.items():
        link = model.links.get(address, {})
        for key in ("password", "areafixpwd"):
            if link.get(key) != wanted[key]:
                fail(name, f"link {address}: {key} {link.get(key)!r}, not {wanted[key]!r}")
        if link.get("pktpwd") != wanted["password"][:8]:
            fail(name, f"link {address}: PktPwd {link.get('pktpwd')!r}")
    for address, path in expected.uplinks.items():
        link = model.links.get(address, {})
        if not link.get("forward"):
            fail(name, f"uplink {address}: no AreafixForwardRequests on")
        if link.get("fwdfile") != path:
            fail(name, f"uplink {address}: AreafixFwdFile {link.get('fwdfile')}, not {path}")
    forwarding = {a for a, link in model.links.items() if link.get("forward")}
    if forwarding != set(expected.uplinks):
        fail(name, f"forward requests to {sorted(forwarding ^ set(expected.uplinks))[:5]}")
    special = {t.upper() for t in model.special.values()}
    areas = {t: a for t, a in model.areas.items()}
    wanted_areas = {t: a for t, a in expected.areas.items() if t.upper() not in special}
    if set(areas) != set(wanted_areas):
        fail(name, f"areas differ: {sorted(set(areas) ^ set(wanted_areas))[:5]}")
    for tag, wanted in wanted_areas.items():
        area = areas.get(tag)
        if area is None:
            continue
        if area["nodes"] != wanted["nodes"]:
            fail(name, f"area {tag}: nodes {area['nodes']}, not {wanted['nodes']}")
        if wanted["group"] is not None and area["group"] != wanted["group"]:
            fail(name, f"area {tag}: group {area['group']}, not {wanted['group']}")
        if area["description"] != wanted["description"]:
            fail(name, f"area {tag}: -d {area['description']!r}, not {wanted['description']!r}")
    return len(model.links), len(model.areas), sum(len(a["nodes"]) for a in model.areas.values())


def tparser_reads(name, path, model):
    """Husky's own parser: exit 0, and its dump lists the same links (beyond
    the one it makes for each own address) and the same area nodes."""
    result = subprocess.run(["tparser", path], capture_output=True, timeout=120)
    dump = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0:
        errors = [l for l in dump.splitlines() if "line" in l or "ERROR" in l][:3]
        fail(name, f"tparser exited {result.returncode}: {errors}")
        return
    links = set()
    for line in dump.splitlines():
        match = re.match(r"Link:\s+(\S+)", line)
        if match:
            links.add(parse_address(match.group(1)))
    if links - set(model.addresses) != set(model.links):
        fail(name, f"tparser's links differ: {sorted(links ^ set(model.links))[:5]}")
    # An area is its tag on a line of its own, then "Description: ...", ...,
    # then its nodes, one a line after a tab and a blank.
    areas = {}
    section = current = None
    lines = dump.splitlines()
    for number, line in enumerate(lines):
        if line.startswith("=== "):
            section = line
            current = None
        elif (section == "=== EchoAreas ===" and number + 1 < len(lines)
              and lines[number + 1].startswith("Description:")):
            current = line.rstrip(" ")
            areas[current] = []
        elif current is not None and line.startswith("\t "):
            areas[current].append(parse_address(line.split()[0]))
    wanted = {tag: area["nodes"] for tag, area in model.areas.items()}
    if areas != wanted:
        wrong = sorted(t for t in areas.keys() | wanted.keys() if areas.get(t) != wanted.get(t))
        fail(name, f"tparser's areas differ in {wrong[:5]}")
    print(f"{name}: tparser exited 0 with {len(links - set(model.addresses))} links and "
          f"{len(areas)} areas with {sum(map(len, areas.values()))} nodes, as the export")


def check(name, make, linked=True):
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, "config")
        drive_c = os.path.join(work, "c")
        for directory in ["FD/MAIL", "FD/INBOUND", "FD/OUTBOUND", "CORVANE/BAD", "FD/tmp.inbound",
                          "FD/tmp.outbound", "CORVANE/dupebase", "FD/msgbase"]:
            os.makedirs(os.path.join(drive_c, directory))
        # One uplink's echo list exists, so that one AreafixFwdFile is written.
        with open(os.path.join(drive_c, "CORVANE", "NET250.NA"), "w") as listed:
            listed.write("FIDO_SYSOP\n")
        make(config)
        env = {k: v for k, v in os.environ.items() if not k.startswith("PLUX_DRIVE_")}
        env["PLUX_DRIVE_C"] = drive_c
        document = subprocess.run([PLUX, "-q", "--json"], cwd=config, env=env,
                                  capture_output=True, check=True).stdout
        expected = Expected(json.loads(document), drive_c)
        export = os.path.join(work, "husky.cfg")
        result = subprocess.run([PLUX, "-q", "--export=fidoconfig", export], cwd=config, env=env,
                                capture_output=True)
        if result.returncode != 0:
            fail(name, f"plux exited {result.returncode}: {result.stderr!r}")
            return
        model = Model(export, name)
        links, areas, nodes = compare(name, model, expected)
        if not (links and areas and (nodes or not linked)):
            fail(name, f"the fixture has {links} links and {areas} areas with {nodes} nodes")
        for place, path in model.places.items():
            if not os.path.isdir(path):
                fail(name, f"{place} {path} is no directory")
        if TPARSER:
            tparser_reads(name, export, model)


check("the sample", lambda dir: subprocess.run([MAKE_SAMPLE, dir], check=True))
for seed in ("7", "8", "19"):
    for linked in (["--linked", "--unlinked", "3"], []):
        check(f"the configuration of seed {seed}{' (linked)' if linked else ''}",
              lambda dir: subprocess.run([MAKE_CONFIG, "--scale", "0.005", "--seed", seed,
                                          *linked, "--paths", dir], check=True),
              bool(linked))

def check_hostile(count):
    """Hostile configurations: the model reads every line as what it says,
    and Husky's parser loads the file, or exits 1 where a note says that
    neither the NetMail nor the BadEcho directory could be written."""
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([MAKE_HOSTILE, "1", str(count), os.path.join(work, "configs")], check=True)
        drive_c = os.path.join(work, "c")
        for directory in ["FD"] + [f"FD/DIR{n}" for n in range(5)]:
            os.makedirs(os.path.join(drive_c, directory))
        env = {k: v for k, v in os.environ.items() if not k.startswith("PLUX_DRIVE_")}
        env["PLUX_DRIVE_C"] = drive_c
        loaded = 0
        for seed in range(1, count + 1):
            name = f"hostile configuration {seed}"
            export = os.path.join(work, f"{seed}.cfg")
            result = subprocess.run([PLUX, "-q", "--export=fidoconfig", export], env=env,
                                    cwd=os.path.join(work, "configs", str(seed)),
                                    capture_output=True, timeout=60)
            if result.returncode != 0:
                if b"has no address Husky's programs take" not in result.stderr:
                    fail(name, f"plux exited {result.returncode}: {result.stderr!r}")
                continue
            model = Model(export, name)
            if not TPARSER:
                continue
            for path in model.places.values():
                os.makedirs(path, exist_ok=True)
            status = subprocess.run(["tparser", export], capture_output=True,
                                    timeout=120).returncode
            with open(export, encoding="utf-8") as text:
                no_bases = "neither the NetMail nor the BadEcho directory can be written" in text.read()
            if status == 0:
                loaded += 1
            elif not (status == 1 and no_bases):
                fail(name, f"tparser exited {status}")
        if TPARSER:
            print(f"{count} hostile configurations: tparser loaded {loaded}, the others have no "
                  f"directory for the netmail, bad-mail and dupe areas, as their notes say")


check_hostile(30)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
