#!/usr/bin/env python3
"""Checks the nine interface text resources against resources/Text/IDENTIFIERS.md.

Usage: check_texts.py [TEXT_DIR]   (default: resources/Text next to this tools folder)

For every language file it checks that the XML parses, that each "Scene" group holds only entries (no comments,
no stray text), that each entry has an id and two child elements whose "content" attributes give the text and a
decimal integer font size, that no group or identifier appears twice, and that the groups and identifiers are
exactly those listed in IDENTIFIERS.md. It also checks the few composition rules the screens rely on. Exit status
0 when everything holds, 1 otherwise, with one line per problem.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

FILES = ["japanese", "korean", "italiano", "french", "deutsch", "spanish", "portuguese", "chinese", "english"]
GROUPS = ["MainMenu", "KanjiSelect", "WritePractice", "TestMenu", "Test", "ChallengeMenu", "Challenge"]

ROW = re.compile(r"^\|\s*(" + "|".join(GROUPS) + r")\s*\|\s*`([^`]+)`\s*\|(.*)$")
SIZE = re.compile(r"^[0-9]+$")
# An attribute value written with a literal line break or tab: the XML reader turns it into a space.
RAW_BREAK = re.compile(r"content\s*=\s*(\"[^\"]*[\n\r\t][^\"]*\"|'[^']*[\n\r\t][^']*')")
# The main menu's challenge refusal removes the last character after its appended parts.
DROPPED_LAST = {("MainMenu", "ChousenUnlockText2"), ("MainMenu", "ChousenUnlockText3"),
                ("MainMenu", "ChousenUnlockText4")}
DROPPABLE = "\n"
FALLBACK = "Error:Check XML DATA"


def read_identifiers(path):
    """Returns ({group: set of identifiers}, set of (group, id) whose text may be empty)."""
    expected = {}
    may_be_empty = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line.strip())
            if not m:
                continue
            group, ident, rest = m.groups()
            expected.setdefault(group, set()).add(ident)
            if "may be empty" in rest:
                may_be_empty.add((group, ident))
    return expected, may_be_empty


def blank(text):
    return text is None or text.strip() == ""


def is_element(node):
    return isinstance(node.tag, str)


def check_file(path, expected, may_be_empty):
    problems = []
    name = os.path.basename(path)

    def bad(message):
        problems.append(name + ": " + message)

    try:
        with open(path, encoding="utf-8") as f:
            raw = f.read()
    except (OSError, UnicodeDecodeError) as error:
        bad("cannot be read as UTF-8: %s" % error)
        return problems
    for m in RAW_BREAK.finditer(raw):
        line = raw.count("\n", 0, m.start()) + 1
        bad("line %d: literal line break or tab inside an attribute (write &#10;)" % line)

    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
    try:
        root = ET.fromstring(raw, parser=parser)
    except ET.ParseError as error:
        bad("not well-formed XML: %s" % error)
        return problems

    seen_groups = {}
    for scene in root.iter("Scene"):
        group = scene.get("id")
        if group is None:
            bad("a Scene element without id")
            continue
        if group in seen_groups:
            bad("group %s appears twice" % group)
            continue
        ids = seen_groups.setdefault(group, set())
        if not blank(scene.text):
            bad("%s: text inside the Scene element" % group)
        for entry in scene:
            if not is_element(entry):
                bad("%s: a comment or processing instruction among the entries" % group)
                continue
            if not blank(entry.tail):
                bad("%s: text between entries" % group)
            ident = entry.get("id")
            if ident is None:
                bad("%s: an entry without id" % group)
                continue
            where = "%s/%s" % (group, ident)
            if ident in ids:
                bad("%s appears twice" % where)
                continue
            ids.add(ident)
            if not blank(entry.text) or any(not is_element(c) or not blank(c.tail) for c in list(entry)[:2]):
                bad("%s: the text and size must be the entry's first two child nodes" % where)
                continue
            children = list(entry)
            if len(children) < 2:
                bad("%s: needs a text child and a size child" % where)
                continue
            text = children[0].get("content")
            size = children[1].get("content")
            if text is None:
                bad("%s: the first child has no content" % where)
                continue
            if size is None or not SIZE.match(size) or int(size) <= 0:
                bad("%s: font size %r is not a positive decimal integer" % (where, size))
            if text == "" and (group, ident) not in may_be_empty:
                bad("%s: empty text" % where)
            if "\\n" in text:
                bad("%s: holds a backslash-n; write line breaks as &#10;" % where)
            if FALLBACK in text:
                bad("%s: holds the text service's fallback text" % where)
            if (group, ident) in DROPPED_LAST and not text.endswith(DROPPABLE):
                bad("%s: must end with a line break (its last character is removed)" % where)

    for group in sorted(set(expected) | set(seen_groups)):
        have = seen_groups.get(group)
        want = expected.get(group)
        if have is None:
            bad("group %s is missing" % group)
            continue
        if want is None:
            bad("group %s is not listed in IDENTIFIERS.md" % group)
            continue
        for ident in sorted(want - have):
            bad("%s/%s is missing" % (group, ident))
        for ident in sorted(have - want):
            bad("%s/%s is not listed in IDENTIFIERS.md" % (group, ident))
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    text_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "Text")
    listing = os.path.join(text_dir, "IDENTIFIERS.md")
    try:
        expected, may_be_empty = read_identifiers(listing)
    except OSError as error:
        print("cannot read %s: %s" % (listing, error))
        return 1
    if not expected:
        print("%s lists no identifiers" % listing)
        return 1
    problems = []
    for name in FILES:
        path = os.path.join(text_dir, name + ".xml")
        if not os.path.exists(path):
            problems.append(name + ".xml: missing")
            continue
        problems += check_file(path, expected, may_be_empty)
    for line in problems:
        print(line)
    if problems:
        print("%d problem(s)" % len(problems))
        return 1
    count = sum(len(ids) for ids in expected.values())
    print("ok: %d files, %d groups, %d identifiers" % (len(FILES), len(expected), count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
