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

With --before, a second build's engine (its bench/xbase_peer_cases) runs on
its own copies in the same rounds, its place in each round's order rotating
with the other two, and its medians and its ratio to this build's engine
(above 1: this build is faster) are printed beside.

Besides the sizes asked, the shared seeks run at --seek-rows rows (1,000,000
unless told otherwise): a seek there checks a row of a table larger than the
engine's mapped share against its key, the figure that shows that check's
cost beside the peer. The replaces of the indexed NAME run there too: on the
table as the peer's `bench` made it, and on one whose index was then grown
by use ("grown": the peer's shared appends of a tenth as many rows again
and the peer's replaces of NAME at --grow-replaces rows, each taking a key
out where it stood and putting one in elsewhere), as years of use leave an
index, its leaves split and thinned out.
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
    "repl_grown": (["ops", "{dir}", "{nrepl}", "{nlock}", "repl"], {},
                   [("replace_grown", "replace_NAME", "ms", "replace of an indexed field, index grown by use")]),
    "firstrep": (["ops", "{dir}", "{nrepl}", "{nreps}", "firstrep"], {},
                 [("firstpage_natural", "firstpage_many_natural", "ms", "filter many pass: set + first page, natural"),
                  ("firstpage_name", "firstpage_many_NAME", "ms", "filter many pass: set + first page, NAME")]),
    "filter": (["ops", "{dir}", "{nrepl}", "{nlock}", "filter"], {},
               [(f"filter_{k}_{o}_{part}", f"filter_{k}_{o}", f"{part}_ms", f"filter {k} pass, {o}, {part}")
                for o in ("natural", "NAME") for k in ("many", "few", "none") for part in ("first", "whole")]),
}
WRITES = {"bench_excl", "bench_shared", "app", "repl", "repl_in_page", "repl_grown"}
# The cases run on the table grown by use; the others on the table as made.
GROWN = {"repl_grown"}
# The cases run at --seek-rows besides the sizes asked.
LARGE = ["bench_shared", "repl", "repl_grown"]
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
                    help="a table size the shared seeks (bench_shared, whatever --cases says) and the replaces "
                         "(repl, repl_grown, when among --cases) are run at besides: the bare seek beside the peer on a table larger than "
                         "the engine's mapped share, the replace on a large index (default 1000000; 0 for none)")
    ap.add_argument("--grow-replaces", type=int, default=30000,
                    help="the peer's replaces of NAME that grow the index of the cases on an index grown by use")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--nrepl", type=int, default=10000, help="replaces and shared appends per case")
    ap.add_argument("--nlock", type=int, default=100000, help="locks per case")
    ap.add_argument("--nreps", type=int, default=1000, help="filter first pages per case")
    ap.add_argument("--cases", default=",".join(CASES), help="comma-separated, of: " + ", ".join(CASES))
    ap.add_argument("--work", default=None, help="folder for the tables (default: a temporary one)")
    ap.add_argument("--before", default=None,
                    help="another build folder whose engine runs beside, for a before and after in one run")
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
    before = None
    if a.before:
        before = os.path.join(os.path.abspath(a.before), "bench", "xbase_peer_cases")
        if not os.access(before, os.X_OK):
            print(f"peer_compare: {before} is not built")
            return 1
    engines = {"ours": ours, "before": before}
    sides = ["ours", "peer"] + (["before"] if before else [])
    cases = [c for c in a.cases.split(",") if c]
    unknown = [c for c in cases if c not in CASES]
    if unknown:
        print(f"peer_compare: unknown cases: {', '.join(unknown)}")
        return 1

    work = a.work or tempfile.mkdtemp(prefix="glass-peer-")
    os.makedirs(work, exist_ok=True)
    failed = False
    try:
        runs = [(rows, list(cases)) for rows in a.rows or [100000]]
        if a.seek_rows:
            asked = next((c for rows, c in runs if rows == a.seek_rows), None)
            large = [c for c in LARGE if (c == "bench_shared" or c in cases) and (asked is None or c not in asked)]
            if asked is not None:
                asked.extend(large)
            elif large:
                runs.append((a.seek_rows, large))
        for rows, cases in runs:
            template = os.path.join(work, f"template-{rows}")
            shutil.rmtree(template, ignore_errors=True)
            os.makedirs(template)
            run(progs["bench"], [template, str(rows), "EXCL"], {})
            grown = os.path.join(work, f"grown-{rows}")
            shutil.rmtree(grown, ignore_errors=True)
            if any(c in GROWN for c in cases):
                shutil.copytree(template, grown)
                run(progs["ops"], [grown, str(max(rows // 10, 1)), "0", "app"], {"OPSSEED": "31"})
                run(progs["ops"], [grown, str(a.grow_replaces), "0", "repl"], {"OPSSEED": "97"})
            times = {}  # metric -> side -> [ms per round]
            loads = []
            for r in range(a.rounds):
                loads.append(load())
                order = sides[r % len(sides):] + sides[:r % len(sides)]
                if r // len(sides) % 2 == 1:
                    order.reverse()
                for case in cases:
                    args, env_extra, metrics = CASES[case]
                    for side in order:
                        folder = os.path.join(work, f"{side}-{rows}")
                        shutil.rmtree(folder, ignore_errors=True)
                        shutil.copytree(grown if case in GROWN else template, folder)
                        os.sync()  # neither side times the copy going to disk
                        filled = [x.format(dir=folder, rows=rows, nrepl=a.nrepl, nlock=a.nlock, nreps=a.nreps)
                                  for x in args]
                        program = engines[side] if side in engines else progs[filled[0]]
                        got = run(program, filled if side in engines else filled[1:], env_extra)
                        for metric, key, field, _ in metrics:
                            if key not in got or field not in got[key]:
                                raise RuntimeError(f"{side} printed no {key} {field} in case {case}")
                            times.setdefault(metric, {}).setdefault(side, []).append(float(got[key][field]))
                        if side in engines and case in WRITES:
                            v = subprocess.run([progs["verify"], folder, "bench"], capture_output=True, text=True)
                            if v.returncode != 0:
                                failed = True
                                print(f"peer_compare: the peer's verify refused the table {side} wrote in {case}:\n"
                                      f"{v.stdout}")
            loads.append(load())
            print(f"\n{rows:,} rows, {a.rounds} rounds alternated; load average (1 min) "
                  f"{min(loads):.1f}-{max(loads):.1f} on {os.cpu_count()} processors")
            extra = f" {'before ms':>10} {'before/ours':>11} {'spread':>13}" if before else ""
            print(f"{'operation':<52} {'peer ms':>10} {'ours ms':>10} {'ratio':>7} {'spread':>13}{extra}")

            def ratio(x, y):  # median and spread of x / y over the rounds
                rs = sorted(xi / max(yi, 1e-3) for xi, yi in zip(x, y))
                return f"{statistics.median(rs):>7.2f} {rs[0]:>6.2f}-{rs[-1]:<6.2f}"

            for case in cases:
                for metric, _, _, label in CASES[case][2]:
                    p, o = times[metric]["peer"], times[metric]["ours"]
                    pm, om = statistics.median(p), statistics.median(o)
                    tail = ""
                    if before:
                        b = times[metric]["before"]
                        tail = f" {statistics.median(b):>10.2f} {ratio(b, o):>25}"
                    if pm < SHORTEST_MS:
                        print(f"{label:<52} {pm:>10.1f} {om:>10.2f}  {'(the peer: too short)':>19}{tail}")
                        continue
                    print(f"{label:<52} {pm:>10.1f} {om:>10.2f} {ratio(p, o)}{tail}")
    finally:
        if a.work is None:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
