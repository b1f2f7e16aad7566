"""FidoNet mail packets, made and read for the mail-flow test.

A packet is the type 2+ header (58 bytes, little-endian words: the type 2
fields with the zones and points of the 2+ extension and its capability word
and check copy), then packed messages (type 2: addresses, attribute, cost, a
20-byte date, NUL-ended names, subject and text), then a zero word. A
message's text lines end in CR; kludge lines begin with a ^A byte; an
echomail begins with "AREA:TAG" and ends with its SEEN-BY and ^APATH lines.
"""
import re
import struct
import time

HEADER = struct.Struct("<12H2B8s4H2B5H4s")  # 58 bytes
MESSAGE = struct.Struct("<7H20s")              # packed message, before the names
assert HEADER.size == 58 and MESSAGE.size == 34

ATTRIBUTE_PRIVATE = 0x0001
CAPABILITY_2PLUS = 0x0001


def parse_address(text):
    """(zone, net, node, point) of 2:250/1, 2:250/1.0 or 2:250/1.5@fidonet."""
    match = re.fullmatch(r"(\d+):(\d+)/(\d+)(?:\.(\d+))?(?:@\S+)?", text)
    if match is None:
        raise ValueError(f"not an address: {text!r}")
    return tuple(int(word or 0) for word in match.groups())


def address_text(address):
    zone, net, node, point = address
    return f"{zone}:{net}/{node}" + (f".{point}" if point else "")


class Message:
    def __init__(self, origin, destination, from_name, to_name, subject, text,
                 area=None, msgid=None, seen_by=(), path=(), kludges=()):
        self.origin = origin            # (zone, net, node, point)
        self.destination = destination
        self.from_name = from_name
        self.to_name = to_name
        self.subject = subject
        self.text = text                # the body, lines joined by "\r"
        self.area = area                # the echo tag; None for netmail
        self.msgid = msgid
        self.seen_by = list(seen_by)    # (net, node) pairs
        self.path = list(path)
        self.kludges = list(kludges)    # other ^A lines, without the ^A

    def body(self):
        lines = []
        if self.area is not None:
            lines.append("AREA:" + self.area)
        else:
            # Netmail carries its zones and points in kludges.
            lines.append(f"\x01INTL {self.destination[0]}:{self.destination[1]}/"
                         f"{self.destination[2]} {self.origin[0]}:{self.origin[1]}/"
                         f"{self.origin[2]}")
            if self.origin[3]:
                lines.append(f"\x01FMPT {self.origin[3]}")
            if self.destination[3]:
                lines.append(f"\x01TOPT {self.destination[3]}")
        if self.msgid is not None:
            lines.append("\x01MSGID: " + self.msgid)
        lines += ["\x01" + k for k in self.kludges]
        lines += self.text.split("\r")
        if self.area is not None:
            lines.append(f" * Origin: plux test ({address_text(self.origin)})")
            lines.append("SEEN-BY: " + " ".join(f"{net}/{node}" for net, node in self.seen_by))
            lines.append("\x01PATH: " + " ".join(f"{net}/{node}" for net, node in self.path))
        return "\r".join(lines) + "\r"


def make_packet(origin, destination, password, messages, when=None):
    """The bytes of a type 2+ packet from `origin` to `destination`."""
    when = time.gmtime(when if when is not None else time.time())
    password_bytes = password.encode("ascii")
    if len(password_bytes) > 8:
        raise ValueError("a packet password has at most 8 characters")
    header = HEADER.pack(
        origin[2], destination[2], when.tm_year, when.tm_mon - 1, when.tm_mday,
        when.tm_hour, when.tm_min, when.tm_sec, 0, 2, origin[1], destination[1],
        0xFE, 0, password_bytes.ljust(8, b"\0"), origin[0], destination[0],
        0, CAPABILITY_2PLUS << 8 & 0xFF00 | CAPABILITY_2PLUS >> 8, 0, 0,
        CAPABILITY_2PLUS, origin[0], destination[0], origin[3], destination[3], b"\0" * 4)
    out = bytearray(header)
    for message in messages:
        date = time.strftime("%d %b %y  %H:%M:%S", when).encode("ascii")
        out += MESSAGE.pack(2, message.origin[2], message.destination[2], message.origin[1],
                            message.destination[1],
                            ATTRIBUTE_PRIVATE if message.area is None else 0, 0,
                            date.ljust(20, b"\0")[:19] + b"\0")
        for text in (message.to_name, message.from_name, message.subject):
            out += text.encode("latin-1") + b"\0"
        out += message.body().encode("latin-1") + b"\0"
    out += b"\0\0"
    return bytes(out)


class ReadMessage:
    """A message as read from a packet: header fields, kludges and lines."""

    def __init__(self, fields, to_name, from_name, subject, text):
        (_, self.orig_node, self.dest_node, self.orig_net, self.dest_net,
         self.attribute, _, _) = fields
        self.to_name, self.from_name, self.subject = to_name, from_name, subject
        lines = text.split("\r")
        while lines and lines[-1] == "":
            lines.pop()
        self.area = None
        if lines and lines[0].startswith("AREA:"):
            self.area = lines.pop(0)[len("AREA:"):]
        self.kludges = [line[1:] for line in lines if line.startswith("\x01")]
        self.lines = [line for line in lines if not line.startswith("\x01")]

    def kludge(self, name):
        """The value of the first kludge NAME (": " or " " after the name)."""
        for kludge in self.kludges:
            if kludge.startswith(name + ":") or kludge.startswith(name + " "):
                return kludge[len(name) + 1:].strip()
        return None

    def seen_by(self):
        return [line for line in self.lines if line.startswith("SEEN-BY:")]


class ReadPacket:
    def __init__(self, data):
        if len(data) < HEADER.size + 2:
            raise ValueError(f"a packet of {len(data)} bytes")
        fields = HEADER.unpack_from(data)
        (self.orig_node, self.dest_node, _, _, _, _, _, _, _, self.type, self.orig_net,
         self.dest_net, _, _, password, self.q_orig_zone, self.q_dest_zone, self.aux_net,
         capability_copy, _, _, self.capability, self.orig_zone, self.dest_zone,
         self.orig_point, self.dest_point, _) = fields
        if self.type != 2:
            raise ValueError(f"packet type {self.type}")
        self.password = password.rstrip(b"\0").decode("latin-1")
        self.messages = []
        offset = HEADER.size
        while True:
            (kind,) = struct.unpack_from("<H", data, offset)
            if kind == 0:
                break
            if kind != 2:
                raise ValueError(f"message type {kind} at offset {offset}")
            message_fields = MESSAGE.unpack_from(data, offset)
            offset += MESSAGE.size
            texts = []
            for _ in range(4):
                end = data.index(b"\0", offset)
                texts.append(data[offset:end].decode("latin-1"))
                offset = end + 1
            self.messages.append(ReadMessage(message_fields, *texts))
