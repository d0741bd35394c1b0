// What a screen reader finds in the page: the desktop window's names and roles, numbers in
// words with their units and decimal commas, the pictures as text, what one press did in a
// polite live region, a visible focus mark, and nothing covered by a panel within reach.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Drag, Focused, Idle, OpenPage } from "./support.mjs";

function Nodes(tree, found = []) {
  found.push(tree);
  for (const child of tree.children ?? [])
    Nodes(child, found);
  return found;
}

async function Tree(page) {
  return Nodes(await page.accessibility.snapshot({ interestingOnly: false }));
}

const Find = (nodes, role, name) => nodes.find((node) => node.role === role && node.name === name);

// Chromium's own tree (over the DevTools protocol) leaves aria-valuetext out, which it hands to
// the platform's accessibility interface; the attribute is read from the page.
const ValueText = (page, bar) => page.$eval(`#${bar}`, (element) => element.getAttribute("aria-valuetext"));

async function WithPage(body, kind = "chromium") {
  const { browser, page } = await OpenPage({ browser: kind });
  try {
    await body(page);
  } finally {
    await browser.close();
  }
}

test("at start the info page covers the window: only its button and its text are in reach", () =>
  WithPage(async (page) => {
    const nodes = await Tree(page);
    assert.ok(Find(nodes, "button", "Simulation")?.focused);
    assert.equal(Find(nodes, "button", "Start: einzelnes Teilchen"), undefined);
    const info = Find(nodes, "document", "Informationsseite");
    assert.ok(info, "the info page as a document");
    const text = Nodes(info).map((node) => node.name ?? "").join(" ");
    assert.match(text, /v k gleich Wurzel aus k, mal v 1/, "formulas in words");
    assert.match(text, /Relativitätstheorie/);
  }));

test("the controls have the desktop's names, roles and values with units", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    const nodes = await Tree(page);
    for (const name of ["Start: einzelnes Teilchen", "Start: Teilchenpakete", "Pause", "Neu", "INFO",
                        "Ende", "optimale Frequenz bei 100 Kilovolt", "Konstanten"])
      assert.ok(Find(nodes, "button", name), `button ${name}`);
    assert.equal(Find(nodes, "button", "Weiter"), undefined, "hidden while Pause shows");
    const sliders = [
      ["ScrollBar2", "Simulationsgeschwindigkeit", 120, "120 von 400, Zeitschritt 300 Pikosekunden"],
      ["ScrollBar1", "Spannung an den Driftröhren in Kilovolt", 100, "100 Kilovolt"],
      ["ScrollBar3", "Frequenz in Megahertz", 2000, "20,00 Megahertz"],
    ];
    for (const [bar, name, value, valuetext] of sliders) {
      assert.equal(Find(nodes, "slider", name)?.value, value, name);
      assert.equal(await ValueText(page, bar), valuetext, name);
    }
    for (const [name, checked] of [["konstant", true], ["variabel", false], ["Protonen", true],
                                   ["Deuteriumkerne", false], ["Tritiumkerne", false]])
      assert.equal(Find(nodes, "radio", name)?.checked, checked, name);
    assert.ok(Find(nodes, "radiogroup", "Amplitude der Spannung in der Grafik"));
    for (const name of ["Ablauf", "Einstellungen", "Ergebnisse"])
      assert.ok(Find(nodes, "group", name), `panel ${name}`);
    assert.ok(Find(nodes, "application", "Velantor für Protonen"), "the window as an application");
    const fields = [["Angezeigte Spannung", "100", "100 Kilovolt"],
                    ["Angezeigte Frequenz", "20,00", "20,00 Megahertz"],
                    ["Endgeschwindigkeit", "", "noch kein Ergebnis"],
                    ["Beschleunigungszeit", "", "noch kein Ergebnis"]];
    for (const [name, value, description] of fields) {
      const field = Find(nodes, "textbox", name);
      assert.equal(field?.value ?? "", value, name);
      assert.equal(field?.description, description, name);
    }
    assert.ok(Find(nodes, "image", "Beschleuniger"));
    assert.ok(Find(nodes, "image", "Spannungsverlauf"));
  }));

test("a value is told with its unit on every change, the preset's too", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    await Drag(page, "ScrollBar2", 3);
    await page.click("#RadioButton4");
    await page.click("#Button8");
    await Idle(page);
    assert.equal(await ValueText(page, "ScrollBar3"), "14,15 Megahertz");
    assert.equal(await ValueText(page, "ScrollBar1"), "100 Kilovolt");
    assert.equal(await ValueText(page, "ScrollBar2"), "3 von 400, Zeitschritt 7,5 Pikosekunden");
  }));

test("the end of a single run is announced politely, and the start button names the result once left", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    await page.keyboard.press("Enter"); // the focus is on "Start: einzelnes Teilchen"
    await Idle(page);
    const [live, said] = await page.$eval("#Announcer", (element) =>
      [element.getAttribute("aria-live"), element.textContent]);
    assert.equal(live, "polite");
    // Once, in a line of its own: the start went out at the run's first frame.
    assert.equal(said, "Lauf beendet. Endgeschwindigkeit 13,8326 mal 10 hoch 6 Meter pro Sekunde, Beschleunigungszeit 0,308 Mikrosekunden");
    assert.equal(Find(await Tree(page), "textbox", "Endgeschwindigkeit")?.description,
                 "13,8326 mal 10 hoch 6 Meter pro Sekunde");
    // Not while it has the focus: a reader would say the new description at once, the result a
    // second time.
    const start = async () => Find(await Tree(page), "button", "Start: einzelnes Teilchen")?.description;
    assert.ok(!(await start()));
    await page.keyboard.press("Tab");
    assert.equal(await start(),
                 "Letztes Ergebnis: Endgeschwindigkeit 13,8326 mal 10 hoch 6 Meter pro Sekunde, Beschleunigungszeit 0,308 Mikrosekunden");
  }));

test("the constants as text cover the settings, which leave the reader's and the keys' reach", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    await page.focus("#ScrollBar1");
    await page.$eval("#Button11", (button) => button.click()); // a reader's press: the focus stays
    await Idle(page);
    assert.equal(await Focused(page), "Button9", "a focused setting hands the focus to schließen");
    const nodes = await Tree(page);
    assert.equal(Find(nodes, "slider", "Frequenz in Megahertz"), undefined);
    const constants = Find(nodes, "document", "Tabelle der Konstanten");
    assert.match(Nodes(constants).map((node) => node.name ?? "").join(" "),
                 /Masse Proton: m gleich 1,672621777 mal 10 hoch minus 27 Kilogramm/);
    await page.keyboard.press("Enter"); // "schließen"
    await Idle(page);
    assert.equal(await Focused(page), "Button11");
  }));

// Tab and Shift+Tab go through the controls that the window's own list has as its tab stops,
// in its order: what a panel covers, a hidden twin and the unchecked radio buttons left out.
const TabStates = [
  ["over the window", async () => {}],
  ["with the constants in the place of the settings", (page) => page.click("#Button11")],
  ["with Weiter in the place of Pause", (page) => page.click("#Button6")],
  ["over the info page", (page) => page.click("#Button3")],
];

for (const [state, prepare] of TabStates)
  test(`Tab goes the window's way ${state}`, () =>
    WithPage(async (page) => {
      await page.keyboard.press("Enter"); // "Simulation"
      await Idle(page);
      await prepare(page);
      await Idle(page);
      const stops = (await page.evaluate(() => velantor.call("velantor_tab_stops", "string"))).split(" ");
      await page.focus(`#${stops[0]}`);
      const forward = [await Focused(page)];
      for (let i = 1; i < stops.length; ++i) {
        await page.keyboard.press("Tab");
        forward.push(await Focused(page));
      }
      assert.deepEqual(forward, stops);
      const backward = [await Focused(page)];
      for (let i = 1; i < stops.length; ++i) {
        await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        await page.keyboard.up("Shift");
        backward.push(await Focused(page));
      }
      assert.deepEqual(backward, [...stops].reverse());
    }));

test("the focused control carries the yellow mark", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    await page.focus("#Button5");
    const mark = await page.$eval("#Button5", (element) => getComputedStyle(element).boxShadow);
    assert.match(mark, /rgb\(255, 255, 0\)/);
  }));

// What a press announces while a run goes on is said as one line, in order: "Neu" during the
// bunch stream and the stream's end that it brings.
test("the announcements of one press are joined, a new press's in a new line", () =>
  WithPage(async (page) => {
    await page.keyboard.press("Enter");
    await Idle(page);
    const shown = await page.evaluate(() => velantor.framesShown());
    await page.click("#Button4");
    await page.waitForFunction((before) => velantor.framesShown() > before + 3, {}, shown);
    await page.click("#Button10");
    await Idle(page);
    const lines = () => page.$$eval("#Announcer p", (found) => found.map((line) => line.textContent));
    assert.deepEqual(await lines(), ["Neu: Anzeige gelöscht. Teilchenpakete beendet"]);
    const first = await page.$("#Announcer p");
    await page.click("#Button10");
    await Idle(page);
    assert.deepEqual(await lines(), ["Neu: Anzeige gelöscht"]);
    assert.ok(await first.evaluate((line) => !line.isConnected), "a new line, heard again");
  }));

// No unit symbol, raised digit or decimal point where a reader reads: in the names,
// descriptions and values of the elements and in what the live region says, after a run.
const Unreadable = /\b(?:kV|MHz|m\/s|microsec)\b|µs|[⁰¹²³⁴-⁹]|\d\.\d/;

for (const kind of ["chromium", "firefox"])
  test(`every text a reader reads is in words (${kind})`, () =>
    WithPage(async (page) => {
      await page.keyboard.press("Enter");
      await Idle(page);
      await page.keyboard.press("Enter"); // a single run
      await Idle(page);
      const read = await page.evaluate(() => {
        const texts = [document.getElementById("Announcer").textContent];
        for (const element of Array.from(document.querySelectorAll("#Form1 *"))) {
          if (element.closest("[aria-hidden=true]"))
            continue;
          for (const attribute of ["aria-label", "aria-description", "aria-valuetext"])
            texts.push(element.getAttribute(attribute) ?? "");
          // A name given in words takes the place of the element's own text.
          if (!element.children.length && !element.hasAttribute("aria-label"))
            texts.push(element.textContent);
        }
        return texts;
      });
      assert.deepEqual(read.filter((text) => Unreadable.test(text)), []);
      assert.ok(read.includes("Spannung an den Driftröhren in Kilovolt"), "the names are given");
    }, kind));
