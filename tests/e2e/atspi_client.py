"""Drives the real program through AT-SPI alone, as a screen reader does, on the session bus it is
started in: names and roles as the bus shows them, then a list entry chosen, boxes ticked and
buttons pressed through their accessible actions, and what that did on the screen and in QBAR.INI.
Run by accessibility_test.sh inside dbus-run-session; prints "FAIL: ..." and exits 1 on a fault."""

import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# Atspi 2.46 marks the action-name call deprecated but offers no other.
warnings.filterwarnings("ignore", category=DeprecationWarning)

PROFILE = os.path.join(os.environ["XDG_CONFIG_HOME"], "quillbar", "QBAR.INI")
FAKE_VB = os.environ["FAKE_VB"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def turn_accessibility_on():
    # What a screen reader does when it starts: toolkits then offer their objects on the bus.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


events = []


def on_event(event):
    try:
        events.append((event.type, event.detail1, event.source.get_role_name(), event.source.get_name()))
    except GLib.Error:
        pass  # the object is gone already


def pump(seconds=0.1):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, check, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        found = check()
        if found:
            return found
    fail("timed out waiting for " + what)


def walk(node):
    if node is None:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i))


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "quillbar":
            return app
    return None


def find(root, role, name):
    for node in walk(root):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def act(node, action):
    names = [Atspi.Action.get_action_name(node, i) for i in range(node.get_n_actions())]
    if action not in names:
        fail(f"{node.get_role_name()} \"{node.get_name()}\" offers {names}, not {action}")
    node.do_action(names.index(action))


def text_of(node):
    return node.get_text(0, -1)


def profile_lines():
    with open(PROFILE, encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f]


def main():
    turn_accessibility_on()
    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")
    program = subprocess.Popen([os.environ["QUILLBAR"]])
    app = wait_for("the program on the accessibility bus", application)
    main_window = wait_for("the main window, a frame", lambda: find(app, "frame", "Visual Basic Quillbar"))

    # Names as a sighted user reads them; the list by its label, its field too.
    box = wait_for("the project list", lambda: find(main_window, "combo box", "Project Makefile"))
    labels = [t.get_name() for r in box.get_relation_set()
              if r.get_relation_type() == Atspi.RelationType.LABELLED_BY
              for t in (r.get_target(i) for i in range(r.get_n_targets()))]
    if labels != ["Project Makefile"]:
        fail(f"the project list is labelled by {labels}")
    field = find(box, "text", "Project Makefile")
    if field is None:
        fail("the list's field has no name")
    for caption in ("Configure", "VB Load", "Compile", "Add", "Min", "Exit"):
        button = find(main_window, "push button", caption)
        if button is None or button.get_description() not in ("",):
            fail(f"the button \"{caption}\" is missing or has a description repeating its name")

    # Choosing an entry through its action puts it into the field, as a click does.
    entry = find(box, "list item", "C:\\WORK\\B.MAK")
    if entry is None:
        fail("no list item C:\\WORK\\B.MAK")
    act(entry, "Toggle")
    wait_for("the chosen entry in the field", lambda: text_of(field) == "C:\\WORK\\B.MAK")

    # Ticking and pressing through actions: state, screen and the saved file agree.
    act(find(main_window, "push button", "Configure"), "Press")
    dialog = wait_for("the configuration dialog", lambda: (lambda d: d if d and showing(d) else None)(
        find(app, "dialog", "Configuration")))
    group = find(dialog, "panel", "VB.EXE location")
    if group is None or [c.get_role_name() for c in walk(group)][1:] != ["radio button"] * 4:
        fail("the four location boxes are not one group of radio buttons")
    if find(dialog, "label", "C:\\VB\\VB.EXE") is None:
        fail("the Default location's path is not readable: " +
             str([n.get_name() for n in walk(dialog) if n.get_role_name() == "label"]))
    option2 = find(group, "radio button", "Option 2")
    minimize = find(dialog, "check box", "Minimize On Load")
    act(option2, "Toggle")
    act(minimize, "Toggle")
    wait_for("the ticks", lambda: checked(option2) and checked(minimize))
    if checked(find(group, "radio button", "Default")):
        fail("\"Default\" is still ticked beside \"Option 2\": the click handler did not run")
    act(find(dialog, "push button", "OK"), "Press")
    wait_for("the main window again", lambda: showing(main_window) and not showing(dialog))
    for line in ("EXELevel=2", "Minimize=1"):
        if line not in profile_lines():
            fail(f"OK through AT-SPI saved no \"{line}\": " + " | ".join(profile_lines()))

    # Working is a notification that appears; the build's end is announced.
    events.clear()
    act(find(main_window, "push button", "Compile"), "Press")
    wait_for("\"Working\" shown as a notification", lambda: ("object:state-changed:showing", 1, "notification",
                                                             "Working, Please Wait.") in events)
    wait_for("the end of the build announced",
             lambda: any(e[0] == "object:state-changed:showing" and e[1] == 1 and e[2] == "notification"
                         and e[3] and "ended" in e[3] for e in events), seconds=30)

    # Exit through its action, as quick as without the accessibility bus.
    pressed = time.monotonic()
    act(find(main_window, "push button", "Exit"), "Press")
    try:
        status = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("Exit through AT-SPI did not end the program")
    took = time.monotonic() - pressed
    if status != 0:
        fail(f"the program ended with status {status}")
    print(f"exit took {took:.2f} s after the press")
    if took > 0.5:
        fail(f"Exit took {took:.2f} s on the accessibility bus")
    print("PASS: accessibility through AT-SPI")


if __name__ == "__main__":
    main()
