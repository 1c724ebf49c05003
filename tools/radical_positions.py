#!/usr/bin/env python3
"""Where each kanji's radical stands, taken from the KanjiVG files.

Writes or verifies tools/radical_positions.tsv: for every row of the kanji content file, the
radical's form as KanjiVG draws it and its place in the kanji. The content checks read that
table to make sure a radical name fits its place (a name ending in へん only for a radical on
the left, and so on), so the table must be in the repository; KanjiVG itself is not.

Places:
  left, right, top, bottom   the radical is that side of the kanji
  tare, nyo, kamae           it hangs over the top-left, wraps the bottom-left, or encloses
  inside                     it stands inside another part's tare, nyo or kamae
  whole                      the kanji is its own radical
  other                      it runs through the kanji or is split around other parts

The place is KanjiVG's kvg:position on the radical's group, or on its outermost positioned
ancestor (the position relative to the whole kanji). A few kanji where KanjiVG gives the
radical no position are placed by hand in PLACED_BY_HAND, each with its reason.

Usage: tools/radical_positions.py [--write] [--kanjivg DIR] [kanji.tsv]
Without --write it compares the table with KanjiVG and exits with 1 on any difference.
"""

import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_CONTENT = os.path.join(REPO, "src", "data", "content", "kanji.tsv")
DEFAULT_KANJIVG = os.path.join(REPO, "tools", "sources", "kanjivg")
TABLE = os.path.join(HERE, "radical_positions.tsv")

SVG = "{http://www.w3.org/2000/svg}"
KVG = "{http://kanjivg.tagaini.net}"

# Radicals of the content file that KanjiVG spells with another character.
KANJIVG_SPELLING = {"ツ": {"⺍"}, "阝": {"⻖", "⻏"}}

# KanjiVG position values -> places.
PLACES = {"left": "left", "right": "right", "top": "top", "bottom": "bottom",
          "tare": "tare", "nyo": "nyo", "kamae": "kamae", "kamae1": "kamae", "kamae2": "kamae",
          "tarec": "inside", "nyoc": "inside", "kamaec": "inside"}

# kanji -> (place, reason): rows where KanjiVG leaves the radical without a position.
PLACED_BY_HAND = {
    "求": ("bottom", "the 氺 body stands under the first stroke 一; KanjiVG gives it no position"),
    "兆": ("bottom", "the two legs of 儿 carry the kanji down to its foot, nothing stands under them; "
                     "KanjiVG splits them into a left and a right part"),
    "成": ("right", "戈 takes the right side and the long top stroke over the 𠂊 on the left; "
                    "KanjiVG interleaves the parts without a position"),
}

HEADER = (
    "# Place of each kanji's radical, derived from KanjiVG (Ulrich Apel, CC BY-SA 3.0, see\n"
    "# resources/Kakijun/ATTRIBUTION.md) by tools/radical_positions.py; do not edit by hand.\n"
    "# Columns: identifier, kanji, radical, form as KanjiVG draws it, place, how it was found.\n"
)


def read_content(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 6:
                rows.append((int(fields[0]), fields[1], fields[4]))
    return rows


def read_table(path=TABLE):
    """{identifier: (kanji, radical, form, place, source)} of the committed table."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            table[int(fields[0])] = tuple(fields[1:6])
    return table


def _matches(group, radical):
    names = {radical} | KANJIVG_SPELLING.get(radical, set())
    return group.get(KVG + "element") in names or group.get(KVG + "original") in names


def _ancestors(group, parents):
    chain = []
    while group in parents:
        group = parents[group]
        chain.append(group)
    return chain


def _place_of(group, root, parents):
    """Place of one group: the outermost kvg:position on the way to the root."""
    place = None
    for g in [group] + _ancestors(group, parents):
        if g is root:
            break
        if g.get(KVG + "position"):
            place = PLACES.get(g.get(KVG + "position"), "other")
    if place:
        return place
    top = ([group] + _ancestors(group, parents))[-2] if group is not root else group
    siblings = [g for g in root.findall(SVG + "g") if g is not top]
    if any(PLACES.get(g.get(KVG + "position") or "") in ("tare", "nyo", "kamae") for g in siblings):
        return "inside"
    return "other"


def derive(kanji, radical, kanjivg_dir):
    """(form, place, source) of the radical of one kanji."""
    tree = ET.parse(os.path.join(kanjivg_dir, "%05x.svg" % ord(kanji)))
    root = next(g for g in tree.getroot().iter(SVG + "g") if g.get("id") == "kvg:%05x" % ord(kanji))
    if radical == kanji:
        return kanji, "whole", "kanjivg"
    parents = {c: p for p in root.iter(SVG + "g") for c in p.findall(SVG + "g")}
    found = [g for g in root.iter(SVG + "g") if g is not root and _matches(g, radical)]
    # Prefer the group KanjiVG marks as the radical; a radical drawn in parts keeps all of them.
    found = [g for g in found if g.get(KVG + "radical") in ("tradit", "general")] or found
    if not found:
        raise ValueError(f"{kanji}: KanjiVG has no group for the radical {radical}")
    if found[0].get(KVG + "part"):
        found = [g for g in found if g.get(KVG + "part")]
    else:
        found = found[:1]
    form = found[0].get(KVG + "element")
    places = {_place_of(g, root, parents) for g in found}
    place = places.pop() if len(places) == 1 else "other"
    if kanji in PLACED_BY_HAND and place == "other":
        place, reason = PLACED_BY_HAND[kanji]
        return form, place, "by hand: " + reason
    return form, place, "kanjivg"


def derive_all(content_path, kanjivg_dir):
    return {rid: (kanji, radical) + derive(kanji, radical, kanjivg_dir)
            for rid, kanji, radical in read_content(content_path)}


def main(argv):
    args = list(argv[1:])
    write = "--write" in args
    if write:
        args.remove("--write")
    kanjivg_dir = DEFAULT_KANJIVG
    if "--kanjivg" in args:
        i = args.index("--kanjivg")
        kanjivg_dir = args[i + 1]
        del args[i:i + 2]
    content_path = args[0] if args else DEFAULT_CONTENT
    derived = derive_all(content_path, kanjivg_dir)
    if write:
        with open(TABLE, "w", encoding="utf-8", newline="\n") as f:
            f.write(HEADER)
            for rid, fields in sorted(derived.items()):
                f.write("\t".join([str(rid)] + list(fields)) + "\n")
        print(f"wrote {TABLE}: {len(derived)} rows")
        return 0
    committed = read_table()
    differ = sorted(rid for rid in set(derived) | set(committed) if derived.get(rid) != committed.get(rid))
    for rid in differ:
        print(f"DIFF {rid}: table {committed.get(rid)}, KanjiVG {derived.get(rid)}")
    if differ:
        return 1
    print(f"OK {TABLE}: {len(derived)} rows agree with KanjiVG")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
