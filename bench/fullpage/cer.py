#!/usr/bin/env python3
"""Character error rate of a reading: edit distance / length of the expected text, white
space runs folded to one blank on both sides.
Usage: cer.py <expected file> <read file>  -> prints "CER errors length" (CER in percent)."""
import re
import sys


def folded(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return re.sub(r"\s+", " ", f.read()).strip()


def distance(a, b):
    """Levenshtein distance, computed in a diagonal band that doubles until the result
    fits inside it (then it is exact); fast when the texts are close."""
    n, m = len(a), len(b)
    band = max(32, abs(n - m) + 8)
    big = n + m + 1
    while True:
        prev = [j if j <= band else big for j in range(m + 1)]
        for i in range(1, n + 1):
            lo, hi = max(1, i - band), min(m, i + band)
            cur = [big] * (m + 1)
            if i <= band:
                cur[0] = i
            ai = a[i - 1]
            left = cur[lo - 1]
            for j in range(lo, hi + 1):
                d = prev[j - 1] + (ai != b[j - 1])
                up = prev[j] + 1
                if up < d:
                    d = up
                if left + 1 < d:
                    d = left + 1
                cur[j] = left = d
            prev = cur
        if prev[m] <= band or band >= max(n, m):
            return prev[m]
        band *= 2


if __name__ == "__main__":
    expected, read = folded(sys.argv[1]), folded(sys.argv[2])
    errors = distance(expected, read)
    print(f"{100.0 * errors / max(1, len(expected)):.2f} {errors} {len(expected)}")
