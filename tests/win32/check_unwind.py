#!/usr/bin/python3
"""Checks the DWARF unwind tables of 32-bit Windows programs without running them.

libgcc registers a program's FDEs (one per function or function part, each with the range of
code it describes) and finds the one for an address by a binary search over them, sorted by start
address alone. An FDE with an empty range that starts where another FDE's range starts, or inside
it, can stop that search: the search then finds nothing for the code behind it, and an exception
thrown through that code ends in terminate() instead of reaching its catch. Overlapping ranges
leave the answer to chance in the same way. So every FDE range must be apart from every other.

  check_unwind.py OBJDUMP EXE...
"""
import bisect
import pathlib
import re
import subprocess
import sys

objdump = sys.argv[1]
nm = re.sub(r"objdump$", "nm", objdump)
FDE = re.compile(r"^[0-9a-f]+ [0-9a-f]+ [0-9a-f]+ FDE cie=[0-9a-f]+ pc=([0-9a-f]+)\.\.([0-9a-f]+)$", re.MULTILINE)


def fdes(exe):
    frames = subprocess.run([objdump, "--dwarf=frames", exe], capture_output=True, text=True, check=True).stdout
    return sorted((int(begin, 16), int(end, 16)) for begin, end in FDE.findall(frames))


def namer(exe):
    """The name of the function at or before an address, for the report."""
    symbols = subprocess.run([nm, "-n", "-C", exe], capture_output=True, text=True, check=True).stdout
    table = [(int(fields[0], 16), fields[2]) for fields in (line.split(" ", 2) for line in symbols.splitlines())
             if len(fields) == 3 and fields[0] and fields[1] in "tT" and not fields[2].startswith(".")]
    addresses = [address for address, _ in table]
    return lambda at: table[bisect.bisect_right(addresses, at) - 1][1] if addresses and at >= addresses[0] else "?"


def clashes(ranges):
    """Pairs of FDE ranges that are not apart: both start at one address, or one starts before
    another ends. Sorted by start, a range is compared with the one before it and with the one
    reaching furthest so far."""
    found = set()
    previous = furthest = None
    for current in ranges:
        for other in (previous, furthest):
            if other and (current[0] == other[0] or current[0] < other[1]):
                found.add((other, current))
        if furthest is None or current[1] > furthest[1]:
            furthest = current
        previous = current
    return sorted(found)


failed = False
for exe in sys.argv[2:]:
    ranges = fdes(exe)
    bad = clashes(ranges)
    name = namer(exe) if bad else None
    if bad:
        print(f"FAILED: {pathlib.Path(exe).name}: {len(bad)} of its {len(ranges)} unwind ranges clash")
    else:
        print(f"ok: {pathlib.Path(exe).name}: its {len(ranges)} unwind ranges lie apart")
    for first, second in bad:
        print(f"  {first[0]:08x}..{first[1]:08x} and {second[0]:08x}..{second[1]:08x}, in {name(second[0])[:160]}")
    failed |= bool(bad)
sys.exit(1 if failed else 0)
