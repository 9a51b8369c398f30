#!/usr/bin/env python3
"""Fault-injection trials for qvxfiler's processing, sorting and Undo.

Each trial starts from a fresh copy of a sample board, runs the real binary
and hurts it: SIGKILL at a random moment of /COLOR;SORT, of a processing run
and of Undo; /COLOR;SORT stopped dead at its changing calls one after
another (QVX_FAULTSTOP); SIGHUP while the log waits at a pause; a full disk (a small
tmpfs when we are root) at many fill levels; a second run started while a
processing run holds the change list; a node holding a download file or a
listing; a rewrite of the users file by qvxsm stopped dead at each step of
its rotation (QVX_FAULTPOINT) and at a random moment; /SCAN ended by
SIGTERM, SIGHUP or SIGKILL at a random moment. Afterwards every listing, colour copy and backup must be whole (as
before the run or as a completed run leaves it), and the next start of the
program (which rolls an interrupted run back) plus Undo must bring the board
back to where it was before the run.

usage: crashtest.py BINDIR [--trials N] [--kinds a,b] [--seed S] [--keep]
Prints one line per kind with its trials and failures; exit 1 on a failure.
"""
import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

KINDS = ["sortkill", "passstop", "helperkill", "processkill", "undokill", "hangup", "fulldisk", "secondrun", "node", "userskill",
         "usort", "upack", "ugrou", "uexpi", "uinde", "uundo", "urename", "utwo", "unodes",
         "scankill"]
# The qvxsm operations the index kinds hurt: batch words, or a key script.
USEROPS = {
    "usort": (["/SORT;NAME"], None),
    "upack": (["/PACK;DAYS:3650"], None),
    "ugrou": (["/GROU;INSE;FIRS:1;LAST:1;MAIN;LOWS:0;HIGH:255"], None),
    "uexpi": (["/EXPI;DAYS:30;LOWS:0;HIGH:255"], None),
    "uinde": (["/INDE"], None),
    "uundo": ([], '"a" "l" "Y" ENTER ENTER ESC ESC'),
    "urename": ([], '"a" "a" PGDN F2 "ZZ TOP" PGDN ENTER ESC ESC ESC'),
}
# The steps of a users-file rotation a trial stops at; "noexchange" takes the
# way of a file system that cannot exchange two names.
USERPOINTS = ["rotate-marked", "rotate-exchanged", "rotate-named", "noexchange,rotate-copied",
              "noexchange,rotate-placed", "noexchange,rotate-named"]
USERWORK = ["USERS.tmp", "USERS.tmp$", "USERS.bak$", "USERS.und$"]
# Every work file a users-file operation may make.
USERLEFT = USERWORK + ["INDEX/qvxndx.#" + c for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"] + \
    ["INDEX/qvxndx.$" + c for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
START = b"=> processing"
END = b"=< run ended"


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


class Board:
    """A sample board: C: is `root`, the program runs in root/QVX."""

    def __init__(self, root):
        self.root = root
        self.home = os.path.join(root, "QVX")

    def env(self, scale="0"):
        e = dict(os.environ)
        e.update({"QVX_DRIVES": "C=" + self.root, "QVX_TIME_SCALE": scale, "QVX_QUIET": "1",
                  "ASAN_OPTIONS": "detect_leaks=0"})
        e.pop("QVX_KEYS", None)
        e.pop("QVX_KEYFILE", None)
        return e

    def files(self, colour=True):
        """Every file of the board by content, without the change list,
        backups and work files (a killed run cannot remove its own)."""
        out = {}
        for d, _, names in os.walk(self.root):
            for n in names:
                p = os.path.join(d, n)
                rel = os.path.relpath(p, self.root)
                if n == "changed.lst" or rel.startswith("QVX/BAK/") or n.endswith(".$$$"):
                    continue
                if not colour and iscolour(rel):
                    continue
                if os.path.isfile(p) and not os.path.islink(p):
                    out[rel] = digest(p)
        return out

    def listings(self):
        """The DIR files and their colour copies."""
        return {k: v for k, v in self.files().items() if islisting(k) or iscolour(k)}

    def backups(self):
        d = os.path.join(self.home, "BAK")
        return {n: digest(os.path.join(d, n)) for n in os.listdir(d)} if os.path.isdir(d) else {}

    def journal(self):
        p = os.path.join(self.home, "changed.lst")
        try:
            with open(p, "rb") as f:
                return f.read()
        except OSError:
            return b""

    def workfiles(self):
        return [os.path.join(d, n) for d, _, ns in os.walk(self.root) for n in ns if n.endswith(".$$$")]


def islisting(rel):
    parts = rel.split("/")
    return len(parts) == 3 and parts[0] == "QVX" and parts[1] in ("MAIN", "CONF01") and \
        parts[2].startswith("DIR") and parts[2][3:].isdigit()


def rewritten(files):
    """The files a run replaces whole: the listing it rewrites and the colour
    copies. (The listings entries move to are appended to in place and come
    back from their backups.)"""
    return {k: v for k, v in files.items() if k == "QVX/MAIN/DIR1" or iscolour(k)}


def iscolour(rel):
    return rel.endswith("G") and islisting(rel[:-1])


def writedefaults(home, nonstop):
    d = bytearray(477)
    d[1] = nonstop
    d[2] = ord("A")                      # delete without asking
    struct.pack_into("<H", d, 3, 1000)   # editor lines
    d[6] = ord("Y")                      # perform operations
    d[7] = ord("N")                      # no verification
    d[9] = 1                             # colorize
    off = b"C:\\FILES\\OFFLINE\\"
    d[10:10 + len(off)] = off
    bak = b"C:\\QVX\\BAK\\"
    d[143:143 + len(bak)] = bak
    d[266] = 1                           # 0-byte files
    with open(os.path.join(home, "QVXFILER.DEF"), "wb") as f:
        f.write(d)


def entries(board):
    """The file names listed in main board DIR 1, in order, with the index of
    each among the file's lines (secondary and text lines lie between)."""
    with open(os.path.join(board.home, "MAIN", "DIR1"), "rb") as f:
        lines = f.read().split(b"\x1a")[0].split(b"\r\n")
    names, at = [], []
    for i, l in enumerate(lines):
        if len(l) > 12 and l[:1].isalnum() and l[12:21].strip().isdigit():
            names.append(l[:12].strip().decode())
            at.append(i)
    return names, at


OPS = ["delete", "rename", "move", "copy", "redate", "none"]


def editkeys(board, rng):
    """Keys that open main board DIR 1, give each entry a random operation,
    save, and answer the three processing questions with their defaults."""
    names, at = entries(board)
    keys = ['"a"', '"a"', "CTRL-END", '"1"', "ENTER", '"n"', "ENTER", '"n"', "ENTER"]
    keys += ["DOWN"] * at[0]
    for i, _ in enumerate(names):
        # Each operation ends on the next line: step over the lines between.
        if i > 0:
            keys += ["DOWN"] * (at[i] - at[i - 1] - 1)
        op = rng.choice(OPS)
        if op == "delete":
            keys += ["F9", "DOWN"]
        elif op == "rename":
            keys += ["ENTER", "ENTER", '"r%05d.zip"' % rng.randrange(100000), "ENTER", "ENTER", "ENTER"]
        elif op == "move":
            keys += ["ENTER", '"2"', "ENTER", "ENTER", "ENTER", "ENTER"]
        elif op == "copy":
            keys += ['"1"', "ENTER", '"1"', "ENTER", "F8", "ENTER", "ENTER", "ENTER"]
        elif op == "redate":
            keys += ["ENTER", "ENTER", "ENTER", '"02-03-95"', "ENTER", "ENTER"]
        else:
            keys += ["DOWN"]
    keys += ["ESC", "ENTER", "ENTER", "ENTER", "ENTER"]
    return " ".join(keys)


# SPACE for the pause after Undo's summary, which waits nonstop too.
UNDOKEYS = '"a" "d" "y" ENTER SPACE ESC ESC'


class Runner:
    def __init__(self, bindir, work, rng, keep):
        self.bin = os.path.join(bindir, "qvxfiler")
        self.sm = os.path.join(bindir, "qvxsm")
        self.holder = os.path.join(bindir, "qvx-lockholder")
        self.nodesim = os.path.join(bindir, "qvx-nodesim")
        self.mkboard = os.path.join(bindir, "qvx-mkboard")
        self.work = work
        self.rng = rng
        self.keep = keep
        self.pristine = {}
        self.cut = 0  # trials where the fault struck before the run ended
        self.trials = 1  # trials per kind: counted stops spread over them

    # ---- boards ----

    def pristineboard(self, nonstop, sort=False, large=False):
        key = (nonstop, sort, large)
        if key in self.pristine:
            return self.pristine[key]
        root = os.path.join(self.work, "pristine%d%d%d" % key)
        size = ["2", "6", "150"] if large else ["1", "2", "14"]
        subprocess.run([self.mkboard, root, "--conferences", size[0], "--dirs", size[1], "--entries", size[2],
                        "--users", "5", "--today", "2026-12-12"], check=True, stdout=subprocess.DEVNULL)
        b = Board(root)
        os.makedirs(os.path.join(b.home, "BAK"), exist_ok=True)
        os.makedirs(os.path.join(root, "FILES", "OFFLINE"), exist_ok=True)
        writedefaults(b.home, nonstop)
        if not sort:
            # Processing trials leave sorting out, so that the listing a run
            # rewrites is either as before or as the completed run left it.
            for lst in ("MAIN", "CONF01"):
                p = os.path.join(b.home, lst, "DIR.LST")
                with open(p, "r+b") as f:
                    data = bytearray(f.read())
                    for at in range(95, len(data), 96):
                        data[at] = 0
                    f.seek(0)
                    f.write(data)
        # The program writes its own colour and settings files once.
        self.run(b, ["/RETRY:1"])
        self.pristine[key] = b
        return b

    def fresh(self, nonstop=1, at=None, sort=False, large=False):
        src = self.pristineboard(nonstop, sort, large)
        root = at or os.path.join(self.work, "trial")
        if os.path.exists(root):
            shutil.rmtree(root)
        shutil.copytree(src.root, root, symlinks=True)
        return Board(root)

    # ---- running ----

    def start(self, board, args=(), keys=None, scale="0", extra=None):
        env = board.env(scale)
        if keys is not None:
            env["QVX_KEYS"] = keys
        env.update(extra or {})
        return subprocess.Popen([self.bin] + list(args), cwd=board.home, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def run(self, board, args=(), keys=None, timeout=60, extra=None):
        p = self.start(board, args, keys, extra=extra)
        try:
            out, err = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            raise Failure("%s %s did not end" % (" ".join(args), keys or ""))
        if b"AddressSanitizer" in err or b"runtime error" in err:
            raise Failure("sanitizer report: %s" % err.decode(errors="replace")[-800:])
        return p.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def recover(self, board):
        """The next start: a run cut short is rolled back."""
        rc, out, err = self.run(board, ["/RETRY:1"])
        if rc != 0:
            raise Failure("start after the fault ended with %d: %s %s" % (rc, out[-300:], err[-300:]))
        return out

    def undo(self, board):
        with open(os.path.join(board.home, "QVXFILER.DEF"), "rb") as f:
            nonstop = f.read()[1]
        # With pauses: C at the first (or the final) pause.
        rc, out, err = self.run(board, keys=UNDOKEYS if nonstop else UNDOKEYS.replace("ENTER", 'ENTER "c"'))
        if rc != 0:
            raise Failure("Undo ended with %d: %s" % (rc, err[-300:]))

    def killat(self, p, board, delay, marker=None, sig=signal.SIGKILL):
        """Sends sig after delay seconds, counted from when the change list
        starts with marker (from the start when none)."""
        t0 = time.monotonic()
        if marker is not None:
            while not board.journal().startswith(marker):
                if p.poll() is not None or time.monotonic() - t0 > 30:
                    break
                time.sleep(0.001)
        time.sleep(delay)
        if p.poll() is None:
            p.send_signal(sig)
        p.communicate()
        return p.returncode

    def timed(self, board, args=(), keys=None, marker=None):
        """A complete run: its duration from the marker (or the start)."""
        p = self.start(board, args, keys)
        t0 = time.monotonic()
        tm = None
        while p.poll() is None:
            if tm is None and marker is not None and board.journal().startswith(marker):
                tm = time.monotonic()
            time.sleep(0.001)
        p.communicate()
        return time.monotonic() - (tm or t0), p.returncode

    # ---- checks ----

    @staticmethod
    def oldornew(now, before, after, what):
        for k in set(now) | set(before) | set(after):
            if now.get(k) != before.get(k) and now.get(k) != after.get(k):
                raise Failure("%s %s is neither as before nor as after the run" % (what, k))

    @staticmethod
    def wholebackups(board, before):
        good = set(before.values())
        for n, h in board.backups().items():
            if h not in good:
                raise Failure("backup %s is not a whole listing" % n)

    @staticmethod
    def deleted(journal):
        """Download files a completed run deleted: Undo cannot bring them back."""
        out = set()
        for l in journal.split(b"\r\n"):
            if l[:3] in (b"-- ", b"-+ "):
                p = l[3:].decode()
                out.add(p[3:].replace("\\", "/") if p[1:3] == ":\\" else p)
        return out

    def restored(self, board, before, journal=b""):
        """After recovery and Undo: every file as before the run (colour
        copies are not backed up, files a completed run deleted are gone)."""
        now = board.files(colour=False)
        want = {k: v for k, v in before.items() if not iscolour(k)}
        gone = self.deleted(journal)
        for k in set(now) | set(want):
            if now.get(k) == want.get(k):
                continue
            if k in gone:
                continue
            raise Failure("%s not as before the run after recovery and Undo (%s)" %
                          (k, "missing" if k not in now else "changed" if k in want else "new"))

    # ---- one scenario per seed: the edits and the state they lead to ----

    def scenario(self, nonstop=1):
        b = self.fresh(nonstop, os.path.join(self.work, "reference"))
        keys = editkeys(b, self.rng)
        before = b.files()
        duration, rc = self.timed(b, keys=keys, marker=START)
        if rc != 3:
            raise Failure("reference processing run ended with %d" % rc)
        if END not in b.journal():
            raise Failure("reference processing run did not complete")
        return keys, before, b.files(), duration, b.journal()

    def counted(self, board, args=(), keys=None):
        """An unhurt run that counts its changing calls: exit code, counts."""
        countfile = os.path.join(self.work, "counted")
        if os.path.exists(countfile):
            os.remove(countfile)
        rc, _, _ = self.run(board, args, keys, extra={"QVX_FAULTCOUNT": countfile})
        with open(countfile) as f:
            return rc, {k: int(v) for k, v in (line.split() for line in f)}

    def step(self, i, calls, share=1):
        """The counted call trial i stops at: the trials of a kind (every
        share-th of them) walk the run's calls from the first to the last."""
        k, trials = i // share, max(1, (self.trials + share - 1) // share)
        if calls <= trials:
            return 1 + k % max(1, calls)
        if trials == 1:
            return 1 + self.rng.randrange(calls)
        return 1 + k * (calls - 1) // (trials - 1)

    # ---- the kinds ----

    def sortkill(self, i):
        ref = self.fresh(1, os.path.join(self.work, "reference"), sort=True)
        before = ref.files()
        duration, rc = self.timed(ref, ["/COLOR;SORT"])
        if rc != 0:
            raise Failure("reference sort ended with %d" % rc)
        after = ref.listings()
        b = self.fresh(sort=True)
        p = self.start(b, ["/COLOR;SORT"])
        if self.killat(p, b, self.rng.uniform(0, duration)) == -signal.SIGKILL:
            self.cut += 1
        self.oldornew(b.listings(), {k: v for k, v in before.items() if islisting(k) or iscolour(k)}, after,
                      "listing")
        self.wholebackups(b, before)
        self.recover(b)
        self.undo(b)
        self.restored(b, before)

    def passstop(self, i):
        """/COLOR;SORT stopped dead at its changing calls in turn, from the
        first to the last over the trials: every listing and colour copy is
        as before or as sorted, the backups whole, and the next start plus
        Undo bring the board back."""
        if "passref" not in self.pristine:
            ref = self.fresh(1, os.path.join(self.work, "reference"), sort=True)
            rc, counts = self.counted(ref, ["/COLOR;SORT"])
            if rc != 0 or counts["any"] == 0:
                raise Failure("reference sort ended with %d after %d changing calls" % (rc, counts["any"]))
            self.pristine["passref"] = (ref.listings(), counts["any"])
        after, calls = self.pristine["passref"]
        b = self.fresh(sort=True)
        before = b.files()
        n = self.step(i, calls)
        rc, _, err = self.run(b, ["/COLOR;SORT"], extra={"QVX_FAULTSTOP": str(n)})
        if rc != -signal.SIGKILL:
            raise Failure("/COLOR;SORT was not stopped at call %d of %d (exit %d): %s" % (n, calls, rc, err[-300:]))
        self.cut += 1
        self.oldornew(b.listings(), {k: v for k, v in before.items() if islisting(k) or iscolour(k)}, after,
                      "stopped at call %d of %d: listing" % (n, calls))
        self.wholebackups(b, before)
        self.recover(b)
        self.undo(b)
        self.restored(b, before)

    @staticmethod
    def children(pid):
        try:
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                return [int(c) for c in f.read().split()]
        except OSError:
            return []

    def helperkill(self, i):
        """The pass's helper process killed at a random moment of its life:
        the pass goes on alone and leaves what a run without the kill leaves."""
        ref = self.fresh(1, os.path.join(self.work, "reference"), sort=True, large=True)
        p = self.start(ref, ["/COLOR;SORT"])
        seen = []
        while p.poll() is None:
            if self.children(p.pid):
                seen.append(time.monotonic())
            time.sleep(0.0005)
        p.communicate()
        if p.returncode != 0:
            raise Failure("reference sort ended with %d" % p.returncode)
        if len(os.sched_getaffinity(0)) < 2:
            raise Skip("one processor: the pass has no helper process")
        life = seen[-1] - seen[0] if seen else 0.01
        after = ref.files()
        b = self.fresh(sort=True, large=True)
        p = self.start(b, ["/COLOR;SORT"])
        at = None
        killed = False
        while p.poll() is None and not killed:
            helpers = self.children(p.pid)
            if helpers and at is None:
                at = time.monotonic() + self.rng.uniform(0, life)
            if helpers and time.monotonic() >= at:
                for h in helpers:
                    try:
                        os.kill(h, signal.SIGKILL)
                        killed = True
                    except OSError:
                        pass
            time.sleep(0.0005)
        try:
            out, err = p.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            raise Failure("the pass did not end after its helper was killed")
        if p.returncode != 0:
            raise Failure("the pass ended with %d: %s" % (p.returncode, err.decode(errors="replace")[-300:]))
        if killed:
            self.cut += 1
        now = b.files()
        for k in set(now) | set(after):
            if (islisting(k) or iscolour(k)) and now.get(k) != after.get(k):
                raise Failure("%s differs from a run whose helper was not killed" % k)

    def processkill(self, i):
        keys, before, after, duration, _ = self.scenario()
        b = self.fresh()
        p = self.start(b, keys=keys)
        self.killat(p, b, self.rng.uniform(0, duration * 1.2), START)
        self.oldornew(rewritten(b.listings()), rewritten(before), rewritten(after), "listing")
        self.wholebackups(b, before)
        journal = b.journal()
        self.cut += END not in journal
        self.recover(b)
        if END in journal:  # it completed: the sysop's Undo puts it back
            self.undo(b)
        self.restored(b, before, journal if END in journal else b"")

    def undokill(self, i):
        keys, before, after, _, journal = self.scenario()
        b = self.fresh()
        rc, _, _ = self.run(b, keys=keys)
        if rc != 3:
            raise Failure("processing run ended with %d" % rc)
        processed = b.listings()
        ref = self.fresh(1, os.path.join(self.work, "reference"))
        self.run(ref, keys=keys)
        duration, _ = self.timed(ref, keys=UNDOKEYS)
        p = self.start(b, keys=UNDOKEYS)
        if self.killat(p, b, self.rng.uniform(0, duration)) == -signal.SIGKILL:
            self.cut += 1
        now = b.listings()
        for k, v in now.items():
            if iscolour(k):
                continue
            if v != processed.get(k) and v != before.get(k):
                raise Failure("listing %s cut by a killed Undo" % k)
        self.undo(b)  # simply run again
        self.restored(b, before, journal)

    def waitpaused(self, p, b, limit=30):
        """Until the run waits at a log pause: the change list has stopped
        growing while the program still runs."""
        t0 = time.monotonic()
        last, since = None, time.monotonic()
        while p.poll() is None and time.monotonic() - t0 < limit:
            j = b.journal()
            if j != last:
                last, since = j, time.monotonic()
            elif j.startswith(START) and time.monotonic() - since > 0.4:
                return j
            time.sleep(0.02)
        raise Failure("the run never waited at a pause (exit %s)" % p.poll())

    def hangup(self, i):
        b = self.fresh(0)
        before = b.files()
        keys = editkeys(b, self.rng) + " WAIT:30 SPACE" * self.rng.randrange(2) + " WAIT:99999"
        p = self.start(b, keys=keys, scale="1")
        journal = self.waitpaused(p, b)
        p.send_signal(signal.SIGHUP)
        _, err = p.communicate()
        if p.returncode != 129:
            raise Failure("SIGHUP at a pause ended with %s: %s" % (p.returncode, err.decode(errors="replace")[-300:]))
        if b.workfiles():
            raise Failure("work files left after SIGHUP: %s" % b.workfiles())
        if END not in journal:
            self.cut += 1
            self.oldornew(rewritten(b.listings()), rewritten(before), {}, "listing")
        self.recover(b)
        if END in journal:
            self.undo(b)
        self.restored(b, before, journal if END in journal else b"")

    def fulldisk(self, i):
        sort = i % 2 == 0
        mnt = os.path.join(self.work, "disk")
        os.makedirs(mnt, exist_ok=True)
        src = self.pristineboard(1, sort)
        size = sum(os.path.getsize(os.path.join(d, n)) for d, _, ns in os.walk(src.root) for n in ns)
        # A small file system of its own: root may mount one.
        if os.geteuid() != 0 or subprocess.run(
                ["mount", "-t", "tmpfs", "-o", "size=%dk" % (size // 1024 + 4096), "tmpfs", mnt],
                stderr=subprocess.DEVNULL).returncode != 0:
            raise Skip("a full disk needs root to mount a small tmpfs")
        try:
            if sort:
                ref = self.fresh(1, os.path.join(self.work, "reference"), sort=True)
                self.run(ref, ["/COLOR;SORT"])
                after, keys = ref.listings(), None
            else:
                keys, _, after, _, _ = self.scenario()
            b = self.fresh(1, os.path.join(mnt, "board"), sort=sort)
            before = b.files()
            # Free space left: many levels between nothing and room for it all.
            levels = [0, 1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 384,
                      512, 768, 1024]
            free = levels[(i // 2) % len(levels)] * 1024 + self.rng.randrange(4096)
            st = os.statvfs(mnt)
            fill = st.f_bavail * st.f_frsize - free
            filler = os.path.join(mnt, "filler")
            with open(filler, "wb") as f:
                chunk = b"\0" * 65536
                while fill > 0:
                    try:
                        f.write(chunk[:min(fill, 65536)])
                        f.flush()
                    except OSError:
                        break
                    fill -= 65536
            rc, out, err = self.run(b, ["/COLOR;SORT"] if sort else [], keys)
            journal = b.journal()
            said = "qvxfiler: " in err or "Error" in err
            self.cut += rc != 0 if sort else END not in journal or said
            os.remove(filler)
            if sort:
                if rc not in (0, 1):
                    raise Failure("sort on a full disk ended with %d" % rc)
                if rc == 1 and "qvxfiler: " not in err and "Error" not in err:
                    raise Failure("sort on a full disk failed without saying why")
                self.oldornew(b.listings(), {k: v for k, v in before.items() if islisting(k) or iscolour(k)},
                              after, "listing")
                if rc == 0 and b.listings() != after:
                    raise Failure("sort on a full disk ended with 0 but did not sort every listing")
            else:
                # A keyed run ends when its keys run out (3), or gives up (1).
                if rc not in (1, 3):
                    raise Failure("processing on a full disk ended with %d: %s" % (rc, err[-300:]))
                if rc == 1 and not said:
                    raise Failure("processing on a full disk failed without saying why")
                self.oldornew(rewritten(b.listings()), rewritten(before), rewritten(after), "listing")
                if END in journal and not said and rewritten(b.listings()) != rewritten(after):
                    raise Failure("processing on a full disk completed without an error but not as an unhurt run")
            self.wholebackups(b, before)
            self.recover(b)
            if sort or END in journal:
                self.undo(b)
            self.restored(b, before, journal if END in journal else b"")
        finally:
            subprocess.run(["umount", "-l", mnt])

    def secondrun(self, i):
        """A second /COLOR;SORT while a first run works: beside a processing
        run paused at a log pause, or beside a first /COLOR;SORT in its pass.
        The second either gives up (exit 1, the change list untouched) or
        runs once the first is done; either way no listing is lost."""
        if i % 2:
            return self.secondsort(i)
        keys, _, after, _, _ = self.scenario()
        b = self.fresh(0)
        before = b.files()
        p = self.start(b, keys=keys + " WAIT:99999", scale="1")
        journal = self.waitpaused(p, b)
        rc, out, err = self.run(b, ["/COLOR;SORT", "/RETRY:1"])
        p.kill()
        p.communicate()
        if rc not in (0, 1):
            raise Failure("a second run ended with %d: %s" % (rc, err[-300:]))
        if rc == 1 and b.journal() != journal:
            raise Failure("a second run that gave up changed the first run's change list")
        if END not in journal:
            # Paused in its processing: the list was held, so the second gave up.
            self.cut += 1
            if rc != 1:
                raise Failure("a second run ended with %d while the first held the change list" % rc)
            self.recover(b)
            self.restored(b, before)
            return
        # Processing was complete; the first paused in its pass or at its
        # last pause. The listings are as processing left them (the pass of
        # these trials only colours), none lost, no work file left.
        if b.workfiles():
            raise Failure("work files left: %s" % b.workfiles())
        now = b.files(colour=False)
        for k, v in after.items():
            if islisting(k) and now.get(k) != v:
                raise Failure("%s not as the processing run left it after a second run (exit %d)" % (k, rc))
        if rc == 0 and (b.journal() == journal or b.journal().startswith(START)):
            raise Failure("a second run ended with 0 but its change list is not its own")

    def secondsort(self, i):
        """The first /COLOR;SORT is kept in its pass by a node reading one
        listing (its sorted copy cannot take its place yet), a random one;
        a second /COLOR;SORT /RETRY:1 meanwhile must give up and leave the
        change list alone; let go, the first finishes as one run alone."""
        ref = self.fresh(1, os.path.join(self.work, "reference"), sort=True, large=True)
        self.run(ref, ["/COLOR;SORT"])
        once = ref.listings()
        b = self.fresh(1, sort=True, large=True)
        before = b.listings()
        moved = sorted(k for k in once if islisting(k) and once[k] != before[k])
        target = self.rng.choice(moved)
        h = subprocess.Popen([self.holder, "C:\\" + target.replace("/", "\\"), "40"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=b.env())
        h.stdout.readline()
        log = os.path.join(self.work, "first.log")
        try:
            with open(log, "wb") as f:
                first = subprocess.Popen([self.bin, "/COLOR;SORT"], cwd=b.home, env=b.env(),
                                         stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.STDOUT)
            # Waiting in its pass for the held listing.
            t0 = time.monotonic()
            while first.poll() is None and time.monotonic() - t0 < 60:
                with open(log, "rb") as f:
                    if b"Sharing violation" in f.read():
                        break
                time.sleep(0.01)
            if first.poll() is not None:
                raise Failure("the first /COLOR;SORT ended (%d) before it met the held listing" % first.returncode)
            self.cut += 1
            journal = b.journal()
            rc, out, err = self.run(b, ["/COLOR;SORT", "/RETRY:1"])
        finally:
            h.stdin.close()
            h.wait()
        first.wait(timeout=60)
        with open(log, "rb") as f:
            flog = f.read().decode(errors="replace")
        if rc != 1 or "changed.lst" not in out + err:
            raise Failure("a second /COLOR;SORT beside a first one's pass ended with %d: %s" % (rc, (out + err)[-300:]))
        if b.journal() != journal:
            raise Failure("a second /COLOR;SORT changed the change list of a first one in its pass")
        if first.returncode != 0:
            raise Failure("the first /COLOR;SORT ended with %d beside a second: %s" % (first.returncode, flog[-400:]))
        if b.workfiles():
            raise Failure("work files left: %s" % b.workfiles())
        if b.listings() != once:
            raise Failure("listings after the two runs are not those of the first run alone")

    def node(self, i):
        b = self.fresh(sort=i % 2 == 0)
        before = b.files()
        if i % 2 == 0:
            # A node reads a listing while /COLOR;SORT runs: that listing and
            # its colour copy stay as they were, the run ends with 1.
            target = "QVX/MAIN/DIR%d" % (1 + self.rng.randrange(2))
            h = subprocess.Popen([self.holder, "C:\\" + target.replace("/", "\\"), "40"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, env=b.env())
            h.stdout.readline()
            try:
                rc, out, err = self.run(b, ["/COLOR;SORT", "/RETRY:1"])
            finally:
                h.stdin.close()
                h.wait()
            if rc != 1 or not err:
                raise Failure("sort with a held listing ended with %d, %r" % (rc, err[-200:]))
            self.cut += 1  # the run met the held listing and gave it up
            now = b.listings()
            if now.get(target) != before.get(target) or now.get(target + "G") != before.get(target + "G"):
                raise Failure("held listing %s or its colour copy changed" % target)
            self.undo(b)
            self.restored(b, before)
            return
        # A node downloads a file that processing moves, renames, deletes or
        # copies: a file that cannot be removed stays where it was, once.
        keys = editkeys(b, self.rng)
        names, _ = entries(b)
        dl = os.path.join(b.root, "FILES", "MAIN", "D01")
        present = [n for n in names if os.path.exists(os.path.join(dl, n))]
        held = self.rng.choice(present)
        h = subprocess.Popen([self.holder, "C:\\FILES\\MAIN\\D01\\" + held, "40"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=b.env())
        h.stdout.readline()
        try:
            rc, out, err = self.run(b, keys=keys)
        finally:
            h.stdin.close()
            h.wait()
        if rc != 3:
            raise Failure("processing with a held file ended with %d" % rc)
        journal = b.journal()
        # Struck when the run had something to do with the held file.
        self.cut += ("\\" + held).encode() in journal
        content = before["FILES/MAIN/D01/" + held]
        copies = [k for k, v in b.files().items() if v == content and k.startswith("FILES/")]
        if "FILES/MAIN/D01/" + held not in copies:
            raise Failure("held file %s left its place" % held)
        if len([k for k in copies if not k.startswith("FILES/C01/")]) != 1:
            raise Failure("held file %s duplicated: %s" % (held, copies))
        self.undo(b)
        self.restored(b, before, journal)

    # ---- the users file ----

    def usersboard(self):
        """A board whose users file was rewritten once, so that it has a
        backup of its own; fresh copies in "trial"."""
        if "users" not in self.pristine:
            root = os.path.join(self.work, "pristineusers")
            subprocess.run([self.mkboard, root, "--conferences", "1", "--dirs", "1", "--entries", "1",
                            "--users", "400", "--today", "2026-12-12"], check=True, stdout=subprocess.DEVNULL)
            b = Board(root)
            rc, _, err = self.runsm(b, ["/SORT;CITY"])
            if rc != 0:
                raise Failure("preparing the users file: /SORT;CITY ended with %d: %s" % (rc, err[-300:]))
            self.pristine["users"] = b
        root = os.path.join(self.work, "trial")
        if os.path.exists(root):
            shutil.rmtree(root)
        shutil.copytree(self.pristine["users"].root, root, symlinks=True)
        return Board(root)

    def startsm(self, board, args, points=None):
        env = board.env()
        if points:
            env["QVX_FAULTPOINT"] = points
        return subprocess.Popen([self.sm] + list(args), cwd=board.home, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def runsm(self, board, args, points=None):
        p = self.startsm(board, args, points)
        try:
            out, err = p.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            raise Failure("qvxsm %s did not end" % " ".join(args))
        if b"AddressSanitizer" in err or b"runtime error" in err:
            raise Failure("sanitizer report: %s" % err.decode(errors="replace")[-800:])
        return p.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    @staticmethod
    def twofiles(board, backups, what):
        """The users file and its backup are two files: a record written in
        place (as the editor and the nodes write) reaches the users file only."""
        u = os.path.join(board.home, "USERS")
        b = os.path.join(board.home, "USERS.bak")
        if not os.path.exists(b):
            raise Failure("%s: no backup" % what)
        if os.path.samefile(u, b):
            raise Failure("%s: the users file and its backup are one file" % what)
        if digest(b) not in backups:
            raise Failure("%s: the backup is neither the one before nor the users file before" % what)
        was = digest(b)
        with open(u, "r+b") as f:
            f.seek(5)
            old = f.read(1)
            f.seek(5)
            f.write(b"#")
            f.flush()
            if digest(b) != was:
                raise Failure("%s: an edit of the users file changed the backup" % what)
            f.seek(5)
            f.write(old)

    def userskill(self, i):
        """/SORT;NAME stopped at every step of its rotation in turn, then at a
        random moment: the users file is always as before or as after, whole,
        and a file apart from its backup; the next start finishes or undoes
        what was cut short, leaving the backup the file as it was when the
        users file is the new one."""
        ref = self.usersboard()
        users = os.path.join(ref.home, "USERS")
        backup = os.path.join(ref.home, "USERS.bak")
        prev, before = digest(backup), digest(users)
        t0 = time.monotonic()
        rc, _, err = self.runsm(ref, ["/SORT;NAME"])
        duration = time.monotonic() - t0
        if rc != 0:
            raise Failure("reference /SORT;NAME ended with %d: %s" % (rc, err[-300:]))
        after = digest(users)
        if after == before or digest(backup) != before:
            raise Failure("reference /SORT;NAME did not rotate the users file")
        for points in USERPOINTS + [None]:
            what = points or "a random kill"
            b = self.usersboard()
            p = self.startsm(b, ["/SORT;NAME"], points)
            if points:
                p.communicate()
                if p.returncode != -signal.SIGKILL:
                    raise Failure("%s: the run was not stopped there (exit %d)" % (what, p.returncode))
            elif self.killat(p, b, self.rng.uniform(0, duration)) == -signal.SIGKILL:
                self.cut += 1
            u = os.path.join(b.home, "USERS")
            now = digest(u)
            if now not in (before, after):
                raise Failure("%s: the users file is neither as before nor as after" % what)
            self.twofiles(b, (prev, before), what + ", after the stop")
            # An ordinary start, not a rebuild: the indexes must agree by then.
            rc, out, err = self.runsm(b, ["/RETRY:1"])
            if rc != 0:
                raise Failure("%s: the next start ended with %d: %s" % (what, rc, err[-300:]))
            bad = self.indexfaults(b)
            if bad:
                raise Failure("%s: after the next start: %s" % (what, "; ".join(bad[:3])))
            now = digest(u)
            if now not in (before, after):
                raise Failure("%s: after the next start the users file is neither as before nor as after" % what)
            self.twofiles(b, (before,) if now == after else (prev, before), what + ", after the next start")
            left = [n for n in USERLEFT if os.path.exists(os.path.join(b.home, n))]
            if left:
                raise Failure("%s: the next start left %s" % (what, ", ".join(left)))

    # ---- the users file and its name indexes ----

    def smops(self, board, kind, env=None):
        args, keys = USEROPS[kind]
        e = board.env()
        if keys is not None:
            e["QVX_KEYS"] = keys
        e.update(env or {})
        return subprocess.Popen([self.sm] + list(args), cwd=board.home, env=e, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def indexfaults(self, board):
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
        import userindex
        return userindex.faults(os.path.join(board.home, "USERS"), os.path.join(board.home, "INDEX"), True)

    def userref(self, kind):
        """The users file before and after an unhurt run of the operation,
        the backup before, and the counted calls of the run."""
        key = "ref-" + kind
        if key not in self.pristine:
            b = self.usersboard()
            u, bak = os.path.join(b.home, "USERS"), os.path.join(b.home, "USERS.bak")
            prev, before = digest(bak), digest(u)
            countfile = os.path.join(self.work, "counted")
            p = self.smops(b, kind, {"QVX_FAULTCOUNT": countfile})
            out, err = p.communicate(timeout=60)
            if p.returncode != 0:
                raise Failure("reference %s ended with %d: %s" % (kind, p.returncode, err[-300:]))
            with open(countfile) as f:
                counts = {k: int(v) for k, v in (line.split() for line in f)}
            after = digest(u)
            if kind != "uinde" and after == before:
                raise Failure("reference %s did not change the users file" % kind)
            if self.indexfaults(b):
                raise Failure("reference %s left indexes that disagree: %s" % (kind, self.indexfaults(b)[:3]))
            self.pristine[key] = (prev, before, after, counts)
        return self.pristine[key]

    def userstate(self, b, ref, what, inplace=False, settled=True):
        """Users file old or new, with the backup that goes with it (an edit
        in place keeps the backup as it was). Before the next start (not
        settled) a new users file whose old one could not yet be named the
        backup may still have the previous backup."""
        prev, before, after, _ = ref
        now = digest(os.path.join(b.home, "USERS"))
        if now not in (before, after):
            raise Failure("%s: the users file is neither as before nor as after" % what)
        if not settled:
            self.twofiles(b, (prev, before), what)
        elif now == after and after != before and not inplace:
            self.twofiles(b, (before,), what)
        else:
            self.twofiles(b, (prev,), what)
        return now

    def usersop(self, kind, i):
        """The operation hurt at a counted call: stopped dead there, or an
        I/O error (EIO, ENOSPC) on a write, a flush or a rename, once or from
        there on. Then the message and exit code must agree with the files,
        and the next ordinary start must leave the users file old or new
        with its backup, every index entry leading to its user, and no work
        file."""
        ref = self.userref(kind)
        prev, before, after, counts = ref
        b = self.usersboard()
        if i % 2 == 0:
            # Every other trial stops at the next counted call of the run.
            env = {"QVX_FAULTSTOP": str(self.step(i, counts["any"], 2))}
        else:
            what = self.rng.choice(["write", "flush", "rename"])
            err = "ENOSPC" if what == "write" and self.rng.random() < 0.5 else "EIO"
            n = self.rng.randint(1, max(1, counts[what]))
            env = {"QVX_FAULTIO": "%s:%d%s:%s" % (what, n, "+" if self.rng.random() < 0.3 else "", err)}
        what = "%s %s" % (kind, " ".join("%s=%s" % kv for kv in env.items()))
        p = self.smops(b, kind, env)
        try:
            out, err = p.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            p.communicate()
            raise Failure("%s: the run did not end" % what)
        out, err = out.decode(errors="replace"), err.decode(errors="replace")
        if "AddressSanitizer" in err or "runtime error" in err:
            raise Failure("%s: sanitizer report: %s" % (what, err[-800:]))
        if p.returncode == -signal.SIGKILL:
            self.cut += 1
        inplace = kind == "urename"
        now = self.userstate(b, ref, what + ", after the run", inplace, settled=False)
        if USEROPS[kind][1] is None:
            # A batch word says what happened, and its exit code agrees.
            if "left as it was" in err and now != before:
                raise Failure("%s: says the users file was left as it was, but it changed" % what)
            if p.returncode == 0 and now != after:
                raise Failure("%s: exit 0 but the users file is not the new one" % what)
            if p.returncode == 0 and self.indexfaults(b):
                raise Failure("%s: exit 0 with indexes that disagree: %s" % (what, self.indexfaults(b)[:3]))
            if p.returncode not in (0, -signal.SIGKILL) and now == before and after != before and \
                    "left as it was" not in err and "not replaced" not in err:
                raise Failure("%s: exit %d without saying the users file was left" % (what, p.returncode))
        rc, out, err = self.runsm(b, ["/RETRY:1"])
        if rc != 0:
            raise Failure("%s: the next start ended with %d: %s" % (what, rc, err[-300:]))
        if self.userstate(b, ref, what + ", after the next start", inplace) != now:
            raise Failure("%s: the next start changed the users file" % what)
        bad = self.indexfaults(b)
        if bad:
            raise Failure("%s: after the next start: %s" % (what, "; ".join(bad[:3])))
        left = [n for n in USERLEFT if os.path.exists(os.path.join(b.home, n))]
        if left:
            raise Failure("%s: the next start left %s" % (what, ", ".join(left)))

    def usort(self, i): self.usersop("usort", i)
    def upack(self, i): self.usersop("upack", i)
    def ugrou(self, i): self.usersop("ugrou", i)
    def uexpi(self, i): self.usersop("uexpi", i)
    def uinde(self, i): self.usersop("uinde", i)
    def uundo(self, i): self.usersop("uundo", i)
    def urename(self, i): self.usersop("urename", i)

    def utwo(self, i):
        """Two batch runs at once (a pack and a sort): the second waits for
        the first, both say what they did, and the end is one of the two
        orders with the backup of the first."""
        k1, k2 = ("upack", "usort") if i % 2 == 0 else ("usort", "upack")
        if "two-" + k1 not in self.pristine:
            results = {}
            for first, second in ((k1, k2), (k2, k1)):
                b = self.usersboard()
                for k in (first, second):
                    p = self.smops(b, k)
                    p.communicate(timeout=60)
                    if p.returncode != 0:
                        raise Failure("reference %s ended with %d" % (k, p.returncode))
                results[(first, second)] = (digest(os.path.join(b.home, "USERS")),
                                            digest(os.path.join(b.home, "USERS.bak")))
            self.pristine["two-" + k1] = results
        results = self.pristine["two-" + k1]
        b = self.usersboard()
        p1 = self.smops(b, k1)
        time.sleep(self.rng.uniform(0, 0.3))
        p2 = self.smops(b, k2)
        r1, r2 = p1.communicate(timeout=120), p2.communicate(timeout=120)
        if p1.returncode != 0 or p2.returncode != 0:
            raise Failure("two runs at once ended with %d and %d: %s %s" % (
                p1.returncode, p2.returncode, r1[1][-200:], r2[1][-200:]))
        end = (digest(os.path.join(b.home, "USERS")), digest(os.path.join(b.home, "USERS.bak")))
        if end not in results.values():
            raise Failure("two runs at once: users file and backup are not those of either order")
        bad = self.indexfaults(b)
        if bad:
            raise Failure("two runs at once: %s" % "; ".join(bad[:3]))
        left = [n for n in USERLEFT if os.path.exists(os.path.join(b.home, n))]
        if left:
            raise Failure("two runs at once left %s" % ", ".join(left))

    @staticmethod
    def timeson(board):
        """Times on of every user, summed by name."""
        with open(os.path.join(board.home, "USERS"), "rb") as f:
            data = f.read()
        out = {}
        for i in range(0, len(data) - len(data) % 400, 400):
            name = data[i:i + 25]
            out[name] = out.get(name, 0) + (data[i + 108] | data[i + 109] << 8)
        return out

    def nodesrun(self, b, names, steps, what):
        """Three nodes call while the steps run; every node's calls and
        writes, after a check that none was sent to another user."""
        namefile = os.path.join(self.work, "callers")
        with open(namefile, "wb") as f:
            f.write(b"\n".join(names) + b"\n")
        nodes = [subprocess.Popen([self.nodesim, "C:\\QVX\\USERS", "C:\\QVX\\INDEX\\",
                                   namefile, str(self.rng.randint(1, 10 ** 6))], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=b.env()) for _ in range(3)]
        try:
            for args, keys in steps:
                e = b.env()
                if keys:
                    e["QVX_KEYS"] = keys
                p = subprocess.Popen([self.sm] + args, cwd=b.home, env=e, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                out, err = p.communicate(timeout=120)
                if p.returncode != (3 if keys else 0):
                    raise Failure("%s: %s ended with %d: %s" % (what, args or keys, p.returncode, err[-300:]))
        finally:
            results = []
            for n in nodes:
                out, err = n.communicate(input=b"", timeout=60)
                results.append((n.returncode, out.decode(errors="replace"), err.decode(errors="replace")))
        writes, calls = {}, 0
        for rc, out, err in results:
            lines = out.splitlines()
            if rc != 0 or not lines:
                raise Failure("%s: a node ended with %d: %s" % (what, rc, err[-300:]))
            head = lines[0].split()
            calls += int(head[1])
            if int(head[3]) != 0:
                raise Failure("%s: %s calls sent to another user's record: %s" % (what, head[3], err[-300:]))
            for line in lines[1:]:
                count, name = line.split(" ", 1)
                key = name.encode("latin-1")
                writes[key] = writes.get(key, 0) + int(count)
        if calls == 0:
            raise Failure("%s: the nodes made no call" % what)
        return writes, calls

    def unodes(self, i):
        """Simulated nodes look callers up by index and write their records
        while the users file is sorted, packed and undone: no call lands on
        another user's record, and no write is lost by a sort or a pack."""
        ref = self.usersboard()
        rc, _, err = self.runsm(ref, ["/PACK;DAYS:3650"])
        if rc != 0:
            raise Failure("reference pack ended with %d: %s" % (rc, err[-300:]))
        # The pack without nodes: what each caller has before the nodes write.
        before = self.timeson(ref)
        b = self.usersboard()
        # Callers of one record only: a pack may remove one of two records
        # of a name, and a write to it with it.
        with open(os.path.join(b.home, "USERS"), "rb") as f:
            data = f.read()
        seen = [data[k:k + 25] for k in range(0, len(data) - len(data) % 400, 400)]
        kept = [n for n in before if 65 <= n[0] <= 90 and seen.count(n) == 1]
        steps = [(["/SORT;NAME"], None), (["/SORT;CITY"], None), (["/PACK;DAYS:3650"], None),
                 (["/SORT;SECU"], None), (["/SORT;NAME"], None)]
        writes, calls = self.nodesrun(b, kept, steps, "sorts and a pack")
        after = self.timeson(b)
        for name in kept:
            if after.get(name, 0) - before.get(name, 0) != writes.get(name, 0):
                raise Failure("sorts and a pack: %r has %d more times on, the nodes wrote %d" % (
                    name.rstrip(), after.get(name, 0) - before.get(name, 0), writes.get(name, 0)))
        undo = ([], '"a" "l" "Y" ENTER')
        self.nodesrun(b, kept, [undo, undo, (["/SORT;CITY"], None), undo], "Undo")
        bad = self.indexfaults(b)
        if bad:
            raise Failure("after the nodes: %s" % "; ".join(bad[:3]))

    # ---- the duplicate/missing scan ----

    OLDREPORT = b"an earlier report\r\n"
    INCOMPLETE = re.compile(rb"\r\n\*\*\* Scan incomplete: [^\r\n]* \*\*\*\r\n\Z")

    def scanboard(self, at=None):
        b = self.fresh(1, at, sort=True, large=True)
        with open(os.path.join(b.home, "QVXFILER.DEF"), "r+b") as f:
            f.seek(41)
            f.write(b"XXX")                         # scan every conference
            f.seek(141)
            f.write(struct.pack("<H", 10000))       # room for every file
        with open(os.path.join(b.home, "ANALYSIS.RPT"), "wb") as f:
            f.write(self.OLDREPORT)
        return b

    def scankill(self, i):
        """/SCAN ended by a signal at a random moment: the report is the old
        one, the whole one, or one that ends saying the scan is incomplete;
        SIGTERM and SIGHUP leave no work file and end with 128 + n."""
        sig = [signal.SIGTERM, signal.SIGHUP, signal.SIGKILL][i % 3]
        if not hasattr(self, "scanref"):
            ref = self.scanboard(os.path.join(self.work, "scanref"))
            duration, rc = self.timed(ref, ["/SCAN"])
            with open(os.path.join(ref.home, "ANALYSIS.RPT"), "rb") as f:
                self.scanref = (duration, f.read())
            if rc != 0 or b"Scan incomplete" in self.scanref[1]:
                raise Failure("reference scan ended with %d" % rc)
        duration, whole = self.scanref
        b = self.scanboard()
        p = self.start(b, ["/SCAN"])
        rc = self.killat(p, b, self.rng.uniform(0, duration), sig=sig)
        with open(os.path.join(b.home, "ANALYSIS.RPT"), "rb") as f:
            report = f.read()
        if rc == 0:
            if report != whole:
                raise Failure("a scan that ended by itself left another report")
            return
        self.cut += 1
        # Before its handlers are in place, or after they are given back at
        # the end, the signal ends the program as it ends any: the report is
        # then the old one or the whole new one.
        unhandled = rc == -sig and sig != signal.SIGKILL
        if rc != (-sig if sig == signal.SIGKILL else 128 + sig) and not unhandled:
            raise Failure("/SCAN ended by signal %d with %d" % (sig, rc))
        if unhandled and report not in (self.OLDREPORT, whole):
            raise Failure("/SCAN ended by signal %d outside its handlers, with a report neither old nor whole" % sig)
        if report not in (self.OLDREPORT, whole) and not self.INCOMPLETE.search(report):
            raise Failure("after signal %d ANALYSIS.RPT is neither old nor whole nor marked incomplete: ...%r" %
                          (sig, report[-120:]))
        if sig != signal.SIGKILL:
            left = b.workfiles() + [n for n in ("QVXPATHS.LST",) if os.path.exists(os.path.join(b.home, n))]
            if left:
                raise Failure("work files left after signal %d: %s" % (sig, left))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bindir")
    ap.add_argument("--trials", type=int, default=100)
    ap.add_argument("--kinds", default=",".join(KINDS))
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--keep", action="store_true", help="keep the folder of a failed trial")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="qvx-crash.")
    r = Runner(os.path.abspath(a.bindir), work, rng, a.keep)
    r.trials = a.trials
    print("crashtest: seed %d, %d trials per kind" % (a.seed, a.trials), flush=True)
    total = 0
    try:
        for kind in a.kinds.split(","):
            failures = skipped = 0
            r.cut = 0
            t0 = time.monotonic()
            for i in range(a.trials):
                try:
                    getattr(r, kind)(i)
                except Skip as e:
                    skipped += 1
                    if skipped == 1:
                        print("  %s: skipped: %s" % (kind, e), flush=True)
                except Failure as e:
                    failures += 1
                    print("  %s trial %d: FAIL: %s" % (kind, i, e), flush=True)
                    if a.keep:
                        keep = os.path.join(work, "failed-%s-%d" % (kind, i))
                        if os.path.exists(os.path.join(work, "trial")):
                            shutil.copytree(os.path.join(work, "trial"), keep, symlinks=True)
            print("%-12s trials %4d  failures %d  struck mid-run %d%s  (%.0f s)" % (
                kind, a.trials - skipped, failures, r.cut, "  skipped %d" % skipped if skipped else "",
                time.monotonic() - t0), flush=True)
            total += failures
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("kept in", work)
    sys.exit(1 if total else 0)


if __name__ == "__main__":
    main()
