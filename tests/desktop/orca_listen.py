#!/usr/bin/python3
"""Drives Velantor and its material window with the keys a blind student or teacher uses and
checks what Orca says for each, read from the speech server's file. In the window: the info page
by Down and Say All, the bars' values on focus, at a step and by where-am-I, choosing deuterons,
the preset, a single run's end and its result again, the constants, the bunch stream with Pause,
Weiter and Neu, INFO during a run. In the material window: a made curve, the preview's text,
where-am-I on the preview, the message again by Tab and by the status bar command, a save and a
failure. No utterance of either window may have a decimal point or "hochgestellt"; none of the
window a percentage or a unit symbol. Then the page opens in Chromium (when it has been built).
Every key waits for what it should make Orca say, with a generous limit, never for a fixed time.
Usage: orca_listen.py SPOKEN_FILE SCRATCH VELANTOR MATERIAL_WINDOW [PAGE]"""
import os
import re
import shutil
import subprocess
import sys
import time

spoken_file, scratch, velantor, material_window = sys.argv[1:5]
page = sys.argv[5] if len(sys.argv) > 5 else None
LIMIT = 90.0  # seconds for what a key should make Orca say, for a heavily loaded machine
failures = 0


def check(ok, what):
    global failures
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures += 1
    return ok


def spoken():
    # The speech server hands each text on in UTF-8 or, for some voices, in Latin-1.
    with open(spoken_file, "rb") as f:
        lines = f.read().splitlines(keepends=True)

    def decoded(line):
        try:
            return line.decode("utf-8")
        except UnicodeDecodeError:
            return line.decode("latin-1")
    return "".join(decoded(line) for line in lines)


def joined(text):
    """Orca speaks a text in pieces, one a line; joined here as one would hear them."""
    return " ".join(text.split())


def wait_for(condition, timeout=LIMIT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False


def listen(action, until, what):
    """Does the action and waits until the pattern has been heard after it; returns what was."""
    before = len(spoken())
    action()
    heard_it = wait_for(lambda: re.search(until, joined(spoken()[before:])) is not None)
    heard = spoken()[before:]
    print(f"  {what}: " + " | ".join(line for line in heard.splitlines() if line.strip()),
          flush=True)
    if not heard_it:
        check(False, f"heard /{until}/ within {LIMIT:.0f} s")
    return joined(heard)


def key(name, until):
    """Presses a key (or a combination, or several in quick succession separated by blanks) and
    waits until Orca has said what the key leads to: all of it that is checked, since the next key
    cuts off what Orca is still saying."""
    return listen(lambda: subprocess.run(["xdotool", "key"] + name.split(), check=True), until,
                  name)


def has(heard, pattern, what):
    return check(re.search(pattern, heard) is not None, what)


def start(program, title, **env):
    """Starts a program in German and waits until Orca has spoken its window; a window that the
    window manager showed before Orca noticed is activated once more."""
    environment = dict(os.environ, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8",
                       QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **env)
    before = len(spoken())
    process = subprocess.Popen([program], env=environment, stderr=subprocess.DEVNULL)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(process.pid)], capture_output=True, text=True,
                            timeout=LIMIT).stdout.split()
    frame = re.escape(title) + ".*Rahmen"
    heard_it = lambda: re.search(frame, joined(spoken()[before:])) is not None
    if window and not wait_for(heard_it, LIMIT / 3):
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]])
    check(wait_for(heard_it), f"{os.path.basename(program)} opens and Orca says so")
    print(f"  start: " + " | ".join(line for line in spoken()[before:].splitlines()
                                     if line.strip()), flush=True)
    return process


def open_page(page):
    """Opens the page in Chromium as a student does, with its accessibility tree on and its own
    prompts in German, in a profile of its own that reaches no network, and waits until Orca has
    said the page; the page's tasks go on from there."""
    before = len(spoken())
    arguments = ["chromium", "--force-renderer-accessibility", "--lang=de", "--accept-lang=de",
                 "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--password-store=basic",
                 "--user-data-dir=" + os.path.join(scratch, "chromium")]
    if os.getuid() == 0:
        arguments.append("--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    environment = dict(os.environ, LANGUAGE="de", LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    process = subprocess.Popen(arguments + ["file://" + os.path.abspath(page)], env=environment,
                               stderr=subprocess.DEVNULL)
    check(wait_for(lambda: "Laden von Velantor für Protonen abgeschlossen" in spoken()[before:]),
          "the page opens in Chromium and Orca says so")
    print(f"  page: " + " | ".join(line for line in spoken()[before:].splitlines()
                                    if line.strip()), flush=True)
    return process


def close(process):
    # Chromium can ignore SIGTERM while its renderers are busy; it must not outlive the test.
    process.terminate()
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def no_stumbles(text, what, desktop=True):
    """What a reader must never hear: a number with a decimal point or a raised digit spelled as
    such; in the window also a unit symbol, which a synthesiser spells, or a value as a
    percentage (the material window's progress bar is one)."""
    check(not re.search(r"\d\.\d", text), f"{what}: no decimal point is spoken")
    check("hochgestellt" not in text, f"{what}: no \"hochgestellt\" is spoken")
    if desktop:
        symbols = re.findall(r"\b(?:kV|MHz|m/s)\b|10⁶", text)
        check(not symbols, f"{what}: no unit symbol is spoken {symbols}")
        check(not re.search(r"\d Prozent", text), f"{what}: no value is said as a percentage")


# Orca is ready once it has said so; its start takes long on a loaded machine.
if not check(wait_for(lambda: "Bildschirmleser an" in spoken(), 180), "Orca speaks"):
    sys.exit(1)

window_start = len(spoken())
program = start(velantor, "Velantor für Protonen")

# The info page: Shift+Tab to it, Down reads the next sentence, Say All reads on.
heard = key("shift+Tab", "Informationsseite Dokumenten-Rahmen")
first = r"Das Programm simuliert einen Driftröhren-Linearbeschleuniger für Protonen\."
heard = key("Down", first)
check("Da der Bildschirm" not in heard, "Down reads one sentence, not the paragraph")
heard = key("Down", "Bildschirm")
check(heard.startswith("Da der Bildschirm nur begrenzten Platz bietet"),
      "the next Down the next sentence")
heard = key("KP_Add", "nicht berücksichtigt")
has(heard, "Bevor die Protonen die erste Röhre erreichen", "Say All reads on from there")
has(heard, "100 Kilovolt", "Say All says the unit of 100 kV in words")
key("Control", "Steuerung")

# Into the simulation: the focus on the single start.
key("Tab", "Simulation Druckknopf")
# Entering a panel, a reader reads its name and the labels that label nothing: none here.
heard = key("Return", "Start: einzelnes Teilchen Druckknopf")
check("Amplitude" not in heard, "entering the run control reads no loose label")

# The bars: on focus and at each step their value with its unit; where-am-I gives the value.
for name in ("Pause", "Start: Teilchenpakete", "Neu"):
    key("Tab", name + " Druckknopf")
heard = key("Tab", "Simulationsgeschwindigkeit Rollbalken.*120 von 400, Zeitschritt 300 "
            "Pikosekunden")
key("Right", "121 von 400, Zeitschritt 302,5 Pikosekunden")
key("End", "400 von 400, Zeitschritt 1000 Pikosekunden")
key("Tab", "INFO Druckknopf")
key("Tab", "konstant.*Radioknopf")
key("Tab", "Ende Druckknopf")
heard = key("Tab", "Spannung an den Driftröhren in Kilovolt Rollbalken.*100 Kilovolt")
check("Frequenz" not in heard, "entering the settings reads no loose label")
key("Right", "101 Kilovolt")
key("Left", "100 Kilovolt")
key("Page_Up", "90 Kilovolt")
key("Page_Up", "80 Kilovolt")
heard = key("KP_Enter", "Rollbalken.*80 Kilovolt")
check("Prozent" not in heard, "where-am-I on a bar gives its value, not a percentage")
heard = key("Tab", "Angezeigte Spannung.*80 Kilovolt")
check("ausgewählt" not in heard, "the field is not read as selected text")
heard = key("Tab", "Frequenz in Megahertz Rollbalken.*20,00 Megahertz")
check("20.00" not in heard, "the frequency bar on focus has a decimal comma")
key("Right", "20,01 Megahertz")
key("Left", "20,00 Megahertz")

# Deuterons chosen with Down, heard as chosen; the preset says what it set for them.
key("Tab", "Angezeigte Frequenz")
key("Tab", "Protonen.*Radioknopf")
heard = key("Down", "Deuteriumkerne.*Radioknopf")
has(heard, r"Deuteriumkerne\. ausgewählt Radioknopf", "Down chooses deuterons, heard as chosen")
key("Tab", "optimale Frequenz bei 100 Kilovolt Druckknopf")
key("space", "100 Kilovolt, 14,15 Megahertz")
heard = key("Tab", "Endgeschwindigkeit.*noch kein Ergebnis")
check("Meter pro Sekunde" not in heard, "entering the results reads no loose unit")

# The constants, while they are open: announced, reached by Shift+Tab, read by Say All.
key("Tab", "Beschleunigungszeit")
key("Tab", "Konstanten Druckknopf")
key("space", "Konstanten geöffnet")
for name in ("Beschleunigungszeit", "Endgeschwindigkeit", "schließen"):
    heard = key("shift+Tab", name)
heard = key("shift+Tab", "Tabelle der Konstanten")
check("Spannung" not in heard, "the covered settings are skipped")
key("KP_Add", "Masse Triton: m gleich 5,00735630 mal 10 hoch minus 27 Kilogramm")
key("Control", "Steuerung")
key("Tab", "schließen Druckknopf")
key("space", "Konstanten geschlossen")

# A single run: its end is announced while the focus stays on the start button, and the start
# button says the result again when asked where it is.
key("Tab", "Start: einzelnes Teilchen Druckknopf")
# At speed 400 the run is over before a reader has said its start, which the end then cuts off;
# the bunch stream below, which lasts, checks that a start is heard.
heard = key("space", r"Lauf beendet\..*Mikrosekunden")
result = (r"Endgeschwindigkeit (\d+,\d+) mal 10 hoch 6 Meter pro Sekunde, "
          r"Beschleunigungszeit (\d+,\d+) Mikrosekunden")
ended = re.search(r"Lauf beendet\. " + result, heard)
check(ended is not None, "the end of the run says both results in words")
speed = ended.group(1) if ended else r"\d+,\d+"
heard = key("KP_Enter", "Letztes Ergebnis: Endgeschwindigkeit " + speed +
            " mal 10 hoch 6 Meter pro Sekunde")
check("Lauf beendet" not in key("Tab", "Pause Druckknopf"),
      "where-am-I on the start button starts no run")

# The bunch stream: started, paused, resumed, and "Neu" heard with the end it brings.
key("Tab", "Start: Teilchenpakete Druckknopf")
key("space", "Teilchenpakete gestartet")
key("shift+Tab", "Pause Druckknopf")
key("space", "Weiter Druckknopf")
key("space", "Pause Druckknopf")
key("Tab", "Start: Teilchenpakete Druckknopf")
key("Tab", "Neu Druckknopf")
heard = key("space", "Teilchenpakete beendet")
has(heard, "Neu: Anzeige gelöscht\\. Teilchenpakete beendet",
    "\"Neu\" during the stream is heard, then the stream's end")

# INFO during a run ends it and shows the info page with the focus on its button.
key("shift+Tab", "Start: Teilchenpakete Druckknopf")
key("space", "Teilchenpakete gestartet")
for name in ("Neu", "Simulationsgeschwindigkeit", "INFO"):
    key("Tab", name)
heard = key("space", "(?=.*Simulation Druckknopf)(?=.*Teilchenpakete beendet)")
has(heard, "Information Panel", "INFO shows the info page")
key("Return", "Start: einzelnes Teilchen Druckknopf")
close(program)
no_stumbles(joined(spoken()[window_start:]), "the window")

# The material window: a made curve, its preview's text, the message again, a save and a
# failure. Its temporary folder is its own, so that the test can take it away.
material_start = len(spoken())
temporary = os.path.join(scratch, "material-tmp")
os.makedirs(temporary)
program = start(material_window, "Unterrichtsmaterial", TMPDIR=temporary)
heard = key("Tab", "Verlauf über: Frequenz Kombinationsfeld")
check(heard.count("Verlauf über") == 1, "the combo box's label is said once")
heard = key("Return", r"Fertig nach \d+(,\d)? s")
has(heard, r"Speichern unter", "the focus is on \"Speichern unter\" once the curve is made")

highest = (r"Die Kurve zeigt die höchste Endgeschwindigkeit, \d+,\d+ mal 10 hoch 6 Meter pro "
           r"Sekunde, bei \d+,\d+ (MHz|Megahertz)")
heard = key("shift+Tab", "Vorschau.*" + highest)
has(heard, "Vorschau. Resonanzkurve: die Endgeschwindigkeit über Frequenz",
    "the preview on focus says what it shows")
key("KP_Enter", "Vorschau Resonanzkurve.*" + highest)
check("Abbrechen" not in key("Tab", "Speichern unter.*Endung"),
      "where-am-I on the preview starts no job")
key("shift+Tab", "Vorschau.*" + highest)
message = r"Fertig nach \d+(,\d)? s\. was das letzte Erstellen oder Speichern ergab"
heard = key("shift+Tab", message)
has(heard, message, "Shift+Tab reaches the message again")
heard = key("Insert+KP_Enter Insert+KP_Enter", "Statusleiste.*Standardknopf")
has(heard, "Statusleiste. " + message, "the status bar command says the message again")
key("Tab", "Vorschau.*" + highest)
key("Tab", "Speichern unter.*Endung")

# Saving: the dialog says the whole file name; the message says where it went.
heard = key("Return", r"Dateiname: Text\. .* ausgewählt")
has(heard, r"Dateiname: Text\. resonanzkurve-frequenz-protonen\.png ausgewählt",
    "the save dialog says the whole file name")
key("Return", r"Gespeichert: .*/resonanzkurve-frequenz-protonen\.png\. was das letzte")

# A failure: where the temporary folder was there is a file; Erstellen says why it cannot make
# the curve.
shutil.rmtree(temporary)
open(temporary, "w").close()
heard = key("alt+e", r"Das Material konnte im temporären Ordner nicht erstellt werden: .* ergab")
has(heard, "werden: Den Ordner gibt es nicht mehr", "the failure says why in words")
close(program)
no_stumbles(joined(spoken()[material_start:]), "the material window", desktop=False)

# The page: Orca reads it in Chromium.
if not page or not os.path.exists(page) or not shutil.which("chromium"):
    print(f"skipped the page: no page at {page} (make web) or no chromium", flush=True)
else:
    close(open_page(page))
sys.exit(1 if failures else 0)
