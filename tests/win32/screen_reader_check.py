#!/usr/bin/python3
"""Judges what screen_reader_probe.exe read (a JSON array of [role, name] on standard input)
against what a screen reader must read, as tests/expected.json writes it out. Exits with 0 when
it matches, 1 when not, printing both.

  screen_reader_check.py form LABEL PICTURE   the window: its client area named after its
                                              caption, the text box, LABEL in the name label,
                                              the credit, and the picture named PICTURE
                                              (empty: unnamed)
  screen_reader_check.py dialog               the missing-Mars error dialog
  screen_reader_check.py menu                 the menu bar: each planet's entry with its
                                              commands, then the last entry
"""
import json
import sys
from pathlib import Path

EXPECTED = json.loads((Path(__file__).resolve().parent.parent / "expected.json").read_text(encoding="utf-8"))


def wanted_menu():
    reader = EXPECTED["screenReader"]
    bar, entry = reader["menuBar"]["role"], reader["menuEntry"]["role"]
    return [bar, "", [[entry, planet["name"], [[entry, command] for command in EXPECTED["commands"]]]
                      for planet in EXPECTED["planets"]] + [[entry, EXPECTED["end"]]]]


def wanted(argv):
    reader = EXPECTED["screenReader"]
    if argv[1] == "form":
        caption = EXPECTED["window"]["caption"]
        # The window's own client area comes first; Windows names it after the window.
        return [["client area", caption]], sorted([
            [reader["memo"]["role"], caption],
            [reader["name"]["role"], argv[2]],
            [reader["name"]["role"], EXPECTED["credit"]],
            [reader["picture"]["role"], argv[3]],
        ])
    dialog = reader["dialog"]
    missing = EXPECTED["missingMars"]
    return [[dialog["role"], missing["caption"]]], sorted(
        [[dialog["symbol"]["role"], dialog["symbol"]["name"]], [dialog["text"]["role"], "\r\n".join(missing["text"])]]
        + [[dialog["buttons"]["role"], button] for button in missing["buttons"]])


def main(argv):
    if len(argv) not in (2, 4) or argv[1] not in ("form", "dialog", "menu") or (argv[1] == "form") != (len(argv) == 4):
        print(__doc__, file=sys.stderr)
        return 2
    read = json.load(sys.stdin)
    if argv[1] == "menu":
        if read == wanted_menu():
            return 0
        print(f"a screen reader reads {json.dumps(read, ensure_ascii=False)}, not {json.dumps(wanted_menu(), ensure_ascii=False)}")
        return 1
    own, parts = wanted(argv)
    got = read[:1], sorted(read[1:])
    if got == (own, parts):
        return 0
    print(f"a screen reader reads {json.dumps(got, ensure_ascii=False)}, not {json.dumps((own, parts), ensure_ascii=False)}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
