# An independent model of the system manager's bulk operations on a users
# file, for the end-to-end tests: prepare plants the cases the operations
# must tell apart; the other commands print nothing and write the users file
# the operation should leave.
import datetime, os, sys

R = 400

def recs(path):
    data = open(path, "rb").read()
    return [bytearray(data[i:i + R]) for i in range(0, len(data) - len(data) % R, R)]

def save(path, rs):
    open(path, "wb").write(b"".join(rs))

def date(field):
    t = bytes(field).decode("latin-1")
    if t == "000000":
        return 0
    if not t.isdigit():
        return None
    yy, mm, dd = int(t[0:2]), int(t[2:4]), int(t[4:6])
    try:
        return datetime.date(1900 + yy if yy >= 80 else 2000 + yy, mm, dd)
    except ValueError:
        return None

def yymmdd(d):
    return d.strftime("%y%m%d").encode()

def sec(r):
    return r[107]

def namekey(r):
    n = bytes(r[0:25]).rstrip(b" ")
    if b" " in n:
        a, b = n.split(b" ", 1)
        n = b + b"," + a
    return n

def phone(f):
    digits = [c for c in f if 48 <= c <= 57]
    if len(digits) > 11 or any(not (48 <= c <= 57) and c not in b" -()./" for c in f):
        return bytes(f)
    out = bytearray(b" " * 13)
    places = [12, 11, 10, 9, 7, 6, 5, 3, 2, 1, 0]
    for k, c in enumerate(reversed(digits)):
        out[places[k]] = c
        if k == 3:
            out[8] = ord("-")
    return bytes(out)

def prepare(rs):
    today = datetime.date.today()
    for i, r in enumerate(rs[1:], start=2):
        if i % 5 == 0:
            r[107] = 10 + i % 11  # levels 10-20 for the range words
        if i % 7 == 0:
            r[87:93] = b"000000"  # never on
        if i % 11 == 0:
            r[87:93] = b"23XX01"  # no date: kept and logged
        if i % 13 == 0:
            r[61:74] = b"+44 20 7946 0"  # international: left alone
        if i % 6 == 0:
            r[74:87] = b"(800)555-1212"
        if i % 19 == 0:
            r[74:87] = b"800-555-CALL "  # letters: left alone
        if i % 9 == 0:
            r[185:191] = yymmdd(today + datetime.timedelta(days=i))
        if i % 17 == 0:
            r[185:191] = b"99X231"  # no date: left alone
        if i % 8 == 0:
            r[87:93] = yymmdd(today - datetime.timedelta(days=200))
            r[224] = ord("Y") if i % 16 == 0 else ord("N")
    # The sysop matches every removal criterion and still stays.
    rs[0][224] = ord("Y")
    rs[0][87:93] = b"000000"
    # Group conference and phone formats take record 1 in too.
    rs[0][107] = 15
    rs[0][61:74] = b"512/970-0981 "

def pack_days(rs, days):
    cutoff = datetime.date.today() - datetime.timedelta(days=days)
    out = [rs[0]]
    for r in rs[1:]:
        d = date(r[87:93])
        reason = d == 0 or (d is not None and d < cutoff)
        if reason and (sec(r) < 100 or r[224] == ord("Y")):
            continue
        out.append(r)
    return out

def sort_secu_desc(rs):
    rest = sorted(enumerate(rs[1:]), key=lambda p: (-sec(p[1]), namekey(p[1]), p[0]))
    return [rs[0]] + [r for _, r in rest]

def group_insert(rs, first, last, low, high):
    for r in rs:
        if low <= sec(r) <= high:
            for c in range(first, last + 1):
                r[193 + c // 8] |= 1 << (c % 8)
    return rs

def expi_days(rs, days, low, high):
    for r in rs[1:]:
        if low <= sec(r) <= high:
            d = date(r[185:191])
            if d:
                r[185:191] = yymmdd(d + datetime.timedelta(days=days))
    return rs

def stan(rs):
    for r in rs:
        r[61:74] = phone(r[61:74])
        r[74:87] = phone(r[74:87])
    return rs

if __name__ == "__main__":
    cmd, src, dst = sys.argv[1], sys.argv[2], sys.argv[3]
    rs = recs(src)
    if cmd == "prepare":
        prepare(rs)
    elif cmd == "pack90":
        rs = pack_days(rs, 90)
    elif cmd == "sortsecu":
        rs = sort_secu_desc(rs)
    elif cmd == "group":
        rs = group_insert(rs, 5, 7, 10, 20)
    elif cmd == "expi30":
        rs = expi_days(rs, 30, 10, 20)
    elif cmd == "stan":
        rs = stan(rs)
    elif cmd == "group+stan":
        rs = stan(group_insert(rs, 5, 7, 10, 20))
    else:
        sys.exit("unknown command " + cmd)
    save(dst, rs)
