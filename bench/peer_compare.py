#!/usr/bin/env python3
"""The engine beside the peer (Harbour's DBFCDX as the programs `bench`, `ops`
and `verify`) on copies of one table, in one run.

The peer's `bench` makes the table once; each case then runs on a fresh copy
of it, flushed to disk first, the engine's side (bench/xbase_peer_cases) and
the peer's in turn, the side that goes first alternating from round to round.
Printed for each operation: the medians of both sides, the ratio peer time /
engine time (above 1: the engine is faster) as its median and its spread
(lowest to highest round), and the machine's load over the rounds. The
engine's copy is checked with the peer's `verify` after each case that writes.

The peer's folder is --peer, else GLASS_PEER_DIR, else ../shared/peer beside
the repository; when its programs are not there the run says so and skips.

    bench/peer_compare.py --build build/default --rows 100000 --rows 1000000

Besides the sizes asked, the shared seeks run at --seek-rows rows (1,000,000
unless told otherwise): a seek there checks a row of a table larger than the
engine's mapped share against its key, the figure that shows that check's
cost beside the peer.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Each case: its arguments after the program's verb (DIR, N, NREPL and NLOCK
# filled in), the extra environment, and the lines it prints: (metric, line
# key, field, label).
CASES = {
    "bench_excl": (
        ["bench", "{dir}", "{rows}", "EXCL"], {},
        [("append_excl", "append", "ms", "exclusive append"),
         ("seek_name_excl", "seek_NAME", "ms", "exclusive seeks, NAME"),
         ("seek_codedat_excl", "seek_CODEDAT", "ms", "exclusive seeks, CODEDAT"),
         ("skip_excl", "skip_NAME", "ms", "exclusive skip through NAME")]),
    "bench_shared": (
        ["bench", "{dir}", "{rows}", "SHARED"], {},
        [("append_bench_shared", "append", "ms", "shared append (the table made)"),
         ("seek_name_shared", "seek_NAME", "ms", "shared seeks, NAME"),
         ("seek_codedat_shared", "seek_CODEDAT", "ms", "shared seeks, CODEDAT"),
         ("skip_shared", "skip_NAME", "ms", "shared skip through NAME")]),
    "app": (["ops", "{dir}", "{nrepl}", "{nlock}", "app"], {},
            [("append_shared", "append_shared", "ms", "shared append")]),
    "lock": (["ops", "{dir}", "{nrepl}", "{nlock}", "lock"], {},
             [("lock_unlock", "lock_unlock", "ms", "record lock + unlock")]),
    "repl": (["ops", "{dir}", "{nrepl}", "{nlock}", "repl"], {},
             [("replace", "replace_NAME", "ms", "replace of an indexed field")]),
    "repl_in_page": (["ops", "{dir}", "{nrepl}", "{nlock}", "repl"], {"OPSNC": "1"},
                     [("replace_in_page", "replace_NAME", "ms", "replace of an indexed field, rows within a page")]),
    "firstrep": (["ops", "{dir}", "{nrepl}", "{nreps}", "firstrep"], {},
                 [("firstpage_natural", "firstpage_many_natural", "ms", "filter many pass: set + first page, natural"),
                  ("firstpage_name", "firstpage_many_NAME", "ms", "filter many pass: set + first page, NAME")]),
    "filter": (["ops", "{dir}", "{nrepl}", "{nlock}", "filter"], {},
               [(f"filter_{k}_{o}_{part}", f"filter_{k}_{o}", f"{part}_ms", f"filter {k} pass, {o}, {part}")
                for o in ("natural", "NAME") for k in ("many", "few", "none") for part in ("first", "whole")]),
}
WRITES = {"bench_excl", "bench_shared", "app", "repl", "repl_in_page"}
# Below this many ms the peer's whole milliseconds say too little.
SHORTEST_MS = 20.0


def parse(text):
    out = {}
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        fields = dict(p.split("=", 1) for p in parts[1:] if "=" in p)
        out[parts[0]] = fields
    return out


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run(program, args, env_extra):
    env = dict(os.environ)
    env.update(env_extra)
    p = subprocess.run([program] + args, capture_output=True, text=True, env=env)
    if p.returncode != 0:
        raise RuntimeError(f"{os.path.basename(program)} {' '.join(args)} failed ({p.returncode}): "
                           f"{p.stdout.strip()} {p.stderr.strip()}")
    return parse(p.stdout)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(REPO, "build", "default"), help="the engine's build folder")
    ap.add_argument("--peer", default=os.environ.get("GLASS_PEER_DIR", os.path.join(REPO, "..", "shared", "peer")))
    ap.add_argument("--rows", type=int, action="append", help="table sizes (default 100000)")
    ap.add_argument("--seek-rows", type=int, default=1000000,
                    help="a table size the shared seeks (bench_shared) are run at besides, whatever --cases says: "
                         "the bare seek beside the peer on a table larger than the engine's mapped share "
                         "(default 1000000; 0 for none)")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--nrepl", type=int, default=10000, help="replaces and shared appends per case")
    ap.add_argument("--nlock", type=int, default=100000, help="locks per case")
    ap.add_argument("--nreps", type=int, default=1000, help="filter first pages per case")
    ap.add_argument("--cases", default=",".join(CASES), help="comma-separated, of: " + ", ".join(CASES))
    ap.add_argument("--work", default=None, help="folder for the tables (default: a temporary one)")
    a = ap.parse_args()

    peer = os.path.abspath(a.peer)
    progs = {n: os.path.join(peer, n) for n in ("bench", "ops", "verify")}
    if not all(os.access(p, os.X_OK) for p in progs.values()):
        print(f"peer_compare: the peer is absent (no bench, ops and verify programs in {peer}): skipped")
        return 0
    ours = os.path.join(os.path.abspath(a.build), "bench", "xbase_peer_cases")
    if not os.access(ours, os.X_OK):
        print(f"peer_compare: {ours} is not built (cmake --build {a.build} --target xbase_peer_cases)")
        return 1
    cases = [c for c in a.cases.split(",") if c]
    unknown = [c for c in cases if c not in CASES]
    if unknown:
        print(f"peer_compare: unknown cases: {', '.join(unknown)}")
        return 1

    work = a.work or tempfile.mkdtemp(prefix="glass-peer-")
    os.makedirs(work, exist_ok=True)
    failed = False
    try:
        runs = [(rows, cases) for rows in a.rows or [100000]]
        if a.seek_rows and not any(rows == a.seek_rows and "bench_shared" in c for rows, c in runs):
            runs.append((a.seek_rows, ["bench_shared"]))
        for rows, cases in runs:
            template = os.path.join(work, f"template-{rows}")
            shutil.rmtree(template, ignore_errors=True)
            os.makedirs(template)
            run(progs["bench"], [template, str(rows), "EXCL"], {})
            times = {}  # metric -> side -> [ms per round]
            loads = []
            for r in range(a.rounds):
                loads.append(load())
                order = ("ours", "peer") if r % 2 == 0 else ("peer", "ours")
                for case in cases:
                    args, env_extra, metrics = CASES[case]
                    for side in order:
                        folder = os.path.join(work, f"{side}-{rows}")
                        shutil.rmtree(folder, ignore_errors=True)
                        shutil.copytree(template, folder)
                        os.sync()  # neither side times the copy going to disk
                        filled = [x.format(dir=folder, rows=rows, nrepl=a.nrepl, nlock=a.nlock, nreps=a.nreps)
                                  for x in args]
                        program = ours if side == "ours" else progs[filled[0]]
                        got = run(program, filled if side == "ours" else filled[1:], env_extra)
                        for metric, key, field, _ in metrics:
                            if key not in got or field not in got[key]:
                                raise RuntimeError(f"{side} printed no {key} {field} in case {case}")
                            times.setdefault(metric, {}).setdefault(side, []).append(float(got[key][field]))
                        if side == "ours" and case in WRITES:
                            v = subprocess.run([progs["verify"], folder, "bench"], capture_output=True, text=True)
                            if v.returncode != 0:
                                failed = True
                                print(f"peer_compare: the peer's verify refused the engine's table after {case}:\n"
                                      f"{v.stdout}")
            loads.append(load())
            print(f"\n{rows:,} rows, {a.rounds} rounds alternated; load average (1 min) "
                  f"{min(loads):.1f}-{max(loads):.1f} on {os.cpu_count()} processors")
            print(f"{'operation':<52} {'peer ms':>10} {'ours ms':>10} {'ratio':>7} {'spread':>13}")
            for case in cases:
                for metric, _, _, label in CASES[case][2]:
                    p, o = times[metric]["peer"], times[metric]["ours"]
                    pm, om = statistics.median(p), statistics.median(o)
                    if pm < SHORTEST_MS:
                        print(f"{label:<52} {pm:>10.1f} {om:>10.2f}  (the peer's time is too short to compare)")
                        continue
                    ratios = sorted(pi / max(oi, 1e-3) for pi, oi in zip(p, o))
                    print(f"{label:<52} {pm:>10.1f} {om:>10.2f} {statistics.median(ratios):>7.2f} "
                          f"{ratios[0]:>6.2f}-{ratios[-1]:<6.2f}")
    finally:
        if a.work is None:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
