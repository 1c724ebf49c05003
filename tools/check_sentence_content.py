#!/usr/bin/env python3
"""Checks the built-in example sentence file against its rules and figures.

Usage: check_sentence_content.py [--sentences PATH] [--kanji PATH] [--quiet]

Reads src/data/content/sentences.tsv and src/data/content/kanji.tsv (paths relative to
the repository root by default), checks every row against the cutting and reading rules
and every figure of the content (counts and distributions), prints the rows that break a
rule and, for every figure that is off, the target and the value found. Exit status 0 when
everything passes, 1 otherwise.
"""

import argparse
import os
import re
import sys
from collections import Counter, defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FIRST_ID = 4001
KANJI_COUNT = 202
ROW_COUNT = 606

# Rows that must stand in the file exactly so: identifier, sentence, pieces with readings.
TELLING_ROWS = [
    (4197, "冷えたジュース", [("冷", "ひ"), ("えたジュース", "")]),
    (4172, "駅の近辺", [("駅", "えき"), ("の", ""), ("近", "きん"), ("辺", "ぺん")]),
    (4042, "給食の今日のおかず",
     [("給", "きゅう"), ("食", "しょく"), ("の", ""), ("今", "きょ"), ("日", "う"), ("のおかず", "")]),
    (4084, "源氏平氏の戦い",
     [("源", "げん"), ("氏", "じ"), ("平", "へい"), ("氏", "し"), ("の", ""), ("戦", "たたか"), ("い", "")]),
    (4121, "我々が断然有利だ",
     [("我", "われ"), ("々", "われ"), ("が", ""), ("断", "だん"), ("然", "ぜん"), ("有", "ゆう"),
      ("利", "り"), ("だ", "")]),
    (4039, "会議に出席する",
     [("会", "かい"), ("議", "ぎ"), ("に", ""), ("出", "しゅっ"), ("席", "せき"), ("する", "")]),
    (4113, "会議に出席する",
     [("会", "かい"), ("議", "ぎ"), ("に", ""), ("出", "しゅっ"), ("席", "せき"), ("する", "")]),
    (4007, "印かんをおす", [("印", "いん"), ("かんをおす", "")]),
]

# Kanji that are written only or mainly in place names; the first sentence of 17 of
# them is an outing to the place, in the frame below.
PLACE_KANJI = set("茨媛岡潟岐熊香佐埼崎滋鹿縄井沖栃奈梨阪阜")
OUTING = re.compile(r"^(.+)へ遠足に行く$")
OUTING_ROWS = 17

# Real places (prefectures, cities, regions, sights) and regional products or mascots
# named in the sentences; a row that holds one of them counts as naming a place.
PLACE_WORDS = [
    "茨城", "愛媛", "岡山", "静岡", "福岡", "新潟", "岐阜", "熊本", "香川", "佐賀", "埼玉",
    "長崎", "宮崎", "滋賀", "鹿児島", "沖縄", "栃木", "奈良", "山梨", "大阪", "福井", "群馬",
    "徳島", "富山", "富士山", "愛知", "京都", "東京", "鎌倉", "浅草", "札幌", "日光東照宮",
    "兵庫", "神奈川", "川崎", "浜松", "姫路", "関西", "関東", "成田", "松山", "金沢",
    "九州", "北海道", "名古屋", "くまモン", "横浜", "広島", "仙台", "首里", "琵琶湖", "びわ湖",
    "山手線", "伊勢", "大宮", "上野", "出雲", "阿蘇", "有田", "宇都宮", "秋田", "青森",
]
PLACE_ROWS = 58

TARGETS = {
    "sentence length (characters: rows)": {4: 11, 5: 32, 6: 71, 7: 126, 8: 180, 9: 173, 10: 13},
    "pieces per row (pieces: rows)": {2: 7, 3: 35, 4: 74, 5: 139, 6: 122, 7: 109, 8: 96, 9: 24},
    "kanji pieces per row (pieces: rows)": {1: 15, 2: 73, 3: 166, 4: 165, 5: 128, 6: 49, 7: 9, 8: 1},
    "kana pieces per row (pieces: rows)": {0: 3, 1: 126, 2: 302, 3: 165, 4: 10},
    "kana piece length (characters: pieces)": {1: 732, 2: 272, 3: 109, 4: 81, 5: 44, 6: 22, 7: 4, 8: 1},
    "kanji piece reading length (characters: pieces)": {1: 577, 2: 1487, 3: 257, 4: 3},
    "first piece (kind: rows)": {"kanji": 539, "kana": 67},
    "last piece (kind: rows)": {"kana": 471, "kanji": 135},
    "occurrences of the row's kanji (count: rows)": {1: 603, 2: 3},
    "row's kanji reading against the kanji table (kind: occurrences)":
        {"table": 575, "voiced": 9, "semi-voiced": 3, "small tsu": 13, "not listed": 9},
    "place of the row's kanji, first occurrence (place: rows)": {"first": 183, "last": 27, "between": 396},
    "sentences shorter than 8 characters (rows)": {"shorter": 240, "8 or more": 366},
}
SCALARS = {
    "pieces in all": 3589,
    "kanji pieces in all": 2324,
    "kana pieces in all": 1265,
    "distinct sentences": 601,
    "sentences under two identifiers": 5,
    "rows holding katakana": 28,
    "rows holding 々": 1,
    "rows naming a real place": PLACE_ROWS,
    "outing rows": OUTING_ROWS,
}

VOICED = dict(zip("かきくけこさしすせそたちつてとはひふへほ", "がぎぐげござじずぜぞだぢづでどばびぶべぼ"))
SEMI_VOICED = dict(zip("はひふへほ", "ぱぴぷぺぽ"))


def is_kanji(c):
    return "\u4e00" <= c <= "\u9fff" or c == "\u3005"


def is_ideograph(c):
    return "\u4e00" <= c <= "\u9fff"


def is_hiragana(c):
    return "\u3041" <= c <= "\u3096"


def is_katakana(c):
    return "\u30a1" <= c <= "\u30fa" or c == "\u30fc"


def kata_to_hira(s):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in s)


def cut(sentence):
    """Cuts a sentence before and after every kanji and every 々."""
    pieces = []
    for c in sentence:
        if is_kanji(c) or not pieces or is_kanji(pieces[-1][-1]):
            pieces.append(c)
        else:
            pieces[-1] += c
    return pieces


def load_kanji_table(path):
    """Maps each identifier to (kanji, set of table readings in hiragana)."""
    table = {}
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().split("\n"):
            if not line:
                continue
            fields = line.split("\t")
            ident, kanji = int(fields[0]), fields[1]
            n_on, n_kun = int(fields[7]), int(fields[8])
            readings = set()
            for i, r in enumerate(fields[9:9 + n_on + n_kun]):
                if i < n_on:
                    readings.add(kata_to_hira(r))
                else:
                    readings.add(r.replace("_", ""))
                    readings.add(r.split("_")[0])
            table[ident] = (kanji, readings)
    return table


def classify(reading, table_readings):
    """How a reading of a row's kanji relates to the kanji table's readings."""
    if reading in table_readings:
        return "table"
    for t in table_readings:
        if t and t[0] in VOICED and VOICED[t[0]] + t[1:] == reading:
            return "voiced"
    for t in table_readings:
        if t and t[0] in SEMI_VOICED and SEMI_VOICED[t[0]] + t[1:] == reading:
            return "semi-voiced"
    for t in table_readings:
        if len(t) >= 2 and t[:-1] + "っ" == reading:
            return "small tsu"
    return "not listed"


class Report:
    def __init__(self):
        self.problems = []

    def rule(self, name, rows):
        if rows:
            shown = ", ".join(str(r) for r in rows[:40])
            more = "" if len(rows) <= 40 else f" and {len(rows) - 40} more"
            self.problems.append(f"rule broken: {name}: {shown}{more}")

    def figure(self, name, target, found):
        if target != found:
            self.problems.append(f"figure off: {name}: target {target}, found {found}")


def histogram_text(h):
    return "{" + ", ".join(f"{k}: {h[k]}" for k in sorted(h, key=str)) + "}"


def check(sentence_path, kanji_path):
    report = Report()
    raw = open(sentence_path, "rb").read()
    if raw.startswith(b"\xef\xbb\xbf"):
        report.rule("file starts with a byte-order mark", ["file"])
    if b"\r" in raw:
        report.rule("file holds a carriage return", ["file"])
    if not raw.endswith(b"\n"):
        report.rule("last line does not end in a line feed", ["file"])
    text = raw.decode("utf-8")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()

    table = load_kanji_table(kanji_path)
    rows = []
    bad = defaultdict(list)
    for n, line in enumerate(lines):
        label = f"line {n + 1}"
        fields = line.split("\t")
        if line == "":
            bad["empty line"].append(label)
            continue
        if len(fields) < 4 or len(fields) % 2:
            bad["fewer than 4 or an odd number of fields"].append(label)
            continue
        if not fields[0].isdigit() or not fields[0].isascii():
            bad["identifier not decimal"].append(label)
            continue
        ident = int(fields[0])
        label = f"line {n + 1} ({ident} {fields[1]})"
        pieces = fields[2::2]
        readings = fields[3::2]
        rows.append((n, ident, fields[1], pieces, readings, label))

    report.figure("rows", ROW_COUNT, len(rows))
    for (n, ident, *_rest, label) in rows:
        if ident != FIRST_ID + n // 3:
            bad["identifier out of order (row r must hold 4001 + r / 3)"].append(label)

    per_id = defaultdict(list)
    hist = {name: Counter() for name in TARGETS}
    scal = Counter()
    compounds = defaultdict(set)
    sentences = defaultdict(list)

    for n, ident, sentence, pieces, readings, label in rows:
        per_id[ident].append(sentence)
        sentences[sentence].append((ident, tuple(pieces), tuple(readings)))
        length = len(sentence)
        if not 4 <= length <= 10:
            bad["sentence length not 4 to 10"].append(label)
        if not all(is_kanji(c) or is_hiragana(c) or is_katakana(c) for c in sentence):
            bad["character other than kanji, kana, ー or 々"].append(label)
        if "".join(pieces) != sentence:
            bad["pieces do not join to the sentence"].append(label)
        if pieces != cut(sentence):
            bad["pieces are not the cut before and after every kanji and 々"].append(label)
        if sentence.startswith("々"):
            bad["々 without a kanji before it"].append(label)
        kanji_pieces = kana_pieces = 0
        for i, (p, r) in enumerate(zip(pieces, readings)):
            if len(p) == 1 and is_kanji(p):
                kanji_pieces += 1
                if not 1 <= len(r) <= 4 or not all(is_hiragana(c) for c in r):
                    bad["kanji piece reading not 1 to 4 hiragana"].append(label)
                hist["kanji piece reading length (characters: pieces)"][len(r)] += 1
                if p == "々" and (i == 0 or readings[i - 1] != r):
                    bad["々 not read as the kanji it repeats"].append(label)
            else:
                kana_pieces += 1
                if r != "":
                    bad["kana piece with a reading"].append(label)
                if p == "":
                    bad["empty piece"].append(label)
                hist["kana piece length (characters: pieces)"][len(p)] += 1
        # Every maximal run of kanji pieces is a compound; the same run must carry the
        # same readings wherever it stands.
        run_text, run_read = "", []
        for p, r in list(zip(pieces, readings)) + [("", "")]:
            if len(p) == 1 and is_kanji(p):
                run_text += p
                run_read.append(r)
            else:
                if len(run_text) >= 2:
                    compounds[run_text].add(tuple(run_read))
                run_text, run_read = "", []

        hist["sentence length (characters: rows)"][length] += 1
        hist["pieces per row (pieces: rows)"][len(pieces)] += 1
        hist["kanji pieces per row (pieces: rows)"][kanji_pieces] += 1
        hist["kana pieces per row (pieces: rows)"][kana_pieces] += 1
        first_kanji = is_kanji(pieces[0][0]) and len(pieces[0]) == 1
        last_kanji = is_kanji(pieces[-1][0]) and len(pieces[-1]) == 1
        hist["first piece (kind: rows)"]["kanji" if first_kanji else "kana"] += 1
        hist["last piece (kind: rows)"]["kanji" if last_kanji else "kana"] += 1
        hist["sentences shorter than 8 characters (rows)"]["shorter" if length < 8 else "8 or more"] += 1
        scal["pieces in all"] += len(pieces)
        scal["kanji pieces in all"] += kanji_pieces
        scal["kana pieces in all"] += kana_pieces
        if any(is_katakana(c) for c in sentence):
            scal["rows holding katakana"] += 1
        if "々" in sentence:
            scal["rows holding 々"] += 1
        if any(w in sentence for w in PLACE_WORDS):
            scal["rows naming a real place"] += 1

        # The row's kanji.
        if ident not in table:
            bad["identifier not in the kanji table"].append(label)
            continue
        kanji, table_readings = table[ident]
        places = [i for i, p in enumerate(pieces) if p == kanji]
        if kanji not in sentence or any(kanji in p and p != kanji for p in pieces):
            bad["row's kanji missing or not a piece of its own"].append(label)
        if not places:
            continue
        hist["occurrences of the row's kanji (count: rows)"][len(places)] += 1
        first = places[0]
        where = "first" if first == 0 else "last" if first == len(pieces) - 1 else "between"
        hist["place of the row's kanji, first occurrence (place: rows)"][where] += 1
        for i in places:
            kind = classify(readings[i], table_readings)
            hist["row's kanji reading against the kanji table (kind: occurrences)"][kind] += 1

        m = OUTING.match(sentence)
        if m:
            scal["outing rows"] += 1
            if n % 3 != 0 or kanji not in PLACE_KANJI or kanji not in m.group(1):
                bad["outing frame not the first sentence of a place-name kanji"].append(label)

    for ident, group in per_id.items():
        if len(set(group)) != len(group):
            bad["a kanji's sentences are not all different"].append(str(ident))
    inconsistent = sorted(c for c, rs in compounds.items() if len(rs) > 1)
    for c in inconsistent:
        bad["compound read in more than one way"].append(
            c + " " + " / ".join("·".join(r) for r in sorted(compounds[c])))

    shared = 0
    for sentence, uses in sentences.items():
        if len(uses) == 1:
            continue
        ids = {u[0] for u in uses}
        shape = {u[1:] for u in uses}
        if len(uses) != 2 or len(ids) != 2 or len(shape) != 1:
            bad["a repeated sentence is not two identical rows of two identifiers"].append(sentence)
        shared += 1
    scal["distinct sentences"] = len(sentences)
    scal["sentences under two identifiers"] = shared

    for ident, sentence, pieces in TELLING_ROWS:
        want = (ident, tuple(p for p, _ in pieces), tuple(r for _, r in pieces))
        if want not in sentences.get(sentence, []):
            bad["telling row missing or different"].append(f"{ident} {sentence}")

    for name, rs in bad.items():
        report.rule(name, rs)
    for name, target in TARGETS.items():
        found = {k: hist[name][k] for k in set(target) | set(hist[name])}
        if found != target:
            report.figure(name, histogram_text(target), histogram_text(found))
    for name, target in SCALARS.items():
        report.figure(name, target, scal[name])
    return report


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sentences", default=os.path.join(ROOT, "src/data/content/sentences.tsv"))
    ap.add_argument("--kanji", default=os.path.join(ROOT, "src/data/content/kanji.tsv"))
    args = ap.parse_args()
    report = check(args.sentences, args.kanji)
    for p in report.problems:
        print(p)
    if report.problems:
        print(f"{len(report.problems)} problems")
        return 1
    print("all rules and figures pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
