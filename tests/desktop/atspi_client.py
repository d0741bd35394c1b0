#!/usr/bin/python3
"""Reads Velantor's accessibility tree as a screen reader does and drives it through the Action
interface: roles and names, the info page's and the constants' text, the values with their units
in words, "Simulation" and "Start: einzelnes Teilchen" pressed, the results read; then the focus
events and value texts a reader announces while the keyboard (xdotool) works the window; "Ende"."""
import re
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0


def check(ok, what):
    global failures
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def pump(seconds):
    """Lets the client's main loop deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(condition, timeout, step=0.1):
    """Polls until the condition holds, tolerating a tree that is still being built. The limit is
    what the step takes on a quiet machine, times ten for a busy one."""
    end = time.monotonic() + 10 * timeout
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception:  # an object that went away or a call that timed out: ask again
            pass
        if time.monotonic() > end:
            return None
        pump(step)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "velantor":
            return child
    return None


def descendants(root):
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    return action.doAction(names.index("Press"))


app = wait_for(application, 20)
if not check(app is not None, "the program is on the accessibility bus"):
    sys.exit(1)
window = wait_for(lambda: find(app, "frame", "Velantor für Protonen"), 10)
if not check(window is not None, "the window is a frame named \"Velantor für Protonen\""):
    sys.exit(1)
# The tree is complete once the last control is in it.
wait_for(lambda: find(window, "push button", "Simulation"), 10)

# What the info panel covers is absent: only the panel and its page are there.
check(find(window, "push button", "Start: einzelnes Teilchen") is None,
      "the controls under the info panel are absent")
for role, name in [("panel", "Information"), ("document frame", "Informationsseite")]:
    check(find(window, role, name) is not None, f"a {role} named \"{name}\"")
check(not any(n.getRoleName() == "frame" for n in descendants(window)),
      "no control inside the window has the role of a top-level window")
check(not any(n.getRoleName() == "filler" and showing(n) and n.name
              for n in descendants(window)), "no named control is a filler")
# The pictures' text, as the reading commands get it.
page = find(window, "document frame", "Informationsseite")
page_text = text_of(page)
check(page_text.startswith("Velantor\nDas Programm simuliert einen Driftröhren-"),
      "the info page's text begins with its heading and first paragraph")
for words in ("v k gleich Wurzel aus k mal 2 mal e durch m p mal U Dach", "100 Kilovolt",
              "20 Megahertz",
              "Teilchenpakete (Bunches)", "Prebuncher", "Relativitätstheorie werden"):
    check(words in page_text, f"the info page's text says \"{words}\"")
line = page.queryText().getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
check(line[0] == "Velantor\n", f"the first line read is the heading (got {line[0]!r})")
check(page_text.count("\n") == 3, "heading and three paragraphs, one a line")

simulation = find(window, "push button", "Simulation")
press(simulation)
info = find(window, "panel", "Information")
check(wait_for(lambda: not showing(info), 5), "\"Simulation\" hides the info panel")

# Roles and names of what the info panel uncovered.
wait_for(lambda: find(window, "push button", "Start: einzelnes Teilchen"), 5)
for role, name in [
    ("panel", "Ablauf"), ("panel", "Einstellungen"), ("panel", "Ergebnisse"),
    ("panel", "Amplitude der Spannung in der Grafik"),
    ("image", "Beschleuniger"), ("image", "Spannungsverlauf"),
    ("label", "mal 10 hoch 6 Meter pro Sekunde"), ("label", "Mikrosekunden"),
    ("push button", "Start: einzelnes Teilchen"), ("scroll bar", "Frequenz in Megahertz"),
]:
    check(find(window, role, name) is not None, f"a {role} named \"{name}\"")
for radio in ("konstant", "variabel"):
    node = find(window, "radio button", radio)
    check(node is not None and node.description == "Amplitude der Spannung in der Grafik",
          f"\"{radio}\" is described by its group's label")
check(all(not showing(n) for n in descendants(window) if n.getRoleName() == "label" and
          n.name in ("", "6")), "the raised 6 is not read on its own")

# The constants while they are open, and the settings they cover absent.
press(find(window, "push button", "Konstanten"))
table = wait_for(lambda: find(window, "document frame", "Tabelle der Konstanten"), 5)
if check(table is not None, "the open constants are there for a reader"):
    constants = text_of(table)
    for words in ("Elementarladung: e gleich 1,602176565 mal 10 hoch minus 19 Coulomb",
                  "Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm"):
        check(words in constants, f"the constants read \"{words}\"")
settings = find(window, "panel", "Einstellungen")
check(wait_for(lambda: not showing(settings), 5), "the covered settings are not showing")
press(find(window, "push button", "schließen"))
wait_for(lambda: find(window, "scroll bar", "Frequenz in Megahertz"), 5)

# Values with their units in words; no value interface, whose bare number a reader would say with
# a decimal point and, asked where it is, as a percentage.
frequency = find(window, "scroll bar", "Frequenz in Megahertz")
check(re.fullmatch(r"20[.,]00 Megahertz", frequency.description) is not None,
      f"the frequency bar reads \"{frequency.description}\"")
try:
    frequency.queryValue()
    check(False, "the frequency bar has no bare value")
except NotImplementedError:
    check(True, "the frequency bar has no bare value")
voltage = find(window, "scroll bar", "Spannung an den Driftröhren in Kilovolt")
check(voltage.description == "100 Kilovolt", f"the voltage bar reads \"{voltage.description}\"")

# Description changes that a reader hears: the start button's last result, and later the speed
# bar's.
described = []
pyatspi.Registry.registerEventListener(
    lambda e: described.append((e.source.name, e.source.description)),
    "object:property-change:accessible-description")
pump(0.3)

start = find(window, "push button", "Start: einzelnes Teilchen")
press(start)
final_speed = find(window, "text", "Endgeschwindigkeit")
flight_time = find(window, "text", "Beschleunigungszeit")
number = re.compile(r"\d+[.,]\d+ Mikrosekunden")
done = wait_for(lambda: number.fullmatch(text_of(flight_time)), 20, 0.2)
check(done is not None, f"the acceleration time is read after the run: \"{text_of(flight_time)}\"")
speed_read = re.fullmatch(r"(\d+[.,]\d+) mal 10 hoch 6 Meter pro Sekunde", text_of(final_speed))
check(speed_read is not None, f"the final speed is read after the run: \"{text_of(final_speed)}\"")
expected = (f"Letztes Ergebnis: Endgeschwindigkeit {speed_read and speed_read.group(1)} mal 10 "
            f"hoch 6 Meter pro Sekunde, Beschleunigungszeit {text_of(flight_time)}")
check(wait_for(lambda: start.description == expected, 5),
      f"the start button names the result: \"{start.description}\"")
pump(0.5)
check(("Start: einzelnes Teilchen", expected) in described,
      "a reader is told of the start button's new description")

# The keyboard: the focus events a reader announces.
def focused():
    return [n.name for n in descendants(window) if n.getState().contains(pyatspi.STATE_FOCUSED)]


def key(name):
    subprocess.run(["xdotool", "key", name], check=False)
    pump(0.15)


if shutil.which("xdotool") is None:
    print("skipped the keyboard: xdotool is not installed")
else:
    announced = []
    pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 and announced.append(e.source.name), "object:state-changed:focused")
    press(find(window, "push button", "INFO"))
    check(wait_for(lambda: showing(info), 5), "\"INFO\" shows the info panel")
    ids = subprocess.run(["xdotool", "search", "--name", "Velantor für Protonen"],
                         capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=False)
    check(wait_for(lambda: focused() == ["Simulation"], 5),
          f"the focus is on \"Simulation\" over the info page: {focused()}")
    key("Tab")
    key("Tab")
    check(focused() == ["Simulation"], "two Tabs go round the info panel's button and page")
    announced.clear()
    key("Return")
    check(wait_for(lambda: focused() == ["Start: einzelnes Teilchen"], 5),
          "Enter presses \"Simulation\", the focus goes to \"Start: einzelnes Teilchen\"")
    check(announced == ["Start: einzelnes Teilchen"], f"announced: {announced}")
    for _ in range(20):
        if focused() == ["Pause"]:
            break
        key("Tab")
    for twin, pressed in (("Weiter", "Pause"), ("Pause", "Weiter")):
        announced.clear()
        key("space")
        check(wait_for(lambda: focused() == [twin], 5), f"Space on \"{pressed}\" focuses \"{twin}\"")
        pump(0.3)
        check(announced == [twin], f"only \"{twin}\" is announced: {announced}")
    speed = find(window, "scroll bar", "Simulationsgeschwindigkeit")
    for _ in range(5):
        if focused() == ["Simulationsgeschwindigkeit"]:
            break
        key("Tab")
    key("End")
    check(wait_for(lambda: speed.description == "400 von 400, Zeitschritt 1000 Pikosekunden", 5),
          f"End on the speed bar: it reads \"{speed.description}\"")
    check(wait_for(lambda: ("Simulationsgeschwindigkeit", speed.description) in described, 5),
          "a reader is told of the speed bar's new value text")

press(find(window, "push button", "Ende"))
sys.exit(1 if failures else 0)
