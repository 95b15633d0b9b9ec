#!/usr/bin/env python3
"""The failed-read sweep over the test programs' cases.

Each case chosen runs twice plainly in a process of its own, writing what it
does (tests/support/step_sweep.cpp): each shared opening of a table, each
commit with the records it left, each report window's rows. The two runs
show what in it is the same every time; a case whose steps differ between
them, that fails run alone, or that commits nothing and shows nothing is
left out.

Then the case runs again once per variant: at an opening of a table (its
first in the case, and its first after each commit or report), the opening
is refused as though another workstation held the table, the table is moved
out of its folder, or one of its tags is damaged one of six ways just before
it (the sixth: one entry taken out, its leaf left consistent, as another
program writing with the index closed leaves it). A variant passes when the
process noted a failed read before it next committed or showed anything (the
commit door then refuses while the failure stands, and the report window
shows the failure), or when everything it committed and showed from there
on is what the plain run committed and showed. Otherwise it read through a
failure unseen: the sweep fails, naming the case, the variant and the
command that runs it again. An entry taken out of a tag with a FOR
condition, or a UNIQUE one, is judged the same: the engine counts such a tag
against the rows its condition admits, or their distinct keys.

A table moved out is judged by the folder's list of the tables it must have
(the setup tool writes it; --setup names the tool, whose list for a new
folder is given to a folder that has none, naming the tables it holds). A
table on the list is judged as above. One the folder may lack until its
first use reads as empty: it passes when the process ran to its end and
noted no failed read from there on (what it then commits may differ), or,
where its absence was refused (a write to it), as a table on the list.
The same table moved out of a folder whose list is removed is judged by the
program's own descriptions of the data folder's tables (the setup tool's
list names exactly those), as a folder made before the list or by another
program is; the other tables those descriptions name that a case's folder
lacks are put in empty first, as a real folder holds them, so that the
table moved out is the one missing.

A run takes a slice: the cases in a fixed order, every stride-th from an
offset the day gives, the stride such that at most --cases are chosen; of
each case's variants likewise at most --variants, their offset moving on
each time the case comes round. So within stride times variant-stride days
every variant of every case has run. GLASS_SWEEP_DAY sets the day and
GLASS_SWEEP_ALL=1 runs everything.

    step_sweep.py --programs build/default/step_sweep_programs.txt
    step_sweep.py --probe ROWS.DBF --program build/default/tests/support/step_sweep_probe_test
"""
import argparse
import concurrent.futures
import math
import re
import os
import shutil
import subprocess
import sys
import tempfile
import time

WAYS = ["root", "order", "past", "count", "swap", "short"]
TWO_ENTRIES = {"order", "count", "swap", "short"}  # the ways that need two entries in the first leaf
SLOW = 20.0  # seconds: a case slower than this alone is not run again per variant


def today():
    day = os.environ.get("GLASS_SWEEP_DAY")
    return int(day) if day else int(time.time() // 86400)


def list_cases(program):
    out = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=120,
                         cwd=os.path.dirname(program), env=plain_env()).stdout
    cases, suite = [], ""
    for line in out.splitlines():
        if not line.strip() or line.startswith("Running"):
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
        else:
            name = line.split()[0]
            if "DISABLED_" not in suite + name:
                cases.append(suite + name)
    return cases


def plain_env():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    for k in list(env):
        if k.startswith("GLASS_STEP_"):
            del env[k]
    return env


class Run:
    """One process of one case: its events and how it ended."""

    def __init__(self, events, seconds, status, log):
        self.events, self.seconds, self.status, self.log = events, seconds, status, log


def run_case(program, case, out, variant=None, timeout=120):
    env = plain_env()
    env["GLASS_STEP_SWEEP"] = "variant" if variant else "record"
    env["GLASS_STEP_OUT"] = out
    if variant:
        env.update(variant_env(variant))
    start = time.monotonic()
    try:
        p = subprocess.run([program, "--gtest_filter=" + case], cwd=os.path.dirname(program), env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        status, log = p.returncode, p.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired as e:
        status, log = "timeout", (e.stdout or b"").decode(errors="replace")
    events = []
    if os.path.exists(out):
        with open(out, errors="replace") as f:
            for line in f:
                words = line.split()
                if words:
                    events.append(words)
    return Run(events, time.monotonic() - start, status, log)


FOLDER_LIST = ""  # the setup tool's list of a new folder's tables (--setup)


def variant_env(v):
    table, opening, damage, cdx, tag = v
    env = {"GLASS_STEP_TABLE": table, "GLASS_STEP_OPENING": str(opening), "GLASS_STEP_DAMAGE": damage}
    if damage in ("absent", "unlisted"):
        env["GLASS_STEP_LIST"] = FOLDER_LIST
    elif damage != "hold":
        env.update({"GLASS_STEP_CDX": cdx, "GLASS_STEP_TAG": tag.partition("/")[0]})
    return env


def variant_name(v):
    table, opening, damage, cdx, tag = v
    if damage == "hold":
        return "%s held elsewhere at its opening %d" % (table, opening)
    if damage == "absent":
        return "%s moved out of its folder at its opening %d" % (table, opening)
    if damage == "unlisted":
        return "%s moved out of its folder, which has no list of its tables, at its opening %d" % (table, opening)
    name, *flags = tag.split("/")
    kind = "".join({"for": ", with a FOR condition", "unique": ", UNIQUE"}.get(f, "") for f in flags)
    return "%s's tag %s (%s%s) damaged '%s' at its opening %d" % (table, name, cdx, kind, damage, opening)


def shape(events):
    return [(e[0], e[1], e[2]) if e[0] == "open" else (e[0],) for e in events if e[0] != "tags"]


def variants_of(events):
    """Each table's first opening, and its first after each commit or report,
    with every way to fail it there."""
    tags = {e[1]: [t.split(":", 1) for t in e[2:-1] if ":" in t] for e in events if e[0] == "tags"}
    seen, found = set(), []
    for e in events:
        if e[0] in ("commit", "shown"):
            seen = set()
        elif e[0] == "open" and e[1] not in seen:
            seen.add(e[1])
            table, opening = e[1], int(e[2])
            found.append((table, opening, "hold", "", ""))
            if FOLDER_LIST:
                found.append((table, opening, "absent", "", ""))
                found.append((table, opening, "unlisted", "", ""))
            for cdx, tag in tags.get(table, []):
                # At the first opening, where the tags were read: no damage of
                # two entries of a first leaf that lacks them.
                few = opening == 1 and "few" in tag.split("/")[1:]
                for way in WAYS:
                    if not (few and way in TWO_ENTRIES):
                        found.append((table, opening, way, cdx, tag))
    return found


def fields_of(record):
    """A committed record's name (FILE:REC) and its fields' bytes."""
    name, _, fields = record.rpartition(":")
    return name, fields.split(".")


def differences(a, b):
    """What differs between the two plain runs, event by event: for a
    commit, each record's fields that differ (a clock's time written), or
    None for an event that cannot be compared at all."""
    masks = {}
    for i, (x, y) in enumerate(zip(a, b)):
        if x[0] == "shown" and x[1] != y[1]:
            masks[i] = None
        elif x[0] == "commit":
            rx, ry = [fields_of(r) for r in x[1:-1]], [fields_of(r) for r in y[1:-1]]
            if [n for n, _ in rx] != [n for n, _ in ry] or any(len(f) != len(g) for (_, f), (_, g) in zip(rx, ry)):
                masks[i] = None
                continue
            masks[i] = [{k for k, (u, w) in enumerate(zip(f, g)) if u != w} for (_, f), (_, g) in zip(rx, ry)]
    return masks


def same(e, g, mask):
    """Whether a variant's event g is the plain run's e, but for what differs
    between plain runs anyway."""
    if g[0] != e[0]:
        return False
    if mask is None or e[0] == "end":
        return True
    if e[0] == "shown":
        return g[1] == e[1]
    re_, rg = [fields_of(r) for r in e[1:-1]], [fields_of(r) for r in g[1:-1]]
    if [n for n, _ in re_] != [n for n, _ in rg]:
        return False
    for n, ((_, f), (_, h)) in enumerate(zip(re_, rg)):
        m = mask[n] if n < len(mask) else set()
        if len(f) != len(h) or any(u != w and not (clock_time(u) and clock_time(w))
                                   for k, (u, w) in enumerate(zip(f, h)) if k not in m):
            return False
    return True


CLOCK_TIME = re.compile(rb"\s*\d\d:\d\d(:\d\d)?\s*")


def clock_time(field):
    """Whether a field's bytes (in hexadecimal) are a time of day: two plain
    runs a moment apart may write the same one, a variant run later not."""
    try:
        return CLOCK_TIME.fullmatch(bytes.fromhex(field)) is not None
    except ValueError:
        return False


def judge(sound, volatile, v, run):
    """None when the variant passes; else what is wrong."""
    table, opening = v[0], v[1]
    ev = run.events
    made = [i for i, e in enumerate(ev) if e[0] in ("inject", "unmade")]
    if not made:
        return "skip: the opening was not reached"
    at = made[0]
    if ev[at][0] == "unmade":
        if v[2] in ("absent", "unlisted"):
            # Or a table the setup tool lists, made since the folder's list
            # was last written: the opening went by the list as it stood.
            return "skip: not moved out where the folder's list stood before the opening"
        return "skip: too few keys for the damage"
    noted = int(ev[at][-1])
    # Where the plain run stood: just after the same opening.
    start = next(i for i, e in enumerate(sound) if e[0] == "open" and e[1] == table and int(e[2]) == opening)
    if v[2] in ("absent", "unlisted") and ev[at][-2] == "may" and not (
            ev and int(ev[-1][-1]) - noted > int(sound[-1][-1]) - int(sound[start][-1])):
        # Read as empty: no failure but those the plain run noted from there
        # (a case's own), and the case runs on. One that noted more (a write
        # to the table refused while it is not there) is judged as any other.
        if any(e[0] == "failed" for e in ev[at + 1:]):
            return "skip: its own checks failed first"
        if not any(e[0] == "end" for e in ev[at + 1:]):
            if run.status == "timeout":
                return "skip: waited (a window open for a user)"
            return "the process died (%s) with a table the folder may lack absent" % run.status
        return None
    expected = [(i, e) for i, e in enumerate(sound) if i > start and e[0] in ("commit", "shown", "end")]
    got = [e for e in ev[at + 1:] if e[0] in ("commit", "shown", "end", "failed")]
    for n, g in enumerate(got):
        if int(g[-1]) > noted:
            return None  # seen: refused from here
        if g[0] == "failed":
            # The case itself saw something amiss (a fixture's write the
            # damage refused): it is no longer the case the plain run ran.
            return "skip: its own checks failed first"
        if g[0] == "end":
            return None  # it stopped short: what it wrote before was the plain run's
        if n >= len(expected):
            return "%s after the plain run's end" % g[0]
        i, e = expected[n]
        if not same(e, g, volatile.get(i, set())):
            return "%s %d differs from the plain run's, and no failed read was noted:\n  plain:   %s\n  variant: %s" % (
                e[0], n + 1, " ".join(e[:-1])[:1500], " ".join(g[:-1])[:1500])
    if ev and int(ev[-1][-1]) > noted:
        return None
    if run.status == "timeout":
        return "skip: waited (a window open for a user)"
    return "the process died (%s) with no failed read noted" % run.status


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--programs", help="a file naming the test programs, one a line")
    ap.add_argument("--program", action="append", default=[], help="a test program (again for more)")
    ap.add_argument("--cases", type=int, default=int(os.environ.get("GLASS_STEP_CASES", "120")))
    ap.add_argument("--variants", type=int, default=int(os.environ.get("GLASS_STEP_VARIANTS", "6")))
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--probe", metavar="TABLE",
                    help="the sweep's own check: every variant made on TABLE must be found at fault")
    ap.add_argument("--setup", help="the setup tool, whose list of a new folder's tables the absent variants take")
    args = ap.parse_args()
    global FOLDER_LIST
    programs = list(args.program)
    if args.programs:
        with open(args.programs) as f:
            programs += [line.strip() for line in f if line.strip()]
    everything = os.environ.get("GLASS_SWEEP_ALL") == "1" or args.probe
    day = today()
    work = tempfile.mkdtemp(prefix="glass-step-sweep-")
    if args.probe:
        # The probe's table is one its folder must have.
        FOLDER_LIST = os.path.join(work, "probe-tables.txt")
        with open(FOLDER_LIST, "w") as f:
            f.write(args.probe + "\n")
    elif args.setup:
        folder = os.path.join(work, "setup-folder")
        made = subprocess.run([args.setup, folder], capture_output=True, text=True, timeout=300, env=plain_env())
        FOLDER_LIST = os.path.join(folder, "folder-tables.txt")
        if made.returncode != 0 or not os.path.exists(FOLDER_LIST):
            print("the setup tool made no folder: %s%s" % (made.stdout, made.stderr))
            return 1
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)

    all_cases = []
    for program, cases in zip(programs, pool.map(list_cases, programs)):
        all_cases += [(program, c) for c in cases]
    all_cases.sort(key=lambda pc: (os.path.basename(pc[0]), pc[1]))
    stride = 1 if everything else max(1, math.ceil(len(all_cases) / max(1, args.cases)))
    turn = day // stride  # how many times each case has come round
    chosen = [pc for i, pc in enumerate(all_cases) if (i + day) % stride == 0]

    def record(job):
        n, (program, case) = job
        a = run_case(program, case, os.path.join(work, "%d.a" % n))
        if a.seconds > SLOW or not a.events or a.events[-1][:2] != ["end", "1"]:
            return a, None
        # Over a second after the first run ended, so that every clock's
        # time the second writes differs from the first's, however slowly
        # the first reached its write on a loaded machine.
        time.sleep(1.1)
        return a, run_case(program, case, os.path.join(work, "%d.b" % n))

    left = {"slow": 0, "failing alone": 0, "not repeatable": 0, "committing nothing": 0}
    planned = []
    for (program, case), (a, b) in zip(chosen, pool.map(record, enumerate(chosen))):
        if a.seconds > SLOW:
            left["slow"] += 1
            continue
        if b is None or not b.events or b.events[-1][:2] != ["end", "1"]:
            left["failing alone"] += 1
            print("left out, failing alone: %s %s" % (os.path.basename(program), case))
            continue
        if shape(a.events) != shape(b.events):
            left["not repeatable"] += 1
            continue
        if not any(e[0] in ("commit", "shown") for e in a.events):
            left["committing nothing"] += 1
            continue
        volatile = differences(a.events, b.events)
        vs = variants_of(a.events)
        if args.probe:
            vs = [v for v in vs if v[0] == args.probe]
        vstride = 1 if everything else max(1, math.ceil(len(vs) / max(1, args.variants)))
        for j, v in enumerate(vs):
            if (j + turn) % vstride == 0:
                planned.append((program, case, a.events, volatile, v, max(a.seconds, b.seconds)))

    def vary(job):
        n, (program, case, sound, volatile, v, seconds) = job
        run = run_case(program, case, os.path.join(work, "%d.v" % n), v, timeout=max(10.0, 8 * seconds))
        return judge(sound, volatile, v, run), run

    faults, skipped, ran = [], {}, 0
    for (program, case, sound, volatile, v, _), (verdict, run) in zip(planned, pool.map(vary, enumerate(planned))):
        if verdict and verdict.startswith("skip: "):
            skipped[verdict[6:]] = skipped.get(verdict[6:], 0) + 1
            continue
        ran += 1
        if verdict:
            env = " ".join("%s=%s" % kv for kv in variant_env(v).items())
            faults.append("%s %s with %s: %s\n  again: GLASS_STEP_SWEEP=variant GLASS_STEP_OUT=/tmp/steps %s %s "
                          "--gtest_filter=%s\n%s" % (os.path.basename(program), case, variant_name(v), verdict, env,
                                                     program, case, run.log[-3000:] if not args.probe else ""))
    shutil.rmtree(work, ignore_errors=True)
    print("failed-read sweep, day %d: %d of %d cases (one in %d), left out: %s; %d variants judged, not judged: %s" % (
        day, len(chosen), len(all_cases), stride, ", ".join("%d %s" % (n, k) for k, n in left.items()), ran,
        ", ".join("%d %s" % (n, k) for k, n in skipped.items()) or "none"))
    if args.probe:
        # Every variant made on the table is a read through a failure unseen.
        print("%d of %d variants found at fault" % (len(faults), ran))
        return 0 if ran > 0 and len(faults) == ran else 1
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
