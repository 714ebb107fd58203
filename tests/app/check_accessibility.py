#!/usr/bin/python3
"""The program as a screen reader sees it: started under X with an accessibility bus, its main window and the
windows of the case's steps opened as a screen reader's user opens them (pressing the toolbar's and the windows'
buttons through the bus), and every focusable control of each walked for its name.

Usage (inside an X server and a session bus of its own): check_accessibility.py PROGRAM_DIR CASE_FILE LANGUAGE...
Each LANGUAGE is "ru" or "uk=DATA_FILE" (the reference data that makes the run Ukrainian, put into the user's
folder). Prints every control without a name as "window: role at path" and exits 1 when there is any."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

# A normal call waits this long for the program; a press that opens a modal window never answers (the window's
# own loop runs inside the press), so it waits a moment only.
CALL_TIMEOUT_MS = 20000
PRESS_TIMEOUT_MS = 300

# The windows walked: each a chain of presses from the main window. A press names a button of the window opened
# last by the key at the end of its hint, "(F5)" (the main toolbar's), or by a methodology symbol in its caption (the
# same in both languages). The sample case values by Сд, so its Г is not offered (the window test names its controls).
WINDOWS = [
    ("main window", []),
    ("F5 vehicle", [("key", "F5")]),
    ("F6 introduction", [("key", "F6")]),
    ("F7 calculation", [("key", "F7")]),
    ("F7 > Гк", [("key", "F7"), ("symbol", "Гк")]),
    ("F7 > Кз", [("key", "F7"), ("symbol", "Кз")]),
    ("F7 > Дз", [("key", "F7"), ("symbol", "Дз")]),
]


def wait_for(what, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = what()
        except Exception:  # the tree changes while it is read: try again
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def shown_windows(app):
    return [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def press(node):
    """Presses a button and does not wait for what it opens."""
    Atspi.set_timeout(PRESS_TIMEOUT_MS, CALL_TIMEOUT_MS)
    try:
        node.queryAction().doAction(0)
    except Exception:  # a modal window opened: the press answers when it closes
        pass
    finally:
        Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)


def button_of(window, kind, value):
    def matches(n):
        if n.getRole() not in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON):
            return False
        if kind == "key":
            return n.description.rstrip().endswith("(%s)" % value)
        return re.search(r"(^|\s)%s(\s|$|\.)" % re.escape(value), n.name) is not None

    # The main toolbar stands after the format toolbar, whose commands have keys of their own (F7 finds).
    found = pyatspi.findAllDescendants(window, matches)
    return found[-1] if found else None


def unnamed(window):
    """Focusable controls shown without a name: their role and their path from the window."""
    found = []

    def walk(node, path):
        try:
            state = node.getState()
            role = node.getRoleName()
        except Exception:
            return
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        here = "%s/%s" % (path, role) if path else role
        # A label is read as the text it shows, whether or not it can be selected: it is no control.
        if state.contains(pyatspi.STATE_FOCUSABLE) and node.getRole() != pyatspi.ROLE_LABEL and not node.name.strip():
            hint = node.description.strip().replace("\n", " ")
            found.append("%s at %s%s" % (role, here, " (hint: %s)" % hint if hint else ""))
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, "%s[%d]" % (here, i))

    walk(window, "")
    return found


def check(program_dir, case_file, language, data_file, label, presses):
    home = tempfile.mkdtemp(prefix="qvx-a11y-")
    try:
        if data_file:
            os.makedirs(os.path.join(home, "data", "Quorvex", "data"))
            shutil.copy(data_file, os.path.join(home, "data", "Quorvex", "data", "data.dat"))
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=home,
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORMTHEME", None)
        process = subprocess.Popen([os.path.join(program_dir, "quorvex"), case_file], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # A cold start on a busy machine takes a while.
            app = wait_for(lambda: application(process.pid) or process.poll() is not None, 180)
            if app is None or app is True:
                ended = process.poll()
                return ["%s (%s): the program %s" % (label, language, "did not appear on the accessibility bus"
                                                     if ended is None else "ended with code %d" % ended)]
            window = wait_for(lambda: shown_windows(app)[0] if len(shown_windows(app)) == 1 else None)
            if window is None:
                return ["%s (%s): the main window did not show" % (label, language)]
            for kind, value in presses:
                button = wait_for(lambda: button_of(window, kind, value), 20)
                if button is None:
                    return ["%s (%s): no button %s in \"%s\"" % (label, language, value, window.name)]
                before = [w.name for w in shown_windows(app)]
                press(button)
                window = wait_for(lambda: ([w for w in shown_windows(app) if w.name not in before] or [None])[-1])
                if window is None:
                    return ["%s (%s): pressing %s opened no window" % (label, language, value)]
            time.sleep(0.3)  # the window's first layout
            return ["%s (%s) \"%s\": %s" % (label, language, window.name, p) for p in unnamed(window)]
        finally:
            process.kill()
            process.wait()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    program_dir, case_file = sys.argv[1], sys.argv[2]
    Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
    problems = []
    for run in sys.argv[3:]:
        language, _, data_file = run.partition("=")
        for label, presses in WINDOWS:
            found = check(program_dir, case_file, language, data_file, label, presses)
            # A start that ended before the program reached the bus is told and tried once more: the walk judges
            # names, and a start that fails again still fails it.
            if len(found) == 1 and "the program ended with code" in found[0]:
                print("warning: " + found[0] + "; started again", file=sys.stderr)
                found = check(program_dir, case_file, language, data_file, label, presses)
            print("%s (%s): %s" % (label, language, "%d without a name" % len(found) if found else "ok"))
            problems += found
    for p in problems:
        print("no name: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
