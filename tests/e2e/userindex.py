#!/usr/bin/env python3
"""Checks that the name indexes agree with the users file: every entry of
qvxndx.A-Z leads to a record holding that very name, each file is in name
order, no staging file (qvxndx.#?, qvxndx.$?) is left and, with
--complete, every user whose name begins with A-Z has an entry (a node
that appends a user without indexing it makes that untrue on purpose).

usage: userindex.py [--complete] USERSFILE INDEXDIR   (exit 1 and one line per fault)
"""
import os
import sys

R, E = 400, 27


def faults(users, indexdir, complete=False):
    data = open(users, "rb").read()
    names = [data[i:i + 25] for i in range(0, len(data) - len(data) % R, R)]
    out = []
    files = {n.upper(): n for n in os.listdir(indexdir)}
    for up, n in files.items():
        if up.startswith("QVXNDX.#") or up.startswith("QVXNDX.$"):
            out.append("staging file left: " + n)
    seen = set()
    for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        n = files.get("QVXNDX." + c)
        raw = open(os.path.join(indexdir, n), "rb").read() if n else b""
        prev = None
        for i in range(0, len(raw) - len(raw) % E, E):
            recno = raw[i] | raw[i + 1] << 8
            name = raw[i + 2:i + E]
            if prev is not None and name < prev:
                out.append("%s: %r out of order" % (c, name))
            prev = name
            if not 1 <= recno <= len(names) or names[recno - 1] != name:
                got = names[recno - 1] if 1 <= recno <= len(names) else b"(no such record)"
                out.append("%s: %r leads to record %d, which holds %r" % (c, name.rstrip(), recno, got.rstrip()))
            seen.add(recno)
    for k, name in enumerate(names, 1):
        if complete and 65 <= name[0] <= 90 and k not in seen:
            out.append("record %d (%r) is in no index" % (k, name.rstrip()))
    return out


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--complete"]
    f = faults(args[0], args[1], "--complete" in sys.argv)
    for line in f[:20]:
        print(line)
    sys.exit(1 if f else 0)
