"""FidoNet addresses as the export tests read them back."""
import re


def parse_address(text):
    """(zone, net, node, point) of 2:250/0.0, 2:250/0 or 2:250/0@fidonet."""
    match = re.fullmatch(r"(-?\d+):(-?\d+)/(-?\d+)(?:\.(-?\d+))?(?:@\S+)?", text)
    if match is None:
        raise ValueError(f"not an address: {text!r}")
    return tuple(int(word or 0) for word in match.groups())
