#!/usr/bin/env python3
"""Development aid: checks the built-in kanji content file against every figure the
app's content is meant to keep (form, columns, readings, distributions, radicals,
glosses, row order, stroke-count orders).

Usage: tools/check_kanji_content.py [kanji.tsv] [--kanjidic kanjidic2-202.tsv] [--kanjivg DIR]

Prints one line per broken rule, naming the rows that break it, and exits with 1 when
anything fails. Without --kanjidic it looks for tools/sources/kanjidic2-202.tsv in
the repository and skips the dictionary comparisons when that file is absent; likewise it
compares tools/radical_positions.tsv with tools/sources/kanjivg when that folder is there.
"""

import collections
import os
import re
import sys

import radical_positions

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_FILE = os.path.join(REPO, "src", "data", "content", "kanji.tsv")
DEFAULT_KANJIDIC = os.path.join(REPO, "tools", "sources", "kanjidic2-202.tsv")

FIRST_ID = 4001
COUNT = 202

# The kanji of identifiers 4001..4202, in table order.
KANJI = (
    "愛案以衣位茨印英栄媛塩岡億加果貨課芽賀改械害街各覚潟完官管関観願岐希季旗器機議求"
    "泣給挙漁共協鏡競極熊訓軍郡群径景芸欠結建健験固功好香候康佐差菜最埼材崎昨札刷察参"
    "産散残氏司試児治滋辞鹿失借種周祝順初松笑唱焼照城縄臣信井成省清静席積折節説浅戦選"
    "然争倉巣束側続卒孫帯隊達単置仲沖兆低底的典伝徒努灯働特徳栃奈梨熱念敗梅博阪飯飛必"
    "票標不夫付府阜富副兵別辺変便包法望牧未満末民無約勇要養浴利陸良料量輪類令冷例連老"
    "労録"
)

# Rows that must stand exactly as written (readings as separate fields).
FULL_ROWS = {
    4001: ["4001", "愛", "사랑 애", "love", "心", "こころ", "13", "1", "0", "アイ"],
    4012: ["4012", "岡", "산등성이 강", "hill", "山", "やま", "8", "0", "1", "おか"],
    4014: ["4014", "加", "더할 가", "addition", "力", "ちから", "5", "1", "2", "カ", "くわ_える", "くわ_わる"],
    4023: ["4023", "街", "거리 가", "a street", "行", "ゆきがまえ", "12", "2", "1", "ガイ", "カイ", "まち"],
    4176: ["4176", "法", "법 법", "law", "氵", "さんずい", "8", "3", "0", "ホウ", "ハッ", "ホッ"],
    4197: ["4197", "冷", "찰 랭", "cold", "冫", "にすい", "7", "1", "7", "レイ", "さ_ます", "さ_める",
           "つめ_たい", "ひ_える", "ひ_や", "ひ_やかす", "ひ_やす"],
    4202: ["4202", "録", "기록할 록", "record", "金", "かねへん", "16", "1", "0", "ロク"],
}

# Display forms (on string, kun string) of the rows above and of the reading examples.
DISPLAY = {
    4001: ("アイ", ""),
    4012: ("", "おか"),
    4014: ("カ", "くわ(える),くわ(わる)"),
    4023: ("ガイ,カイ", "まち"),
    4049: ("キョク,ゴク", "きわ(まる),きわ(み),きわ(める)"),
    4176: ("ホウ,ハッ,ホッ", ""),
    4197: ("レイ", "さ(ます),さ(める),つめ(たい),ひ(える),ひ(や),ひ(やかす),ひ(やす)"),
    4202: ("ロク", ""),
}
READING_EXAMPLES = {
    4049: (["キョク", "ゴク"], ["きわ_まる", "きわ_み", "きわ_める"]),
}

STROKES = {4: 5, 5: 14, 6: 12, 7: 24, 8: 26, 9: 19, 10: 20, 11: 19, 12: 22, 13: 11, 14: 10,
           15: 10, 16: 3, 18: 3, 19: 2, 20: 2}
STROKE_ROWS = {4: [4058, 4084, 4108, 4163, 4164], 20: [4039, 4048]}
ON_COUNTS = {0: 11, 1: 161, 2: 29, 3: 1}
KUN_COUNTS = {0: 67, 1: 86, 2: 29, 3: 15, 4: 3, 5: 1, 7: 1}
KUN_COUNT_ROWS = {3: None, 4: [4082, 4088, 4112], 5: [4098], 7: [4197]}
ON_COUNT_ROWS = {3: [4176]}
READINGS_PER_ROW = {1: 64, 2: 79, 3: 36, 4: 16, 5: 3, 6: 3, 8: 1}
READINGS_PER_ROW_ROWS = {8: [4197]}
TOTAL_ON = 222
TOTAL_KUN = 213
KUN_WITH_MARK = 148
NO_ON = [4006, 4012, 4026, 4050, 4066, 4073, 4075, 4091, 4136, 4149, 4151]
NO_KUN = [4001, 4002, 4003, 4008, 4013, 4016, 4017, 4019, 4021, 4022, 4027, 4028, 4031, 4033,
          4034, 4035, 4039, 4042, 4044, 4046, 4051, 4052, 4053, 4055, 4056, 4057, 4062, 4064,
          4068, 4069, 4074, 4076, 4079, 4085, 4087, 4089, 4097, 4106, 4107, 4113, 4121, 4128,
          4131, 4132, 4133, 4141, 4143, 4147, 4148, 4150, 4153, 4156, 4161, 4162, 4163, 4166,
          4167, 4169, 4170, 4176, 4179, 4184, 4190, 4192, 4196, 4201, 4202]
BOTH_KINDS = 124

RADICAL_COUNT = 81
RADICAL_SHARES = {"人": 18, "木": 16, "氵": 11, "火": 6, "艹": 5, "力": 5, "言": 5, "宀": 5,
                  "口": 5, "糸": 5, "刀": 5, "阝": 4}
RADICAL_ONE_NAME = {"氵": "さんずい"}
RADICAL_SINGLE_ROW = 40
OWN_RADICAL = [4004, 4058, 4066, 4084, 4091, 4106, 4159, 4167, 4191, 4200]
KUSAKANMURI_ROWS = [4006, 4008, 4018, 4057, 4071]
KATAKANA_RADICAL_ROWS = {4124: ("ツ", "つかんむり"), 4133: ("ツ", "つかんむり")}
RADICAL_NAME_COUNT = 93
# (radical, name) -> rows; the radicals with more than one name, and the names that
# stand for more than one radical. Every other radical has one name of its own.
NAME_SHARES = {
    ("人", "にんべん"): 15, ("人", "ひとやね"): [4123, 4196], ("人", "ひと"): [4003],
    ("木", "きへん"): 9, ("木", "き"): [4002, 4009, 4015, 4125, 4151, 4179, 4181],
    ("火", "ひへん"): [4102, 4145], ("火", "れっか"): [4050, 4103, 4121, 4183], ("灬", "れっか"): [4152],
    ("日", "ひへん"): [4076], ("日", "ひ"): [4056],
    ("阝", "こざとへん"): 3, ("阝", "おおざと"): [4053],
    ("山", "やまへん"): 2, ("山", "やま"): [4012],
    ("貝", "かい"): [4016, 4019],
    ("口", "くち"): 4, ("口", "くちへん"): [4101],
    ("子", "こ"): [4035], ("子", "こへん"): [4129],
    ("手", "て"): [4043], ("手", "てへん"): [4115],
    ("車", "くるま"): [4052], ("車", "くるまへん"): [4194],
    ("刀", "りっとう"): 4, ("刀", "かたな"): [4098],
    ("示", "しめすへん"): [4096], ("示", "しめす"): [4161],
    ("食", "しょくへん"): [4158], ("食", "しょく"): [4187],
}
SHARED_NAMES = {"ひへん": {"火", "日"}, "れっか": {"火", "灬"}}

# Where a radical name puts its radical. A name ending in one of these words claims that
# place; the form names in NAME_PLACES claim the place their form always takes. Any other
# name is a plain name and fits any place. A kanji that is its own radical has no place to
# disagree with.
NAME_ENDINGS = [("へん", "left"), ("べん", "left"), ("つくり", "right"), ("づくり", "right"),
                ("かんむり", "top"), ("がんむり", "top"), ("かしら", "top"), ("がしら", "top"),
                ("やね", "top"), ("あし", "bottom"), ("たれ", "tare"), ("だれ", "tare"),
                ("にょう", "nyo"), ("かまえ", "kamae"), ("がまえ", "kamae")]
NAME_PLACES = {"さんずい": "left", "にすい": "left", "りっとう": "right", "おおざと": "right",
               "のぶん": "right", "おおがい": "right", "れっか": "bottom", "れんが": "bottom",
               "したみず": "bottom"}
RADICAL_POSITIONS = os.path.join(HERE, "radical_positions.tsv")
DEFAULT_KANJIVG = os.path.join(REPO, "tools", "sources", "kanjivg")


def place_claimed(name):
    if name in NAME_PLACES:
        return NAME_PLACES[name]
    return next((place for ending, place in NAME_ENDINGS if name.endswith(ending)), None)

ENGLISH_WORDS = {1: 167, 2: 33, 3: 2}
ENGLISH_ARTICLES = 24
ENGLISH_CAPITALS = {4006: "Thorn", 4008: "British", 4066: "Incense", 4089: "Si", 4150: "NA"}
ENGLISH_REPEATS = {"hill": [4012, 4157, 4167], "complete": 2, "group": 2, "government office": 2}

# Row order: places where the identifiers leave the syllabary order of the main reading.
DEPARTURES = {4066, 4110, 4136, 4174, 4179, 4180, 4181, 4183}
# Order keys for rows whose second on reading places them.
PLACED_BY_SECOND_ON = {4110: "セイ", 4174: "ベン", 4183: "ム"}

ASC_FIRST = [4058, 4084, 4108, 4163, 4164, 4014, 4085, 4092, 4003, 4160]
ASC_LAST = [4039, 4048]
DESC_FIRST = [4039, 4048, 4047, 4032, 4031, 4062, 4195, 4114]
DESC_LAST = [4163, 4164, 4084, 4058, 4108]
DESC_AFTER_ASC_FIRST = [4039, 4048, 4032, 4047, 4195, 4031, 4062]
STABLE_DIFFERENCES = 173

failures = []


def fail(rule, rows=None, detail=""):
    text = rule
    if detail:
        text += ": " + detail
    if rows:
        text += " [rows " + ", ".join(str(r) for r in rows) + "]"
    failures.append(text)


def expect_distribution(name, found, target):
    found = dict(sorted(found.items()))
    if found != dict(sorted(target.items())):
        fail(name, detail=f"target {dict(sorted(target.items()))}, found {found}")


def is_katakana(s):
    return bool(s) and all("\u30a1" <= c <= "\u30f6" for c in s)


def is_hiragana(s):
    return bool(s) and all("\u3041" <= c <= "\u3096" for c in s)


def is_hangul(s):
    return bool(s) and all("\uac00" <= c <= "\ud7a3" for c in s)


def is_cjk(c):
    return len(c) == 1 and ("\u4e00" <= c <= "\u9fff" or "\u3400" <= c <= "\u4dbf")


def display(readings):
    return ",".join(r.replace("_", "(") + ")" if "_" in r else r for r in readings)


# ---------------------------------------------------------------- syllabary order

SMALL = {"ぁ": "あ", "ぃ": "い", "ぅ": "う", "ぇ": "え", "ぉ": "お", "っ": "つ", "ゃ": "や",
         "ゅ": "ゆ", "ょ": "よ", "ゎ": "わ", "ゕ": "か", "ゖ": "け"}
VOICED = {}
for plain, voiced, semi in zip("かきくけこさしすせそたちつてとはひふへほ",
                               "がぎぐげござじずぜぞだぢづでどばびぶべぼ",
                               "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0ぱぴぷぺぽ"):
    VOICED[voiced] = (plain, 1)
    if semi != "\0":
        VOICED[semi] = (plain, 2)


def to_hiragana(s):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in s)


def order_key(reading, strokes):
    """Dictionary order: plain kana first, then voicing, then katakana (on) before
    hiragana (kun), then stroke count."""
    kana = to_hiragana(reading.replace("_", ""))
    base, voicing, small = [], [], []
    for c in kana:
        b, v = VOICED.get(c, (c, 0))
        small.append(1 if b in SMALL else 0)
        b = SMALL.get(b, b)
        base.append(b)
        voicing.append(v)
    return ("".join(base), voicing, small, 0 if is_katakana(reading) else 1, strokes)


# ---------------------------------------------------------------- exchange sort

def exchange_sort(ids, strokes, descending):
    ids, strokes = list(ids), list(strokes)
    n = len(ids)
    for i in range(n):
        for k in range(i + 1, n):
            if (strokes[k] > strokes[i]) if descending else (strokes[k] < strokes[i]):
                ids[i], ids[k] = ids[k], ids[i]
                strokes[i], strokes[k] = strokes[k], strokes[i]
    return ids, strokes


# ---------------------------------------------------------------- reading the file

def read_rows(path):
    data = open(path, "rb").read()
    if data.startswith(b"\xef\xbb\xbf"):
        fail("file starts with a byte-order mark")
    if b"\r" in data:
        fail("file holds a carriage return")
    if not data.endswith(b"\n"):
        fail("last line does not end in a line feed")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        fail("file is not UTF-8", detail=str(e))
        return []
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = []
    for n, line in enumerate(lines, 1):
        if line == "":
            fail("empty line", detail=f"line {n}")
            continue
        fields = line.split("\t")
        if len(fields) < 9:
            fail("line with fewer than 9 fields", detail=f"line {n}")
            continue
        bad = [i + 1 for i in (0, 6, 7, 8) if not re.fullmatch(r"[0-9]+", fields[i])]
        if bad:
            fail("field is not a non-negative decimal integer", detail=f"line {n}, fields {bad}")
            continue
        on_n, kun_n = int(fields[7]), int(fields[8])
        if len(fields) != 9 + on_n + kun_n:
            fail("reading fields differ from the two counts",
                 detail=f"line {n}: {len(fields) - 9} readings for {on_n} + {kun_n}")
            if len(fields) < 9 + on_n + kun_n:
                continue
        rows.append({
            "line": n, "fields": fields, "id": int(fields[0]), "kanji": fields[1],
            "korean": fields[2], "english": fields[3], "radical": fields[4],
            "radical_name": fields[5], "strokes": int(fields[6]),
            "on": fields[9:9 + on_n], "kun": fields[9 + on_n:9 + on_n + kun_n],
        })
    return rows


def read_kanjidic(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        next(f)
        for line in f:
            parts = line.rstrip("\n").split("\t")
            table[int(parts[0])] = {
                "kanji": parts[1], "strokes": int(parts[2]),
                "on": set(parts[4].split()),
                "kun": {k.strip("-").replace(".", "_") for k in parts[5].split()},
            }
    return table


# ---------------------------------------------------------------- checks

def check(rows, kanjidic):
    by_id = {r["id"]: r for r in rows}

    # Rows, identifiers, kanji.
    if len(rows) != COUNT:
        fail("row count", detail=f"target {COUNT}, found {len(rows)}")
    wrong = [r["id"] for p, r in enumerate(rows) if r["id"] != FIRST_ID + p]
    if wrong:
        fail("identifiers are not 4001..4202 ascending without gaps", wrong[:10])
    wrong = [r["id"] for r in rows
             if not (FIRST_ID <= r["id"] < FIRST_ID + COUNT and r["kanji"] == KANJI[r["id"] - FIRST_ID])]
    if wrong:
        fail("kanji differs from the kanji of its identifier", wrong)
    wrong = [r["id"] for r in rows if not is_cjk(r["kanji"])]
    if wrong:
        fail("kanji is not one CJK ideograph", wrong)
    dup = [k for k, c in collections.Counter(r["kanji"] for r in rows).items() if c > 1]
    if dup:
        fail("kanji repeats", detail=" ".join(dup))

    # Rows shown in full.
    for rid, fields in FULL_ROWS.items():
        if rid in by_id and by_id[rid]["fields"] != fields:
            fail("row differs from its fixed form", [rid], "\t".join(by_id[rid]["fields"]))
    for rid, (on_s, kun_s) in DISPLAY.items():
        r = by_id.get(rid)
        if r and (display(r["on"]), display(r["kun"])) != (on_s, kun_s):
            fail("display form differs", [rid], f"{display(r['on'])} / {display(r['kun'])}")
    for rid, (on, kun) in READING_EXAMPLES.items():
        r = by_id.get(rid)
        if r and (r["on"], r["kun"]) != (on, kun):
            fail("readings differ from the example", [rid])

    # Korean gloss: meaning word (1-5 syllables), one blank, one sound syllable.
    wrong = [r["id"] for r in rows
             if not re.fullmatch(r"[\uac00-\ud7a3]{1,5} [\uac00-\ud7a3]", r["korean"])]
    if wrong:
        fail("Korean gloss is not 'meaning sound'", wrong)
    lengths = collections.Counter(len(r["korean"].split(" ")[0]) for r in rows)
    if lengths and lengths.most_common(1)[0][0] != 2:
        fail("Korean meaning words are not most often two syllables", detail=str(dict(lengths)))

    # English gloss.
    wrong = [r["id"] for r in rows if not re.fullmatch(r"[A-Za-z]+( [A-Za-z]+){0,2}", r["english"])]
    if wrong:
        fail("English gloss is not 1-3 words of Latin letters", wrong)
    expect_distribution("English gloss word counts",
                        collections.Counter(len(r["english"].split(" ")) for r in rows), ENGLISH_WORDS)
    articles = [r["id"] for r in rows if r["english"].split(" ")[0] in ("a", "an", "the")]
    if len(articles) != ENGLISH_ARTICLES:
        fail("English glosses beginning with an article",
             detail=f"target {ENGLISH_ARTICLES}, found {len(articles)}")
    wrong = [r["id"] for r in rows if r["english"].split(" ")[0] in ("a", "an", "the")
             and len(r["english"].split(" ")) < 2]
    if wrong:
        fail("English article without a noun", wrong)
    capitals = {r["id"]: r["english"] for r in rows if r["english"] != r["english"].lower()}
    if capitals != ENGLISH_CAPITALS:
        fail("English glosses with capitals", sorted(set(capitals) ^ set(ENGLISH_CAPITALS)),
             f"found {capitals}")
    wrong = [r["id"] for r in rows if r["id"] in ENGLISH_CAPITALS
             and r["english"] != ENGLISH_CAPITALS[r["id"]]]
    if wrong:
        fail("capitalised English gloss differs", wrong)
    glosses = collections.defaultdict(list)
    for r in rows:
        glosses[r["english"]].append(r["id"])
    repeats = {g: ids for g, ids in glosses.items() if len(ids) > 1}
    for g, target in ENGLISH_REPEATS.items():
        found = repeats.get(g, [])
        if (isinstance(target, list) and found != target) or (isinstance(target, int) and len(found) != target):
            fail(f"English gloss '{g}' rows", found, f"target {target}")
    extra = {g: ids for g, ids in repeats.items() if g not in ENGLISH_REPEATS}
    for g, ids in extra.items():
        fail(f"English gloss '{g}' repeats", ids)

    # Radical and radical name.
    for r in rows:
        rid, rad, name = r["id"], r["radical"], r["radical_name"]
        if rid in KATAKANA_RADICAL_ROWS:
            if (rad, name) != KATAKANA_RADICAL_ROWS[rid]:
                fail("radical of a つかんむり row is not ツ", [rid])
        elif not is_cjk(rad):
            fail("radical is not one CJK ideograph", [rid], repr(rad))
        if not (is_hiragana(name) and 1 <= len(name) <= 7):
            fail("radical name is not 1-7 hiragana", [rid], name)
    katakana = [r["id"] for r in rows if r["radical"] == "ツ" or r["radical_name"] == "つかんむり"]
    if katakana != sorted(KATAKANA_RADICAL_ROWS):
        fail("rows with radical ツ / name つかんむり", katakana)
    radicals = collections.Counter(r["radical"] for r in rows)
    if len(radicals) != RADICAL_COUNT:
        fail("distinct radicals", detail=f"target {RADICAL_COUNT}, found {len(radicals)}")
    for rad, n in RADICAL_SHARES.items():
        if radicals.get(rad, 0) != n:
            fail(f"rows with radical {rad}", [r["id"] for r in rows if r["radical"] == rad],
                 f"target {n}, found {radicals.get(rad, 0)}")
    over = {rad: n for rad, n in radicals.items() if rad not in RADICAL_SHARES and n >= 5}
    if over:
        fail("an unlisted radical is shared by five rows or more", detail=str(over))
    for rad, name in RADICAL_ONE_NAME.items():
        wrong = [r["id"] for r in rows if r["radical"] == rad and r["radical_name"] != name]
        if wrong:
            fail(f"radical {rad} not named {name}", wrong)
    singles = sum(1 for n in radicals.values() if n == 1)
    if singles != RADICAL_SINGLE_ROW:
        fail("radicals standing in one row only", detail=f"target {RADICAL_SINGLE_ROW}, found {singles}")
    own = [r["id"] for r in rows if r["radical"] == r["kanji"]]
    if own != OWN_RADICAL:
        fail("kanji that are their own radical", sorted(set(own) ^ set(OWN_RADICAL)), f"found {own}")
    kusa = [r["id"] for r in rows if r["radical"] == "艹"]
    if kusa != KUSAKANMURI_ROWS:
        fail("rows with radical 艹", kusa)
    names = collections.Counter(r["radical_name"] for r in rows)
    if len(names) != RADICAL_NAME_COUNT:
        fail("distinct radical names", detail=f"target {RADICAL_NAME_COUNT}, found {len(names)}")
    pairs = collections.defaultdict(list)
    for r in rows:
        pairs[(r["radical"], r["radical_name"])].append(r["id"])
    for pair, target in NAME_SHARES.items():
        found = pairs.get(pair, [])
        if (isinstance(target, list) and found != target) or (isinstance(target, int) and len(found) != target):
            fail(f"radical {pair[0]} named {pair[1]}", found, f"target {target}")
    names_of = collections.defaultdict(set)
    radicals_of = collections.defaultdict(set)
    for rad, name in pairs:
        names_of[rad].add(name)
        radicals_of[name].add(rad)
    listed_radicals = {rad for rad, _ in NAME_SHARES}
    for rad, ns in names_of.items():
        if len(ns) > 1 and not ns <= {n for (r2, n) in NAME_SHARES if r2 == rad}:
            fail(f"radical {rad} has unlisted names", detail=" ".join(sorted(ns)))
        if len(ns) > 1 and rad not in listed_radicals:
            fail(f"radical {rad} has several names", detail=" ".join(sorted(ns)))
    for name, rs in radicals_of.items():
        if len(rs) > 1 and rs != SHARED_NAMES.get(name):
            fail(f"radical name {name} names several radicals", detail=" ".join(sorted(rs)))
    for name, rs in SHARED_NAMES.items():
        if radicals_of.get(name) != rs:
            fail(f"radical name {name} does not name exactly {' '.join(sorted(rs))}")

    # Stroke counts.
    wrong = [r["id"] for r in rows if not 4 <= r["strokes"] <= 20]
    if wrong:
        fail("stroke count outside 4..20", wrong)
    expect_distribution("stroke counts", collections.Counter(r["strokes"] for r in rows), STROKES)
    for s, ids in STROKE_ROWS.items():
        found = [r["id"] for r in rows if r["strokes"] == s]
        if found != ids:
            fail(f"rows with {s} strokes", found, f"target {ids}")

    # Readings.
    expect_distribution("on-reading counts", collections.Counter(len(r["on"]) for r in rows), ON_COUNTS)
    expect_distribution("kun-reading counts", collections.Counter(len(r["kun"]) for r in rows), KUN_COUNTS)
    expect_distribution("readings per row",
                        collections.Counter(len(r["on"]) + len(r["kun"]) for r in rows), READINGS_PER_ROW)
    for n, ids in ON_COUNT_ROWS.items():
        found = [r["id"] for r in rows if len(r["on"]) == n]
        if ids is not None and found != ids:
            fail(f"rows with {n} on readings", found, f"target {ids}")
    for n, ids in KUN_COUNT_ROWS.items():
        found = [r["id"] for r in rows if len(r["kun"]) == n]
        if ids is not None and found != ids:
            fail(f"rows with {n} kun readings", found, f"target {ids}")
    for n, ids in READINGS_PER_ROW_ROWS.items():
        found = [r["id"] for r in rows if len(r["on"]) + len(r["kun"]) == n]
        if found != ids:
            fail(f"rows with {n} readings", found, f"target {ids}")
    total_on = sum(len(r["on"]) for r in rows)
    total_kun = sum(len(r["kun"]) for r in rows)
    if total_on != TOTAL_ON:
        fail("on readings in all", detail=f"target {TOTAL_ON}, found {total_on}")
    if total_kun != TOTAL_KUN:
        fail("kun readings in all", detail=f"target {TOTAL_KUN}, found {total_kun}")
    found = [r["id"] for r in rows if not r["on"]]
    if found != NO_ON:
        fail("rows without an on reading", sorted(set(found) ^ set(NO_ON)), f"found {len(found)}")
    found = [r["id"] for r in rows if not r["kun"]]
    if found != NO_KUN:
        fail("rows without a kun reading", sorted(set(found) ^ set(NO_KUN)), f"found {len(found)}")
    both = sum(1 for r in rows if r["on"] and r["kun"])
    if both != BOTH_KINDS:
        fail("rows with both kinds of reading", detail=f"target {BOTH_KINDS}, found {both}")
    wrong = [r["id"] for r in rows if not r["on"] and not r["kun"]]
    if wrong:
        fail("row without any reading", wrong)
    for r in rows:
        for on in r["on"]:
            if not (is_katakana(on) and 1 <= len(on) <= 3):
                fail("on reading is not 1-3 katakana", [r["id"]], on)
        for kun in r["kun"]:
            bare = kun.replace("_", "")
            if not (is_hiragana(bare) and 1 <= len(bare) <= 5):
                fail("kun reading is not 1-5 hiragana", [r["id"]], kun)
            if kun.count("_") > 1 or kun.startswith("_") or kun.endswith("_"):
                fail("misplaced okurigana marker", [r["id"]], kun)
        every = r["on"] + r["kun"]
        if len(set(every)) != len(every):
            fail("reading repeats within a row", [r["id"]])
    small_tsu = [(r["id"], on) for r in rows for on in r["on"] if on.endswith("ッ")]
    if small_tsu != [(4176, "ハッ"), (4176, "ホッ")]:
        fail("on readings ending in a small tsu", detail=str(small_tsu))
    marked = sum(1 for r in rows for k in r["kun"] if "_" in k)
    if marked != KUN_WITH_MARK:
        fail("kun readings holding '_'", detail=f"target {KUN_WITH_MARK}, found {marked}")
    longest = max(len(display(r["on"])) for r in rows), max(len(display(r["kun"])) for r in rows)
    r = by_id.get(4197)
    if r and not (len(display(r["kun"])) == 42 and max(longest) == 42
                  and sum(1 for x in rows for s in (display(x["on"]), display(x["kun"])) if len(s) == 42) == 1):
        fail("4197 is not the single longest display form of 42 characters", detail=str(longest))

    # Dictionary comparisons.
    if kanjidic:
        for r in rows:
            d = kanjidic.get(r["id"])
            if not d or d["kanji"] != r["kanji"]:
                fail("dictionary row missing or for another kanji", [r["id"]])
                continue
            if d["strokes"] != r["strokes"]:
                fail("stroke count differs from the dictionary", [r["id"]],
                     f"{r['strokes']} vs {d['strokes']}")
            for on in r["on"]:
                if on not in d["on"]:
                    fail("on reading not in the dictionary", [r["id"]], on)
            for kun in r["kun"]:
                if kun not in d["kun"]:
                    fail("kun reading not in the dictionary", [r["id"]], kun)

    # Row order by the syllabary order of the main reading.
    def main_reading(r):
        return (r["on"] + r["kun"])[0]

    ordered = []
    for r in rows:
        if r["id"] in DEPARTURES and r["id"] not in PLACED_BY_SECOND_ON:
            continue
        reading = PLACED_BY_SECOND_ON.get(r["id"], main_reading(r) if (r["on"] or r["kun"]) else "")
        ordered.append((r["id"], order_key(reading, r["strokes"])))
    for (a, ka), (b, kb) in zip(ordered, ordered[1:]):
        if ka > kb:
            fail("rows out of syllabary order", [a, b])
    # Without the places that are explained by a second on reading, the main readings
    # themselves must be in order too; and each departure must really depart.
    plain = [(r["id"], order_key(main_reading(r), r["strokes"])) for r in rows
             if r["id"] not in DEPARTURES]
    for (a, ka), (b, kb) in zip(plain, plain[1:]):
        if ka > kb:
            fail("rows out of syllabary order", [a, b])
    # Each single departure really stands outside the order of its main reading.
    for rid in (4066, 4110, 4136, 4174, 4183):
        if rid - 1 in by_id and rid in by_id and rid + 1 in by_id:
            prev, cur, nxt = by_id[rid - 1], by_id[rid], by_id[rid + 1]
            keys = [order_key(main_reading(x), x["strokes"]) for x in (prev, cur, nxt)]
            if keys[0] <= keys[1] <= keys[2]:
                fail("departure row is in order by its main reading", [rid])

    def mains(ids):
        return [main_reading(by_id[i]) for i in ids if i in by_id]

    if mains([4016, 4017, 4018, 4019, 4020]) != ["カ", "カ", "ガ", "ガ", "カイ"]:
        fail("voiced-after-unvoiced example", [4016, 4017, 4018, 4019, 4020])
    if mains([4071, 4072, 4073]) != ["サイ", "サイ", "さい"]:
        fail("kun-after-on example", [4071, 4072, 4073])
    r = by_id.get(4066)
    if r and (r["on"], r["kun"]) != ([], ["か", "かお_り", "かお_る"]):
        fail("4066 readings", [4066])
    if mains([4065, 4067]) != ["コウ", "コウ"]:
        fail("4066 does not stand among the コウ rows", [4065, 4067])
    r = by_id.get(4110)
    if r and r["on"][:2] != ["ショウ", "セイ"]:
        fail("4110 readings", [4110])
    if mains([4108, 4109, 4111, 4112]) != ["セイ"] * 4:
        fail("4108..4112 are not the セイ rows", [4108, 4109, 4111, 4112])
    r = by_id.get(4136)
    if r and (r["on"], r["kun"]) != ([], ["おき"]):
        fail("4136 readings", [4136])
    if mains([4135, 4137]) != ["チュウ", "チョウ"]:
        fail("4136 neighbours", [4135, 4137])
    r = by_id.get(4174)
    if r and r["on"][:2] != ["ビン", "ベン"]:
        fail("4174 readings", [4174])
    if mains([4173, 4175]) != ["ヘン", "ホウ"]:
        fail("4174 neighbours", [4173, 4175])
    if mains([4179, 4180, 4181]) != ["ミ", "マン", "マツ"]:
        fail("4179..4181 main readings", [4179, 4180, 4181])
    r = by_id.get(4183)
    if r and r["on"][:2] != ["ブ", "ム"]:
        fail("4183 readings", [4183])
    if mains([4182, 4184]) != ["ミン", "ヤク"]:
        fail("4183 neighbours", [4182, 4184])

    # Stroke-count orders from table order with the exchange sort.
    if len(rows) == COUNT:
        ids = [r["id"] for r in rows]
        strokes = [r["strokes"] for r in rows]
        asc, asc_s = exchange_sort(ids, strokes, False)
        desc, _ = exchange_sort(ids, strokes, True)
        desc2, _ = exchange_sort(asc, asc_s, True)
        if asc[:10] != ASC_FIRST:
            fail("ascending order, positions 0-9", detail=f"target {ASC_FIRST}, found {asc[:10]}")
        if asc[-2:] != ASC_LAST:
            fail("ascending order, positions 200-201", detail=f"target {ASC_LAST}, found {asc[-2:]}")
        if desc[:8] != DESC_FIRST:
            fail("descending order, positions 0-7", detail=f"target {DESC_FIRST}, found {desc[:8]}")
        if desc[-5:] != DESC_LAST:
            fail("descending order, positions 197-201", detail=f"target {DESC_LAST}, found {desc[-5:]}")
        if desc2[:7] != DESC_AFTER_ASC_FIRST:
            fail("descending after ascending, positions 0-6",
                 detail=f"target {DESC_AFTER_ASC_FIRST}, found {desc2[:7]}")
        if exchange_sort(asc, asc_s, False)[0] != asc:
            fail("ascending order is not stable under a second ascending sort")
        stable = [ids[p] for p in sorted(range(len(ids)), key=lambda p: strokes[p])]
        diff = sum(1 for a, b in zip(stable, asc) if a != b)
        if diff != STABLE_DIFFERENCES:
            fail("positions where a stable ascending sort differs",
                 detail=f"target {STABLE_DIFFERENCES}, found {diff}")


def check_radical_places(rows, places, derived):
    """Radical names against the radical's place in each kanji (tools/radical_positions.tsv)."""
    for r in rows:
        entry = places.get(r["id"])
        if not entry or entry[:2] != (r["kanji"], r["radical"]):
            fail("radical place table does not hold this row's kanji and radical", [r["id"]])
            continue
        place = entry[3]
        claimed = place_claimed(r["radical_name"])
        if place != "whole" and claimed and claimed != place:
            fail(f"radical name {r['radical_name']} claims {claimed} for a radical at {place}", [r["id"]])
    extra = sorted(set(places) - {r["id"] for r in rows})
    if extra:
        fail("radical place table holds rows the content lacks", extra)
    # One form of one radical in one place has one name.
    named = collections.defaultdict(set)
    for r in rows:
        if r["id"] in places:
            named[(r["radical"],) + places[r["id"]][2:4]].add(r["radical_name"])
    for (rad, form, place), names in sorted(named.items()):
        if len(names) > 1:
            fail(f"radical {rad} ({form}) at {place} has several names", detail=" ".join(sorted(names)))
    if derived is not None:
        differ = sorted(i for i in set(places) | set(derived) if places.get(i) != derived.get(i))
        if differ:
            fail("radical place table differs from KanjiVG (tools/radical_positions.py --write)", differ)


def main(argv):
    path = DEFAULT_FILE
    kanjidic_path = DEFAULT_KANJIDIC
    kanjivg_dir = DEFAULT_KANJIVG
    args = list(argv[1:])
    while args:
        a = args.pop(0)
        if a == "--kanjidic":
            kanjidic_path = args.pop(0)
        elif a == "--kanjivg":
            kanjivg_dir = args.pop(0)
        else:
            path = a
    rows = read_rows(path)
    kanjidic = None
    if os.path.exists(kanjidic_path):
        kanjidic = read_kanjidic(kanjidic_path)
    else:
        print(f"note: {kanjidic_path} not found, dictionary comparisons skipped")
    check(rows, kanjidic)
    derived = None
    if os.path.isdir(kanjivg_dir):
        derived = radical_positions.derive_all(path, kanjivg_dir)
    else:
        print(f"note: {kanjivg_dir} not found, radical places not compared with KanjiVG")
    check_radical_places(rows, radical_positions.read_table(RADICAL_POSITIONS), derived)
    for f in failures:
        print("FAIL " + f)
    if failures:
        print(f"{len(failures)} failure(s) in {path}")
        return 1
    print(f"OK {path}: {len(rows)} rows, every figure holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
