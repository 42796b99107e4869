"""Reference merge of regular time segments, written apart from the C++ code.

Each input line holds segments as start, end and increment triples
(decimal text of float32 values). Each output line holds the merged times
as the hexadecimal bit patterns of float32 values, blank-separated.

Segment s gives start + inc * (i - 1) for i = 1 .. n, where
n = trunc((end - start) / inc) + 1 when inc > 0 and 1 otherwise; a count
below 1 gives no time. All arithmetic is float32. Each pick takes the
smallest next time over the segments (the later segment wins a tie) and
keeps it when it lies more than float32(0.01) * inc of its own segment
from the last kept time; the first pick is always kept.
"""
import sys

import numpy as np

f32 = np.float32


def segment_times(start, end, inc):
    if inc > f32(0):
        q = f32(f32(end - start) / inc)
        n = int(np.trunc(q)) + 1
        n = max(n, 0)
    else:
        n = 1
    return [f32(start + f32(inc * f32(i))) for i in range(n)]


def merge(segments):
    expanded = [segment_times(*s) for s in segments]
    pos = [0] * len(segments)
    picks = sum(len(e) for e in expanded)
    last = None
    kept = []
    tol = f32(0.01)
    for _ in range(picks):
        best = None
        chosen = None
        for s, times in enumerate(expanded):
            if pos[s] < len(times):
                t = times[pos[s]]
                if best is None or t <= best:
                    best, chosen = t, s
        if last is None or abs(f32(best - last)) > f32(tol * segments[chosen][2]):
            kept.append(best)
            last = best
        pos[chosen] += 1
    return kept


def main():
    for line in sys.stdin:
        values = [f32(v) for v in line.split()]
        segments = [tuple(values[k:k + 3]) for k in range(0, len(values), 3)]
        kept = merge(segments)
        print(" ".join(format(int(np.array(t, dtype=np.float32).view(np.uint32)), "08x") for t in kept))


if __name__ == "__main__":
    main()
