#!/usr/bin/env python3
"""Git merge driver for resources/DICT.TXT: keeps our groups in order and
appends the groups the other side added, so every group keeps its empty line.

Register once per clone:
    git config merge.dictgroups.driver "python3 scripts/dict-merge.py %O %A %B"
"""
import sys


def groups(path):
    raw = open(path, "rb").read().decode("utf-8-sig")
    lines = raw.split("\r\n")
    out, i = [], 0
    while i + 1 < len(lines):
        if lines[i].startswith('PLK: "') and lines[i + 1].startswith('ENU: "'):
            out.append((lines[i], lines[i + 1]))
            i += 2
        else:
            i += 1
    return out


def main(base, ours, theirs):
    base_groups = set(groups(base))
    ours_groups = groups(ours)
    removed = base_groups - set(groups(theirs))
    result = [g for g in ours_groups if g not in removed]
    known = {pl for pl, _ in result}
    for g in groups(theirs):
        if g[0] not in known and g not in base_groups:
            result.append(g)
            known.add(g[0])
    text = "".join("%s\r\n%s\r\n\r\n" % g for g in result)
    open(ours, "wb").write(b"\xef\xbb\xbf" + text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
