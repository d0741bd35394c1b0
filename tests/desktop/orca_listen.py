#!/usr/bin/python3
"""Drives Velantor and its material window with the keys a blind student uses and checks what
Orca says for each, read from the speech server's file: the info page by Say All and by Down,
the constants while they are open, a frequency and a voltage step, the end of a single run, a
result field on focus; in the material window a made curve's message and a combo box's value.
Usage: orca_listen.py SPOKEN_FILE VELANTOR MATERIAL_WINDOW"""
import os
import re
import subprocess
import sys
import time

spoken_file, velantor, material_window = sys.argv[1:4]
failures = 0


def check(ok, what):
    global failures
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def spoken():
    # The speech server hands the texts on in UTF-8 or, for some voices, in Latin-1.
    with open(spoken_file, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def listen(action, quiet=0.6, timeout=10.0, until=None):
    """Does the action and returns what was spoken after it, once the speech has stopped (and,
    with until, once that has been heard)."""
    before = len(spoken())
    action()
    end = time.monotonic() + timeout
    last, last_change = before, time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = len(spoken())
        if now != last:
            last, last_change = now, time.monotonic()
        elif now > before and time.monotonic() - last_change > quiet and (
                until is None or re.search(until, " ".join(spoken()[before:].split()))):
            break
    heard = spoken()[before:]
    print("  heard: " + " | ".join(heard.splitlines()), flush=True)
    return heard


def key(*names, **listening):
    """Presses the keys one after the other, leaving Orca time to speak each, and listens."""
    def press():
        for name in names:
            subprocess.run(["xdotool", "key", name])
            time.sleep(0.4)
    return listen(press, **listening)


def wait_for(condition, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


def start(program, title):
    """Starts a program in German and waits until Orca has spoken its window."""
    env = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    found = []

    def window():
        ids = subprocess.run(["xdotool", "search", "--name", title], capture_output=True,
                             text=True).stdout.split()
        found[:] = ids
        return bool(ids)

    heard = listen(lambda: wait_for(window, 15), quiet=1.0, timeout=15)
    if found and title not in heard:
        heard += listen(lambda: subprocess.run(["xdotool", "windowactivate", "--sync",
                                                found[0]]), quiet=1.0)
    return process, heard


def has(heard, pattern, what):
    """Whether the pattern was heard; Orca speaks a text in sentences, which are joined here."""
    return check(re.search(pattern, " ".join(heard.split())) is not None, what)


# Orca is ready once it has said so.
if not check(wait_for(lambda: "Bildschirmleser an" in spoken(), 20), "Orca speaks"):
    sys.exit(1)

program, heard = start(velantor, "Velantor für Protonen")
has(heard, "Simulation", "the window opens on the info page's button")

# The info page: Tab to it, Down reads the next sentence, Say All reads on.
heard = key("shift+Tab", until="Informationsseite")
has(heard, "Informationsseite", "Shift+Tab reaches the info page")
first = r"Das Programm simuliert einen Driftröhren-Linearbeschleuniger für Protonen\."
heard = key("Down", until=first)
has(heard, first, "Down reads the first sentence of the page")
check("Da der Bildschirm" not in heard, "Down reads one sentence, not the paragraph")
heard = key("Down", until="Bildschirm")
check(heard.startswith("Da der Bildschirm nur begrenzten Platz bietet"),
      "the next Down the next sentence")
heard = key("KP_Add", timeout=20, until="nicht berücksichtigt")
has(heard, "Bevor die Protonen die erste Röhre erreichen", "Say All reads on from there")
has(heard, "100 Kilovolt", "Say All says the unit of 100 kV in words")
has(heard, "Relativitätstheorie werden in der Simulation deshalb nicht berücksichtigt",
    "Say All reads to the end of the page")
key("Control")

# Into the simulation: the focus on the single start.
key("Tab")
heard = key("Return", until="Start: einzelnes Teilchen")
has(heard, "Start: einzelnes Teilchen", "Enter on \"Simulation\" leads to the single start")

# The bars: every step with its value and unit.
heard = key("Tab", "Tab", "Tab", "Tab", until="Simulationsgeschwindigkeit")
has(heard, "Simulationsgeschwindigkeit", "Tab reaches the speed bar after the run buttons")
heard = key("Right", until="121 von 400, Zeitschritt 302,5 Pikosekunden")
has(heard, "121 von 400, Zeitschritt 302,5 Pikosekunden", "a speed step says the time step")
key("End")
heard = key("Tab", "Tab", "Tab", "Tab", until=r"Spannung an den Driftröhren \(kV\)")
has(heard, r"Spannung an den Driftröhren \(kV\)", "Tab goes on to the voltage bar")
heard = key("Right", until="101 kV")
has(heard, "101 kV", "a voltage step is spoken with its unit")
key("Left")
heard = key("Tab", until="Angezeigte Spannung")
has(heard, r"Angezeigte Spannung \(kV\).* 100 kV", "the field beside the bar reads it with its unit")
check("ausgewählt" not in heard, "the field is not read as selected text")
heard = key("Tab", until=r"Frequenz \(MHz\)")
has(heard, r"Frequenz \(MHz\)", "Tab goes on to the frequency bar")
heard = key("Right", until="20,01 MHz")
has(heard, "20,01 MHz", "a frequency step is spoken with a decimal comma and its unit")
check("20.01" not in heard, "no decimal point is spoken")
key("Left")

# The preset says what it set; an empty result field says so.
key("Tab", "Tab", "Tab")
heard = key("space", until="100 kV, 20,00 MHz")
has(heard, "100 kV, 20,00 MHz", "the preset says what it set")
heard = key("Tab", until="Endgeschwindigkeit.*noch kein Ergebnis")
has(heard, "Endgeschwindigkeit.*noch kein Ergebnis", "an empty result field says so")

# The constants, while they are open: announced, reached by Shift+Tab, read by Say All.
key("Tab", "Tab")
heard = key("space", until="Konstanten geöffnet")
has(heard, "Konstanten geöffnet", "\"Konstanten\" says that it opened them")
heard = key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", until="Tabelle der Konstanten")
has(heard, "Tabelle der Konstanten", "Shift+Tab reaches the open constants")
check("Spannung" not in heard, "the covered settings are skipped")
triton = "Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm"
heard = key("KP_Add", until=triton)
has(heard, triton, "Say All reads the constants")
key("Control")
heard = key("Tab")
heard = key("space", until="Konstanten geschlossen")
has(heard, "Konstanten geschlossen", "\"schließen\" says that it closed them")

# A single run: its end is announced while the focus stays on the start button.
key("Tab")
heard = key("space", timeout=20, until="Lauf beendet")
has(heard, r"Lauf beendet\. Endgeschwindigkeit \d+,\d+ mal 10 hoch 6 Meter pro Sekunde, "
    r"Beschleunigungszeit \d+,\d+ Mikrosekunden", "the end of the run is announced")
time_shown = re.search(r"Beschleunigungszeit (\d+,\d+) Mikrosekunden", heard)

# A result field on focus: the whole number with its unit.
heard = key("shift+Tab", "shift+Tab", until="Beschleunigungszeit.*Mikrosekunden")
if time_shown:
    has(heard, "Beschleunigungszeit.*" + time_shown.group(1) + " Mikrosekunden",
        "the acceleration time is read whole with its unit")
check("ausgewählt" not in heard, "a result field is not read as selected text")

program.terminate()
program.wait()

# The material window: its list names the current entry, a combo box says its value, and a
# made curve's message is announced.
program, heard = start(material_window, "Unterrichtsmaterial")
has(heard, "Material.*Resonanzkurve", "the list names its current entry")
heard = key("Tab", until="Verlauf über: Frequenz")
has(heard, "Verlauf über: Frequenz", "the combo box is said with its label and its value")
check(heard.count("Verlauf über") == 1, "the combo box's label is said once")
heard = key("Return", timeout=30, until=r"Fertig nach")
has(heard, r"Fertig nach \d+(,\d)? s", "the made curve's message is announced")
check("-100" not in heard, "the idle progress bar says no -100")
program.terminate()
program.wait()
sys.exit(1 if failures else 0)
