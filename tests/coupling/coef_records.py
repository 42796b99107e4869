"""Reads an interpolation coefficient file with Python's struct alone.

Every record must be framed by the same 4-byte little-endian length before
and after its data. Prints the header records by name, then one line per
wave point (flwav: P n | cells | weights) or per flow cell (wavfl:
C i j | weights), then END.

Usage: coef_records.py FILE flwav|wavfl
"""

import struct
import sys


def records(data):
    pos = 0
    while pos < len(data):
        (n,) = struct.unpack_from("<i", data, pos)
        body = data[pos + 4:pos + 4 + n]
        (m,) = struct.unpack_from("<i", data, pos + 4 + n)
        assert m == n and len(body) == n, "broken frame at byte %d" % pos
        yield body
        pos += 8 + n


def ints(b):
    return struct.unpack("<%di" % (len(b) // 4), b)


def reals(b):
    return [repr(v) for v in struct.unpack("<%df" % (len(b) // 4), b)]


def main():
    recs = list(records(open(sys.argv[1], "rb").read()))
    flwav = sys.argv[2] == "flwav"
    print("TAG", *ints(recs[0]))
    print("GM", *ints(recs[1]))
    print("COUNTS", *ints(recs[2]))
    print("DIST", *reals(recs[3]))
    if flwav:
        print("NCELLMAX", *ints(recs[4]))
    print("SIG", *ints(recs[5 if flwav else 4]))
    rest = recs[6:] if flwav else recs[5:]
    per = 3 if flwav else 2
    for p in range(len(rest) // per):
        r = rest[per * p:per * p + per]
        if flwav:
            print("P", *ints(r[0]), "|", *ints(r[1]), "|", *reals(r[2]))
        else:
            print("C", *ints(r[0]), "|", *reals(r[1]))
    print("END", len(rest) % per)


main()
