#!/usr/bin/env python3
"""plux --json against a strict parser, the schema and the report, and
plux --check --json against its schema and the check's lines.

For generated configurations, the fuzzer's seed configurations and one whose
texts hold every byte: the document is one strict JSON text (UTF-8, no
duplicate member, no NaN, control characters escaped) with one line end after
it, it validates against the schema, and every echo area, link and uplink of
the report appears in it with the same values, and its problems are the
lines of plux --check. The check's document validates against its own
schema, its findings are the same objects as those problems and its counts
count them. Exits 77 (skipped) when the jsonschema module is missing.

  json_document_test.py PLUX MAKE_CONFIG FUZZ_SEEDS SCHEMA CHECK_SCHEMA
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("SKIPPED: the jsonschema module is missing (apt-get install python3-jsonschema)")
    sys.exit(77)

PLUX, MAKE_CONFIG, FUZZ_SEEDS, SCHEMA, CHECK_SCHEMA = sys.argv[1:6]
LABEL = 22  # the width of a report label
DISPLAY = 54  # report values are cut to this many characters
FILES = ["corvane.dat", "MWORK/MCONF.DAT", "echos.dat", "links.dat", "forward.dat"]
failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def strict_loads(data):
    def pairs(items):
        keys = [key for key, _ in items]
        if len(keys) != len(set(keys)):
            raise ValueError(f"duplicate member in {keys}")
        return dict(items)

    def constant(name):
        raise ValueError(f"{name} is not JSON")

    # Strict UTF-8, and json.loads rejects raw control characters in strings.
    return json.loads(data.decode("utf-8"), object_pairs_hook=pairs, parse_constant=constant)


def run(dir, args):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PLUX_DRIVE_")}
    return subprocess.run([PLUX, "-q"] + args, cwd=dir, env=env, capture_output=True)


def nul_cut(text):
    return text.split("\0", 1)[0]


def report_blocks(report, heading):
    """The records of one report section: dicts of label -> value text, the
    continuation lines of an address list joined to it with a blank."""
    lines = report.split(b"\r\n")
    start = lines.index(heading.encode()) + 1
    blocks = []
    for line in lines[start:]:
        if line == b"-" * 74 or line == b"":
            if line == b"":
                blocks.append({})
                continue
            break
        text = line.decode("cp437")
        if text.startswith(" " * LABEL):
            blocks[-1][last] += " " + text[LABEL:]
        else:
            last = text[:LABEL]
            blocks[-1][last] = text[LABEL:]
    return [block for block in blocks if block]  # the file's last line end opens none


def compare(where, report, document):
    areas = report_blocks(report, "Echo Configuration")
    links = report_blocks(report, "Node Configuration")
    uplinks = report_blocks(report, "Uplink Configuration")
    for name, blocks, records in [("echo_areas", areas, document["echo_areas"]),
                                  ("links", links, document["links"]),
                                  ("uplinks", uplinks, document["uplinks"])]:
        if len(blocks) != len(records):
            fail(where, f"{len(blocks)} {name} in the report, {len(records)} in the document")
        for n, record in enumerate(records, 1):
            if record["record"] != n:
                fail(where, f"{name} record {record['record']} at position {n}")

    def same(what, report_value, document_value):
        if report_value != document_value:
            fail(where, f"{what}: report {report_value!r}, document {document_value!r}")

    for n, (block, area) in enumerate(zip(areas, document["echo_areas"]), 1):
        at = f"echo area {n}"
        same(at + " name", block["Echo Name...........: "], area["name"][:DISPLAY])
        conference = area["conference"]
        same(at + " conference", block["Conference Number...: "],
             f"{conference['number']} - {conference['name']}")
        same(at + " group", block["Group Security......: "], area["group"] or "")
        same(at + " origin", block["Origin Line.........: "], area["origin_line"][:DISPLAY])
        same(at + " seen-by", block["SeenBy Address......: "], area["seen_by"])
        same(at + " nodes", block["Nodes...............: "].split(), area["nodes"])
    for n, (block, link) in enumerate(zip(links, document["links"]), 1):
        at = f"link {n}"
        same(at + " address", block["Node Address........: "], link["address"])
        # The report shows the whole stored field, NUL bytes included.
        same(at + " areafix password", nul_cut(block["Areafix Password....: "]),
             link["areafix_password"])
        same(at + " pkt password", nul_cut(block["PKT Password........: "]), link["pkt_password"])
        same(at + " archive", block["Archive Type........: "], link["archive"]["name"] or "")
        same(at + " origin", block["Origin Address......: "], link["origin"])
        routing = link["routing"]["name"]
        same(at + " routing", block["Routing Flag........: "], routing.ljust(6) if routing else "")
        same(at + " groups", [c for c in block["Group Security......: "] if c.isupper()],
             link["groups"])
    for n, (block, uplink) in enumerate(zip(uplinks, document["uplinks"]), 1):
        at = f"uplink {n}"
        same(at + " address", block["Uplink Address......: "], uplink["address"])
        same(at + " echo list", nul_cut(block["Echo List...........: "]),
             uplink["echo_list"][:DISPLAY])
        same(at + " areafix password", nul_cut(block["Areafix Password....: "]),
             uplink["areafix_password"])
        same(at + " group", block["Group Security......: "], uplink["group"] or "")
        same(at + " origin", block["Origin Address......: "], uplink["origin"])
    return len(areas) + len(links) + len(uplinks)


def check(where, dir, validators):
    """The document of the configuration in `dir`; checks it and compares it
    with the report. Returns the document, or None when plux failed."""
    validator, check_validator = validators
    result = run(dir, ["--json"])
    # The check sees what the document saw: the report creates a missing file.
    check_lines = run(dir, ["--check"]).stdout.decode("utf-8").splitlines()
    check_document = strict_loads(run(dir, ["--check", "--json"]).stdout)
    for error in check_validator.iter_errors(check_document):
        fail(where, f"check schema: {error.message} at {list(error.absolute_path)}")
    findings = check_document["findings"]
    for severity, count in [("error", "errors"), ("warning", "warnings")]:
        if check_document[count] != sum(1 for f in findings if f["severity"] == severity):
            fail(where, f"the check's {count} are {check_document[count]}")
    report_run = run(dir, ["REPORT.TXT"])
    if result.returncode != report_run.returncode:
        fail(where, f"--json exits {result.returncode}, the report {report_run.returncode}")
    if result.returncode != 0:
        # A configuration the report cannot be made from: the document fails
        # the same way, with the same message on standard error.
        # (The report's console is standard output, the document's standard
        # error; the message's address is the failing call site's.)
        def message(console):
            lines = console.split(b"\n")
            return [line.split(b" in module ")[0] if b" in module " in line else line
                    for line in lines if b" in module " in line or line.startswith(b"plux: ")]
        said = message(result.stderr)
        if not said or said != message(report_run.stdout + report_run.stderr):
            fail(where, f"--json says {result.stderr!r}, the report {report_run.stdout!r}")
        print(f"{where}: both fail with {said[0].decode()!r}")
        return None
    data = result.stdout
    if not data.endswith(b"}\n") or data.endswith(b"\n\n"):
        fail(where, "the document does not end in one line end after its object")
    try:
        document = strict_loads(data)
    except ValueError as error:
        fail(where, f"not strict JSON: {error}")
        return None
    for error in validator.iter_errors(document):
        fail(where, f"schema: {error.message} at {list(error.absolute_path)}")
    with open(os.path.join(dir, "REPORT.TXT"), "rb") as f:
        records = compare(where, f.read(), document)
    # The problems are the check's findings, line for line.
    lines = check_lines
    problems = [f"{p['file']}:{p['record']}: {p['severity']}: {p['message']} [{p['check']}]"
                for p in document["problems"]]
    if problems != lines:
        fail(where, f"{len(problems)} problems, {len(lines)} lines from --check; first "
             f"difference {next((a, b) for a, b in zip(problems + [''], lines + ['']) if a != b)}")
    if findings != document["problems"]:
        fail(where, "the check's document has other findings than the problems")
    print(f"{where}: {len(data)} bytes, {records} records and {len(problems)} problems compared")
    return document


def split_seed(seed, dir):
    """Writes the five files of a fuzz input (each a 2-byte little-endian
    length and its bytes) into `dir`."""
    os.makedirs(os.path.join(dir, "MWORK"), exist_ok=True)
    for name in FILES:
        length = seed[0] | seed[1] << 8 if len(seed) >= 2 else 0
        content, seed = seed[2:2 + length], seed[2 + length:]
        with open(os.path.join(dir, name), "wb") as f:
            f.write(content)


def every_byte(dir):
    """A configuration whose texts hold every byte from 1 to 255, so that
    each one's JSON form meets the strict parser. Returns the texts by member."""
    os.makedirs(os.path.join(dir, "MWORK"))
    system = bytearray(1351)
    texts = {}
    codes = bytes(range(1, 256))
    for name, offset, chunk in [("sysop_name", 648, codes[0:81]),
                                ("origin_line", 567, codes[81:162]),
                                ("log_file", 405, codes[162:243]),
                                ("echo_list_file", 486, codes[243:] + b"\0tail")]:
        system[offset:offset + len(chunk)] = chunk
        texts[name] = nul_cut(chunk.decode("cp437"))
    with open(os.path.join(dir, "corvane.dat"), "wb") as f:
        f.write(system)
    link = bytearray(64)
    link[16:16 + 31] = codes[100:131]  # the Areafix password, all 31 bytes
    with open(os.path.join(dir, "links.dat"), "wb") as f:
        f.write(link)
    texts["areafix_password"] = codes[100:131].decode("cp437")
    return texts


def validator_of(path):
    with open(path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    if not schema.get("$id"):
        fail(path, "the schema has no $id")
    return jsonschema.Draft202012Validator(schema)


def main():
    validator = validator_of(SCHEMA)
    check_validator = validator_of(CHECK_SCHEMA)
    validators = (validator, check_validator)
    with tempfile.TemporaryDirectory() as work:
        sample = None
        for scale, seed in [("0.01", "1"), ("0.05", "2")]:
            dir = os.path.join(work, f"scale-{scale}")
            subprocess.run([MAKE_CONFIG, "--scale", scale, "--seed", seed, dir], check=True)
            document = check(f"generated, scale {scale}", dir, validators)
            sample = sample or document
        seeds = os.path.join(work, "seeds")
        subprocess.run([FUZZ_SEEDS, seeds], check=True)
        for name in sorted(os.listdir(seeds)):
            dir = os.path.join(work, "seed-" + name)
            with open(os.path.join(seeds, name), "rb") as f:
                split_seed(f.read(), dir)
            check(f"fuzz seed {name}", dir, validators)
        dir = os.path.join(work, "every-byte")
        texts = every_byte(dir)
        document = check("every byte", dir, validators)
        if document:
            got = {key: document["system"].get(key) for key in ["sysop_name", "origin_line"]}
            got["log_file"] = document["paths"]["log_file"]["dos"]
            got["echo_list_file"] = document["paths"]["echo_list_file"]["dos"]
            got["areafix_password"] = document["links"][0]["areafix_password"]
            for key, text in texts.items():
                if got[key] != text:
                    fail("every byte", f"{key}: {got[key]!r}, expected {text!r}")
        # The schema is no formality: documents a little off are refused.
        if sample:
            broken = []
            for change in [lambda d: d.update(extra=1),
                           lambda d: d["echo_areas"][0].update(group="AB"),
                           lambda d: d["links"][0]["archive"].update(code=256),
                           lambda d: d["links"][0].update(groups=["a"]),
                           lambda d: d["uplinks"][0].update(origin="2:250/1"),
                           lambda d: d["system"]["akas"].append("0:0/0.0"),
                           lambda d: d["conferences"].update({"0": "zero"}),
                           lambda d: d["problems"].append({"file": "x", "record": 0})]:
                document = copy.deepcopy(sample)
                change(document)
                broken.append(validator.is_valid(document))
            if any(broken):
                fail("schema", f"accepts broken documents: {broken}")
            # And the check's.
            findings = {"format": "plux-check", "version": 1, "errors": 0, "warnings": 1,
                        "ignored": 0, "findings": [dict(sample["problems"][0])]}
            if not check_validator.is_valid(findings):
                fail("check schema", "refuses a document of one finding")
            broken = []
            for change in [lambda d: d.update(format="plux-configuration"),
                           lambda d: d.update(errors=-1),
                           lambda d: d.pop("ignored"),
                           lambda d: d["findings"][0].update(severity="note"),
                           lambda d: d["findings"][0].update(check="Unknown Node"),
                           lambda d: d["findings"][0].pop("message")]:
                document = copy.deepcopy(findings)
                change(document)
                broken.append(check_validator.is_valid(document))
            if any(broken):
                fail("check schema", f"accepts broken documents: {broken}")
    for failure in failures[:50]:
        print("FAIL", failure)
    return 1 if failures else 0


sys.exit(main())
