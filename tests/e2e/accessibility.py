#!/usr/bin/python3
"""Drives Orbiterra through the accessibility tree (AT-SPI), where no input can be sent to the
window, as on a Wayland compositor. Each command waits for its condition with a deadline and
exits with 0 when it holds, 1 when it does not.

  accessibility.py window SECONDS           the program's window is in the tree
  accessibility.py choose SECONDS MENU [COMMAND]
                                            chooses MENU > COMMAND, or the entry MENU alone
  accessibility.py label TEXT SECONDS       a label shows TEXT
  accessibility.py information PLANET SECONDS
                                            the memo holds PLANET's information, as
                                            tests/expected.json writes it out
  accessibility.py menubar-in-window SECONDS
                                            the menu bar lies in the window, above the client area
  accessibility.py picture WxH SECONDS      the picture box has taken the size WxH
  accessibility.py names PLANET SECONDS     a screen reader reads the text box, the name label
                                            and the picture as tests/expected.json writes out,
                                            with PLANET's picture shown
"""
import json
import sys
import time
from pathlib import Path

import pyatspi

PROGRAM = "orbiterra"
EXPECTED = json.loads((Path(__file__).resolve().parent.parent / "expected.json").read_text(encoding="utf-8"))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == PROGRAM:
            return app
    return None


def window():
    app = application()
    if app is None:
        return None
    for child in app:
        if child is not None and child.getRoleName() == "frame" and child.name == EXPECTED["window"]["caption"]:
            return child
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def wait_for(seconds, condition):
    deadline = time.monotonic() + seconds
    while True:
        try:
            if condition():
                return True
        except Exception:  # the tree changes under us while the program starts or ends
            pass
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)


def menu_bar(frame):
    return next(node for node in descendants(frame) if node.getRoleName() == "menu bar")


# What toolkits name the action that chooses a menu entry, as a click on it does (Qt "Press",
# GTK "click"); an entry with none of them is chosen by its first action, its default.
CHOOSING_ACTIONS = ("press", "click", "activate")


def choose(path):
    frame = window()
    entries = [node for node in menu_bar(frame) if node.name == path[0]]
    if len(entries) != 1:
        return False
    entry = entries[0]
    if len(path) > 1:
        # The entry's menu may lie directly below it or in a container of the toolkit's own.
        commands = [node for node in descendants(entry) if node.name == path[1] and node.getRoleName() == "menu item"]
        if len(commands) != 1:
            return False
        entry = commands[0]
    action = entry.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    chosen = next((names.index(name) for name in CHOOSING_ACTIONS if name in names), 0)
    return action.nActions > 0 and action.doAction(chosen)


def client_area(frame):
    # The client area is the frame's child that holds the memo; the menu bar is its sibling.
    return next(node for node in frame if node.getRoleName() != "menu bar"
                and any(child.getRoleName() == "text" for child in descendants(node)))


def extents(node):
    # Screen coordinates: Qt reports the widths of window coordinates wrongly on X11, and on
    # Wayland, where a program does not know its window's place, both are the same.
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def menubar_in_window():
    frame = window()
    bar = extents(menu_bar(frame))
    client = extents(client_area(frame))
    return bar.height > 0 and bar.y + bar.height <= client.y and (client.width, client.height) == (EXPECTED["window"]["clientWidth"], EXPECTED["window"]["clientHeight"])


def label_shows(text):
    return any(node.getRoleName() == "label" and node.name == text for node in descendants(window()))


def information(planet):
    """PLANET's text in the memo: each line followed by a line feed."""
    lines = next(p["information"] for p in EXPECTED["planets"] if p["name"] == planet)
    return "".join(line + "\n" for line in lines)


def memo_holds(text):
    memos = [node for node in descendants(window()) if node.getRoleName() == "text"]
    return len(memos) == 1 and memos[0].queryText().getText(0, -1) == text


def picture_has_size(width, height):
    boxes = [node for node in client_area(window()) if node.getRoleName() == "image"]
    return len(boxes) == 1 and (extents(boxes[0]).width, extents(boxes[0]).height) == (width, height)


# The roles of tests/expected.json as AT-SPI names them.
ROLES = {"text box": "text", "static text": "label", "graphic": "image"}


def names_read(planet):
    """Each control of the client area as (role, name), against what a screen reader must read."""
    reader = EXPECTED["screenReader"]
    wanted = {(ROLES[reader["memo"]["role"]], EXPECTED["window"]["caption"]),
              (ROLES[reader["name"]["role"]], planet),
              (ROLES[reader["picture"]["role"]], planet),
              (ROLES[reader["name"]["role"]], EXPECTED["credit"])}
    read = {(node.getRoleName(), node.name) for node in client_area(window())}
    return wanted == read


def main(argv):
    command = argv[1]
    if command == "window":
        ok = wait_for(float(argv[2]), lambda: window() is not None)
    elif command == "choose":
        ok = wait_for(float(argv[2]), lambda: choose(argv[3:]))
    elif command == "label":
        ok = wait_for(float(argv[3]), lambda: label_shows(argv[2]))
    elif command == "information":
        ok = wait_for(float(argv[3]), lambda: memo_holds(information(argv[2])))
    elif command == "menubar-in-window":
        ok = wait_for(float(argv[2]), menubar_in_window)
    elif command == "names":
        ok = wait_for(float(argv[3]), lambda: names_read(argv[2]))
    elif command == "picture":
        width, height = (int(n) for n in argv[2].split("x"))
        ok = wait_for(float(argv[3]), lambda: picture_has_size(width, height))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
