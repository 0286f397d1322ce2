#!/usr/bin/env python3
"""Scores the case folders that case.sh filled: the character error rate of each reading
(edit distance over the expected length, every run of white space, line breaks included,
folded to one blank and the ends trimmed, as bench/fullpage/cer.py does), a markdown table
per case and per set, and a TSV of the per-case figures.
Usage: score.py <cases folder> --tsv PATH [--show-errors]"""
import argparse
import os
import re
import statistics
import sys

# The one edit distance of the benchmarks, from bench/fullpage.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fullpage"))
from cer import distance  # noqa: E402

WAYS = ("quillion", "plain", "informed")
# A case is marked when Quillion is more than this many points worse than the better pipeline.
WORSE_POINTS = 1.0


def folded(text):
    return re.sub(r"\s+", " ", text).strip()


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def cer(expected, got):
    """CER in percent; a reading that is missing counts as empty."""
    e, g = folded(expected), folded(got or "")
    return 100.0 * distance(e, g) / max(1, len(e))


def load(folder):
    cases = []
    for name in sorted(os.listdir(folder)):
        c = os.path.join(folder, name)
        meta = read(os.path.join(c, "case.tsv"))
        gt = read(os.path.join(c, "gt.txt"))
        if meta is None or gt is None:
            continue
        fields = meta.split()
        row = {"id": fields[0], "set": fields[1], "lang": fields[2],
               "rect": "x".join(fields[5:7]) + "+" + "+".join(fields[3:5]),
               "kind": read(os.path.join(c, "kind")) or "-", "gt": gt,
               "status": (read(os.path.join(c, "status")) or "").strip()}
        row["kind"] = row["kind"].strip()
        times = {}
        for line in (read(os.path.join(c, "times.tsv")) or "").splitlines():
            what, ms, rc = line.split()
            times[what] = (int(ms), int(rc))
        for way in WAYS:
            text = read(os.path.join(c, way + ".txt"))
            row[way + "_text"] = text or ""
            row[way] = cer(gt, text)
            row[way + "_ms"] = times.get(way, (None, None))[0]
        row["rc"] = times.get("quillion", (None, None))[1]
        row["best"] = min(row["plain"], row["informed"])
        row["delta"] = row["quillion"] - row["best"]
        cases.append(row)
    return cases


def pct(v):
    return f"{v:.2f}"


def mean(values):
    values = [v for v in values if v is not None]
    return statistics.fmean(values) if values else float("nan")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def summary(rows, title):
    worse = sum(1 for r in rows if r["delta"] > WORSE_POINTS)
    return (f"| {title} | {len(rows)} | {pct(mean(r['quillion'] for r in rows))} | "
            f"{pct(mean(r['plain'] for r in rows))} | {pct(mean(r['informed'] for r in rows))} | "
            f"{pct(mean(r['best'] for r in rows))} | {worse} | "
            f"{median(r['quillion_ms'] for r in rows):.0f} | {median(r['plain_ms'] for r in rows):.0f} | "
            f"{median(r['informed_ms'] for r in rows):.0f} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--tsv", required=True)
    parser.add_argument("--show-errors", action="store_true")
    args = parser.parse_args()
    cases = load(args.folder)
    if not cases:
        sys.exit("no case was read")

    print("| case | set | quillion CER % | plain | informed | better of two | delta (points) | |")
    print("|---|---|---:|---:|---:|---:|---:|---|")
    for r in cases:
        mark = "**worse**" if r["delta"] > WORSE_POINTS else ""
        if r["status"]:
            mark = (mark + " " if mark else "") + "(" + r["status"].replace("\n", "; ") + ")"
        print(f"| {r['id']} | {r['set']} | {pct(r['quillion'])} | {pct(r['plain'])} | "
              f"{pct(r['informed'])} | {pct(r['best'])} | {r['delta']:+.2f} | {mark} |")
    print()
    print("Per set: means of each column in %; the mean of the per-case better of the two; the cases")
    print("more than 1 point worse than it; the median wall time per case in ms (Quillion: from the")
    print("drag, one xdotool stroke, to the end of `--region --print`; a pipeline: the screenshot and")
    print("the reading, the program's start and model loading included).")
    print()
    print("| set | cases | quillion | plain | informed | better of two | over 1 point worse | "
          "quillion ms | plain ms | informed ms |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    sets = sorted({r["set"] for r in cases}, key=lambda s: (s != "peers", s))
    for s in sets:
        print(summary([r for r in cases if r["set"] == s], s))
    if len(sets) > 1:
        print(summary(cases, "all"))
    kinds = sorted({r["kind"] for r in cases if r["kind"] != "-"})
    if kinds:
        print()
        print("Toolkit set by kind of scene:")
        print()
        print("| kind | cases | quillion | plain | informed | better of two | over 1 point worse | "
              "quillion ms | plain ms | informed ms |")
        print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        for k in kinds:
            print(summary([r for r in cases if r["kind"] == k], k))

    with open(args.tsv, "w", encoding="utf-8") as f:
        f.write("id\tset\tkind\tlang\trect\tquillion\tplain\tinformed\tbest\tdelta\t"
                "quillion_ms\tplain_ms\tinformed_ms\tquillion_rc\tstatus\n")
        for r in cases:
            f.write("\t".join(str(v) for v in (
                r["id"], r["set"], r["kind"], r["lang"], r["rect"], f"{r['quillion']:.3f}",
                f"{r['plain']:.3f}", f"{r['informed']:.3f}", f"{r['best']:.3f}", f"{r['delta']:.3f}",
                r["quillion_ms"], r["plain_ms"], r["informed_ms"], r["rc"],
                r["status"].replace("\n", "; ").replace("\t", " ") or "-")) + "\n")

    if args.show_errors:
        for r in cases:
            if r["quillion"] == 0:
                continue
            print(f"\n### {r['id']}: quillion {pct(r['quillion'])} %, better of two {pct(r['best'])} %")
            print("expected: " + folded(r["gt"]))
            print("quillion: " + folded(r["quillion_text"]))
            way = "plain" if r["plain"] <= r["informed"] else "informed"
            print(f"{way + ':':9} " + folded(r[way + "_text"]))


if __name__ == "__main__":
    main()
