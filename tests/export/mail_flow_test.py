#!/usr/bin/env python3
"""Mail moved through plux's binkd and CrashMail II exports, as they are.

The README's migration, run on the sample and on generated configurations:
plux writes binkd.cfg and crashmail.prefs, our binkd serves the exported
binkd.cfg, and two more binkd instances play a hub and a downlink of one echo
area, each with the session password the export holds for it. In a private
network namespace (only lo, so nothing leaves 127.0.0.1), for each scenario:
- the hub sends a bundle in its own archive type (packed with a stored
  directory, as another system may) holding an echomail for the area (with a
  MSGID), a netmail for the downlink and a netmail for our sysop;
- `crashmail SETTINGS crashmail.prefs TOSS` reads 3 messages, none bad, and
  says nothing of an error; the netmail for us is in the netmail directory;
- the downlink polls and gets the echomail exactly once and its netmail, the
  echomail in a bundle of its own archive type, every packet with its PKT
  password;
- the hub sends the same echomail again: the toss counts 1 duplicate and the
  downlink gets no second copy.
The scenarios of the generated configurations use every archive type for the
hub and the downlink, every routing flag, points and zones other than the
main one. CrashMail exits 0 even on a wrong password and binkd -p on a failed
session, so both are judged by what they say and by what arrives. Every
process has a timeout and is ended by its process id; the namespace's end
ends any left.

Exits 77 (skipped) without root, unshare, ip, binkd, crashmail or a packer.

  mail_flow_test.py PLUX MAKE_SAMPLE MAKE_CONFIG
"""
import json
import os
import pwd
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ftn_packets import Message, ReadPacket, address_text, make_packet, parse_address  # noqa: E402

PLUX, MAKE_SAMPLE, MAKE_CONFIG = [os.path.abspath(p) for p in sys.argv[1:4]]
PROGRAMS = ("unshare", "setpriv", "runuser", "ip", "binkd", "crashmail", "zip", "unzip", "arj",
            "lha", "arc")
IN_NAMESPACE = "PLUX_MAIL_FLOW_NAMESPACE"
BINKP_PORT = 24554  # the exported binkd.cfg keeps binkd's default port


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(77)


# The archive types, in the order of the configuration's codes: how the hub
# packs a bundle with a directory stored in it, and how the test unpacks
# what the downlink gets. PAK's bundles are ARC's (arc writes them).
ARCHIVES = [
    {"name": "ZIP", "magic": (0, b"PK\x03\x04"), "pack": ["zip", "-q"],
     "unpack": ["unzip", "-j", "-o", "-q"]},
    {"name": "ARJ", "magic": (0, b"\x60\xea"), "pack": ["arj", "a", "-y"],
     "unpack": ["arj", "e", "-y"]},
    {"name": "LHA", "magic": (2, b"-l"), "pack": ["lha", "a"], "unpack": ["lha", "ei"]},
    {"name": "ARC", "magic": (0, b"\x1a"), "pack": ["arc", "a"], "unpack": ["arc", "e"]},
    {"name": "PAK", "magic": (0, b"\x1a"), "pack": ["arc", "a"], "unpack": ["arc", "e"]},
]

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")
    print(f"FAILED {where}: {message}", flush=True)


class Processes:
    """Every process the test starts, each ended by its own id."""

    def __init__(self):
        self.running = []

    def start(self, args, log, cwd=None, env=None):
        out = open(log, "wb")
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT, cwd=cwd, env=env)
        out.close()
        self.running.append(process)
        return process

    def run(self, args, timeout, cwd=None, env=None):
        """(status, output) of a command that must end within `timeout`."""
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, cwd=cwd, env=env)
        self.running.append(process)
        try:
            output, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.stop(process)
            output, _ = process.communicate()
            return None, output.decode("utf-8", "replace")
        finally:
            if process in self.running:
                self.running.remove(process)
        return process.returncode, output.decode("utf-8", "replace")

    def stop(self, process):
        if process.poll() is None:
            os.kill(process.pid, signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.kill(process.pid, signal.SIGKILL)
                process.wait(timeout=5)
        if process in self.running:
            self.running.remove(process)

    def stop_all(self):
        for process in list(self.running):
            self.stop(process)


processes = Processes()


def wait_for_port(port, server, log, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if server.poll() is not None:
            break
        with socket.socket() as probe:
            probe.settimeout(0.5)
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return True
        time.sleep(0.05)
    with open(log, errors="replace") as text:
        print(text.read())
    return False


def archive_kind(data):
    """The ARCHIVES row whose magic the bundle has, or None for a packet."""
    for row in ARCHIVES:
        offset, magic = row["magic"]
        if data[offset:offset + len(magic)] == magic:
            return row
    return None


def binkd_node_passwords(path):
    """address: the password word of each node line of a binkd.cfg, as written."""
    passwords = {}
    with open(path, encoding="utf-8") as text:
        for line in text:
            words = shlex.split(line, comments=True, posix=False)
            if len(words) >= 4 and words[0] == "node":
                passwords[parse_address(words[1])] = words[3]
    return passwords


def setting_lines(path):
    """The lines of a configuration that are no comment (";" or "#")."""
    with open(path, encoding="utf-8") as text:
        return [line.rstrip("\n") for line in text
                if line.strip() and not line.startswith((";", "#"))]


def setting_value(lines, keyword):
    for line in lines:
        words = shlex.split(line)
        if words and words[0] == keyword:
            return words[1:]
    return None


class Node:
    """A binkd instance the test sets up: the hub or the downlink."""

    def __init__(self, work, name, address, ours, password):
        self.name = name
        self.address = address
        self.dir = os.path.join(work, name)
        self.inbound = os.path.join(self.dir, "inbound")
        self.outbound = os.path.join(self.dir, "outbound")
        for directory in (self.inbound, self.outbound):
            os.makedirs(directory, exist_ok=True)
        self.ours = ours
        self.config = os.path.join(self.dir, "binkd.cfg")
        # Its outbound's default zone is ours, so that mail for us is in
        # the outbound itself.
        with open(self.config, "w", encoding="utf-8") as out:
            out.write(f"domain fidonet {self.outbound} {ours[0]}\n"
                      f"address {address_text(address)}@fidonet\n"
                      f'sysname "{name}"\nlocation "test"\nsysop "{name} sysop"\n'
                      f"nodeinfo 115200,TCP,BINKP\ninbound {self.inbound}\n"
                      f"node {address_text(ours)}@fidonet 127.0.0.1:{BINKP_PORT} {password}\n")

    def poll(self, where):
        """Calls our binkd; what it said."""
        status, output = processes.run(["binkd", "-p", "-P", address_text(self.ours),
                                        self.config], timeout=30, cwd=self.dir)
        if status is None:
            fail(where, f"the {self.name}'s binkd -p did not end in 30 s: {output[-2000:]}")
        return output

    def send(self, bundle):
        """Queues `bundle` for us in its outbound (deleted once sent)."""
        zone, net, node, point = self.ours
        flow = os.path.join(self.outbound, f"{net:04x}{node:04x}.flo")
        if point:
            point_dir = os.path.join(self.outbound, f"{net:04x}{node:04x}.pnt")
            os.makedirs(point_dir, exist_ok=True)
            flow = os.path.join(point_dir, f"{point:08x}.flo")
        with open(flow, "a") as out:
            out.write(f"^{bundle}\n")

    def received(self):
        """The files binkd put in its inbound, emptied."""
        files = []
        for name in sorted(os.listdir(self.inbound)):
            path = os.path.join(self.inbound, name)
            if os.path.isfile(path):
                with open(path, "rb") as data:
                    files.append((name, data.read()))
                os.remove(path)
        return files


def pack_bundle(work, row, packets, name):
    """A bundle of `packets` (name: bytes) in the archive type of `row`, with
    the directory "pkt" stored before each name where the type stores one."""
    staging = tempfile.mkdtemp(dir=work)
    os.makedirs(os.path.join(staging, "pkt"))
    for packet_name, data in packets.items():
        with open(os.path.join(staging, "pkt", packet_name), "wb") as out:
            out.write(data)
    bundle = os.path.join(work, name)
    status, output = processes.run(row["pack"] + [bundle] + [f"pkt/{n}" for n in packets],
                                   timeout=30, cwd=staging)
    shutil.rmtree(staging)
    if status != 0 or not os.path.exists(bundle):
        raise RuntimeError(f"{row['name']} packing failed: {output}")
    return bundle


def unpack_bundle(work, row, name, data):
    """The files of bundle `name`, unpacked without paths."""
    staging = tempfile.mkdtemp(dir=work)
    bundle = os.path.join(staging, name)
    with open(bundle, "wb") as out:
        out.write(data)
    out_dir = os.path.join(staging, "out")
    os.makedirs(out_dir)
    status, output = processes.run(row["unpack"] + [bundle], timeout=30, cwd=out_dir)
    files = {}
    for name in os.listdir(out_dir):
        with open(os.path.join(out_dir, name), "rb") as unpacked:
            files[name] = unpacked.read()
    shutil.rmtree(staging)
    if status != 0:
        raise RuntimeError(f"{row['name']} unpacking failed: {output}")
    return files


TOSS_ERRORS = re.compile(r"error|unable|lost|wrong password|unknown|not configured|security|"
                         r"failed|cannot|can't|bad message|invalid", re.IGNORECASE)


JAVA_PERF_WARNING = re.compile(r"\[[\d.]+s\]\[warning\]\[perf,memops\]")


def toss_figures(output):
    figures = {}
    for label in ("Read messages", "Bad messages", "Duplicate messages", "Routed netmails",
                  "Imported messages"):
        match = re.search(label + r":\s+(\d+)", output)
        figures[label] = int(match.group(1)) if match else None
    return figures


def as_ftn(args):
    """`args` run as the user ftn, which Debian's binkd package makes, as
    its systemd unit runs binkd (setpriv execs, so its id is binkd's)."""
    return ["setpriv", "--reuid=ftn", "--regid=ftn", "--init-groups", "--"] + args


class System:
    """Our side, set up as the README's migration does, in a directory that
    stands for the root: the exports into files made once for user ftn, the
    DOS directories given to ftn, binkd and CrashMail run as ftn."""

    def __init__(self, work, name, make):
        self.work = work
        self.name = name
        os.chmod(work, 0o755)
        self.config = os.path.join(work, "config")
        drive_c = os.path.join(work, "c")
        for directory in ("FD/MAIL", "FD/INBOUND", "FD/OUTBOUND", "CORVANE/BAD"):
            os.makedirs(os.path.join(drive_c, directory))
        make(self.config)
        self.env = dict(os.environ, PLUX_DRIVE_C=drive_c)
        status, output = processes.run([PLUX, "-q", "--json"], timeout=60, cwd=self.config,
                                       env=self.env)
        self.document = json.loads(output)
        etc_binkd = os.path.join(work, "etc", "binkd")
        etc_ftn = os.path.join(work, "etc", "ftn")
        os.makedirs(etc_binkd)
        # CrashMail locks its configuration with a file beside it.
        processes.run(["install", "-d", "-o", "ftn", "-g", "ftn", "-m", "700", etc_ftn],
                      timeout=10)
        self.binkd_cfg = os.path.join(etc_binkd, "corvane.cfg")
        self.prefs = os.path.join(etc_ftn, "crashmail.prefs")
        for format, path in (("binkd", self.binkd_cfg), ("crashmail", self.prefs)):
            processes.run(["install", "-o", "ftn", "-g", "ftn", "-m", "600", "/dev/null", path],
                          timeout=10)
            status, output = processes.run([PLUX, "-q", "--export=" + format, path], timeout=60,
                                           cwd=self.config, env=self.env)
            if status != 0 or output:
                fail(name, f"plux --export={format} exited {status}: {output}")
            kept = os.stat(path)
            if (kept.st_mode & 0o777, kept.st_uid) != (0o600, ftn_uid()):
                fail(name, f"{path} has mode {kept.st_mode & 0o777:o} and owner {kept.st_uid}")
        processes.run(["chown", "-R", "ftn:ftn", drive_c], timeout=30)
        status, output = processes.run(["binkd", "-d", self.binkd_cfg], timeout=30)
        warnings = [line for line in output.splitlines() if re.match(r"\s*[?!] ", line)]
        if status != 0 or warnings:
            fail(name, f"binkd -d exits {status} on the export, saying {warnings}")
        lines = setting_lines(self.prefs)
        self.inbound = setting_value(lines, "INBOUND")[0]
        self.outbound = setting_value(lines, "OUTBOUND")[0]
        binkd_lines = setting_lines(self.binkd_cfg)
        binkd_paths = (setting_value(binkd_lines, "inbound")[0],
                       setting_value(binkd_lines, "domain")[1])
        if binkd_paths != (self.inbound, self.outbound):
            fail(name, f"binkd's inbound and outbound {binkd_paths} are not CrashMail's "
                       f"{(self.inbound, self.outbound)}")
        self.netmail_dir = setting_value(lines, "NETMAIL")[3]
        self.passwords = binkd_node_passwords(self.binkd_cfg)
        system = self.document["system"]
        self.main = parse_address(system["main_address"])
        self.own_in_order = [parse_address(a) for a in [system["main_address"]] + system["akas"]]
        self.own = set(self.own_in_order)
        self.sysop = system["sysop_name"]
        self.log = os.path.join(work, "binkd.log")
        # As the systemd unit of the README runs it.
        self.server = processes.start(as_ftn(["binkd", "-C", self.binkd_cfg]), self.log,
                                      cwd=work)
        if not wait_for_port(BINKP_PORT, self.server, self.log):
            raise RuntimeError(f"{name}: our binkd does not listen on {BINKP_PORT}")

    def stop(self):
        processes.stop(self.server)

    def toss(self, where):
        status, output = processes.run(
            ["runuser", "-u", "ftn", "--", "crashmail", "SETTINGS", self.prefs, "TOSS"],
            timeout=60, cwd=self.work,
            env=self.env)
        if status != 0:
            fail(where, f"crashmail exited {status}: {output[-3000:]}")
        for line in output.splitlines():
            # jlha's Java runtime warns of its performance file in /tmp when
            # a process of another PID namespace has the same PID.
            if JAVA_PERF_WARNING.match(line):
                continue
            if TOSS_ERRORS.search(line) and not re.search(r"Bad messages:\s+0", line):
                fail(where, f"crashmail said: {line.strip()}")
        return toss_figures(output)

    def netmail_has(self, token):
        found = 0
        for name in os.listdir(self.netmail_dir):
            if name.endswith(".msg"):
                with open(os.path.join(self.netmail_dir, name), "rb") as msg:
                    found += token.encode() in msg.read()
        return found


def ftn_uid():
    return pwd.getpwnam("ftn").pw_uid


def links_by_address(document):
    links = {}
    for link in document["links"]:
        try:
            address = parse_address(link["address"])
        except ValueError:
            continue
        links.setdefault(address, link)
    return links


def run_scenario(system, where, hub_address, downlink_address, area, serial):
    links = links_by_address(system.document)
    hub_link, downlink_link = links[hub_address], links[downlink_address]
    hub = Node(system.work, f"hub{serial}", hub_address, system.main,
               system.passwords.get(hub_address, "-"))
    downlink = Node(system.work, f"downlink{serial}", downlink_address, system.main,
                    system.passwords.get(downlink_address, "-"))
    hub_row = ARCHIVES[hub_link["archive"]["code"]]
    downlink_row = ARCHIVES[downlink_link["archive"]["code"]]
    where = (f"{where}: hub {address_text(hub_address)} ({hub_row['name']}), downlink "
             f"{address_text(downlink_address)} ({downlink_row['name']}, "
             f"{downlink_link['routing']['name']}), area {area}")
    print(f"--- {where}", flush=True)
    token = f"plux-{serial}-{int(time.time() * 1000) % 100000000:08x}"
    msgid = f"{address_text(hub_address)} {serial:04x}{int(time.time()) % 65536:04x}"
    echomail = Message(hub_address, system.main, "Hub Sysop", "All", "echo " + token,
                       "An echomail " + token, area=area, msgid=msgid,
                       seen_by=[hub_address[1:3]], path=[hub_address[1:3]])
    to_downlink = Message(hub_address, downlink_address, "Hub Sysop", "Downlink Sysop",
                          "netmail " + token, "For the downlink " + token,
                          msgid=f"{address_text(hub_address)} {serial:04x}0001")
    # A hub writes to our address in its own zone, where we have one.
    ours = [a for a in system.own_in_order if a[0] == hub_address[0]]
    our_address = ours[-1] if ours else system.main
    to_us = Message(hub_address, our_address, "Hub Sysop", system.sysop, "netmail " + token,
                    "For our sysop " + token, msgid=f"{address_text(hub_address)} {serial:04x}0002")
    hub_password = hub_link["pkt_password"]

    def hub_sends(messages, bundle_name):
        packet = make_packet(hub_address, system.main, hub_password, messages)
        bundle = pack_bundle(hub.dir, hub_row, {f"{serial:04x}{len(messages):04x}.pkt": packet},
                             bundle_name)
        hub.send(bundle)
        said = hub.poll(where)
        if os.path.exists(bundle):
            fail(where, f"the hub's bundle was not sent: {said[-2000:]}")

    # The first round: three messages in.
    hub_sends([echomail, to_downlink, to_us], f"{serial:08x}.mo0")
    figures = system.toss(where + " (first toss)")
    if figures["Read messages"] != 3 or figures["Bad messages"] != 0 \
            or figures["Duplicate messages"] != 0:
        fail(where, f"the first toss counted {figures}")
    if system.netmail_has(token) != 1:
        fail(where, "the netmail for our sysop is not in the netmail directory once")
    said = downlink.poll(where)
    mail = read_mail(system, where, downlink_link, downlink.received())
    copies = [kind for message, kind in mail if message.kludge("MSGID") == msgid]
    if len(copies) != 1:
        fail(where, f"the downlink got the echomail {len(copies)} times; its binkd said "
                    f"{said[-1500:]}")
    elif copies[0] is None or copies[0]["magic"] != downlink_row["magic"]:
        fail(where, f"the downlink got the echomail in "
                    f"{'a packet' if copies[0] is None else copies[0]['name']}, not in a "
                    f"{downlink_row['name']} bundle")
    if len([m for m, _ in mail if m.area is None and token in "\r".join(m.lines)]) != 1:
        fail(where, "the downlink did not get its netmail once")

    # The second round: the same echomail again is a duplicate.
    hub_sends([echomail], f"{serial:08x}.tu0")
    figures = system.toss(where + " (second toss)")
    if figures["Read messages"] != 1 or figures["Duplicate messages"] != 1:
        fail(where, f"the second toss counted {figures}")
    downlink.poll(where)
    mail = read_mail(system, where, downlink_link, downlink.received())
    if any(message.kludge("MSGID") == msgid for message, _ in mail):
        fail(where, "the downlink got the duplicate echomail")


def read_mail(system, where, link, files):
    """(message, the ARCHIVES row of the bundle it came in or None) for each
    message of the files the downlink got; checks that every packet carries
    its PKT password (letter case aside, as packet passwords go)."""
    mail = []
    for name, data in files:
        kind = archive_kind(data) if not name.lower().endswith(".pkt") else None
        if kind is not None:
            packets = unpack_bundle(system.work, kind, name, data)
        else:
            packets = {name: data}
        for packet_name, packet_data in packets.items():
            packet = ReadPacket(packet_data)
            if packet.password.upper() != link["pkt_password"][:8].upper():
                fail(where, f"{packet_name} has the packet password {packet.password!r}, not "
                            f"{link['pkt_password']!r}")
            mail += [(message, kind) for message in packet.messages]
    return mail


def choose_scenarios(system, count):
    """(hub, downlink, area) triples, picked so that together they use every
    archive type for each side, every routing flag of the downlink, a point
    and a zone other than the main one where the configuration has them."""
    links = links_by_address(system.document)
    candidates = []
    for area in system.document["echo_areas"]:
        name = area["name"]
        if not re.fullmatch(r"[!-~]+", name) or name.upper() in ("BAD", "NETMAIL"):
            continue
        nodes = []
        for text in area["nodes"]:
            try:
                address = parse_address(text)
            except ValueError:
                continue
            if address in links and address not in system.own and address not in nodes:
                if len(links[address]["pkt_password"]) <= 8 and \
                        re.fullmatch(r"[!-~]*", links[address]["pkt_password"]) and \
                        links[address]["archive"]["code"] < len(ARCHIVES):
                    nodes.append(address)
        for hub in nodes:
            for downlink in nodes:
                if hub != downlink:
                    candidates.append((hub, downlink, name))
    wanted = set()
    for code in range(len(ARCHIVES)):
        wanted |= {("hub packer", code), ("downlink packer", code)}
    wanted |= {("routing", code) for code in range(4)}
    wanted |= {("point", True), ("other zone", True)}
    if any(zone > 6 for zone, _, _, _ in links):
        wanted.add(("zone outside FidoNet", True))

    def features(triple):
        hub, downlink, _ = triple
        return {("hub packer", links[hub]["archive"]["code"]),
                ("downlink packer", links[downlink]["archive"]["code"]),
                ("routing", links[downlink]["routing"]["code"]),
                ("point", downlink[3] != 0), ("other zone", downlink[0] != system.main[0]),
                ("zone outside FidoNet", downlink[0] > 6)}

    chosen, used_hubs = [], set()
    while len(chosen) < count and candidates:
        best = max(candidates, key=lambda t: (len(features(t) & wanted), t[0] not in used_hubs))
        chosen.append(best)
        used_hubs.add(best[0])
        wanted -= features(best)
        candidates.remove(best)
    return chosen, wanted


def check(name, make, scenarios=None, count=0):
    with tempfile.TemporaryDirectory() as work:
        system = System(work, name, make)
        try:
            if scenarios is None:
                scenarios, missed = choose_scenarios(system, count)
                if missed:
                    fail(name, f"the scenarios leave out {sorted(missed)}")
            for serial, (hub, downlink, area) in enumerate(scenarios, 1):
                run_scenario(system, name, hub, downlink, area, serial)
        finally:
            system.stop()


def main():
    if os.environ.get(IN_NAMESPACE) != "1":
        if os.geteuid() != 0:
            skip("a private network namespace (unshare --net) needs root")
        for program in PROGRAMS:
            if shutil.which(program) is None:
                skip(f"{program} is not installed (apt-get install util-linux iproute2 binkd "
                     "crashmail zip unzip arj jlha-utils arc)")
        try:
            pwd.getpwnam("ftn")
        except KeyError:
            skip("there is no user ftn (Debian's binkd package makes it)")
        # A network namespace of its own (only lo), and a process namespace
        # whose end ends every process the test started (also when unshare
        # is killed at the timeout), with its own /proc (the sanitizers' leak
        # check reads it).
        namespaces = ["unshare", "--net", "--pid", "--fork", "--mount-proc", "--kill-child"]
        probe = subprocess.run(namespaces + ["true"], capture_output=True)
        if probe.returncode != 0:
            skip(f"unshare fails here: {probe.stderr.decode(errors='replace').strip()}")
        try:
            result = subprocess.run(namespaces + ["--", sys.executable,
                                     os.path.abspath(__file__)] + sys.argv[1:],
                                    env=dict(os.environ, **{IN_NAMESPACE: "1"}), timeout=600)
        except subprocess.TimeoutExpired:
            print("FAILED: the test did not end in 600 s")
            sys.exit(1)
        sys.exit(result.returncode)

    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    links = subprocess.run(["ip", "-o", "link", "show"], capture_output=True, text=True).stdout
    if [line.split(":")[1].strip() for line in links.splitlines()] != ["lo"]:
        print(f"FAILED: the namespace has more than lo: {links}")
        sys.exit(1)
    started = time.monotonic()
    try:
        check("the sample", lambda dir: subprocess.run([MAKE_SAMPLE, dir], check=True),
              scenarios=[((2, 250, 0, 0), (2, 250, 200, 0), "FIDO_SYSOP")])
        # FidoNet's zones 1 to 4; then zones outside FidoNet beside the main one.
        for seed, zones in (("3", "1,2,3,4"), ("5", "2,21,46")):
            check(f"the configuration of seed {seed} (zones {zones})",
                  lambda dir: subprocess.run(
                      [MAKE_CONFIG, "--scale", "0.01", "--seed", seed, "--linked", "--paths",
                       "--zones", zones, dir], check=True), count=6)
    finally:
        processes.stop_all()
    print(f"mail flow: {time.monotonic() - started:.1f} s")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
