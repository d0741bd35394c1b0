// The run controls in the page as on the desktop: the bunch stream, a single start inside it
// (also while it is paused), Pause and Weiter with their focus, "Neu", "INFO" and "Konstanten" during a run, and "Ende".
// Each stream is compared with the desktop window's for the same events at the same points.
import assert from "node:assert/strict";
import { test } from "node:test";
import { CliSingle, Drag, Focused, Idle, ThreeMorePumps, Value, WithSimulation } from "./support.mjs";

const Preset = CliSingle({ species: "proton", voltage: 100, frequency: 2000, speed: 120 });
// What the page shows of a run, waited for rather than given a fixed time.
const Until = (page, condition, ...args) => page.waitForFunction(condition, { timeout: 60000 }, ...args);
const StreamDrawn = async (page) => {
  const shown = await page.evaluate(() => velantor.framesShown());
  await Until(page, (before) => velantor.stream().steps > 0 && velantor.framesShown() > before, shown);
};
const FocusOn = (page, id) => Until(page, (id) => document.activeElement?.id === id, id);
const Visible = (page, id) => page.$eval(`#${id}`, (element) => !element.hidden);

// The view area as a frame shows it, against the schematic.
const ViewIsSchematic = (page) => page.evaluate(async () => {
  const shown = document.getElementById("PaintBox1").getContext("2d").getImageData(0, 0, 1000, 280).data;
  const image = document.getElementById("ImageNull");
  const canvas = document.createElement("canvas");
  canvas.width = 1000;
  canvas.height = 280;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const picture = context.getImageData(0, 0, 1000, 280).data;
  return shown.every((value, i) => value === picture[i]);
});

test("a single start inside the bunch stream runs to its end, and the stream ends with it", () =>
  WithSimulation(async (page) => {
    await page.click("#Button4");
    await StreamDrawn(page);
    assert.equal(await page.evaluate(() => velantor.idle()), false, "the bunch stream runs until stopped");
    await page.click("#Button5");
    await Idle(page);
    assert.equal((await Value(page, "Edit1")).trim(), Preset.finalSpeed);
    assert.equal((await Value(page, "Edit4")).trim(), Preset.flightTime);
  }));

test("a single start while the bunch stream is paused runs to its result: the start clears Pause", () =>
  WithSimulation(async (page) => {
    await page.click("#Button4");
    await page.click("#Button6"); // "Pause", handled in the stream's pump
    await page.waitForFunction(() => !document.getElementById("Button7").hidden, { timeout: 60000 });
    await page.click("#Button5");
    await Idle(page);
    assert.equal((await Value(page, "Edit1")).trim(), Preset.finalSpeed);
    assert.equal((await Value(page, "Edit4")).trim(), Preset.flightTime);
    assert.equal(await Visible(page, "Button6"), true, "Pause shows again");
  }));

test("Pause holds a run and Weiter resumes it, the focus going from one to the other", () =>
  WithSimulation(async (page) => {
    await Drag(page, "ScrollBar2", 2); // a long run
    await page.focus("#Button5");
    await page.keyboard.press("Enter");
    const shown = await page.evaluate(() => velantor.framesShown());
    await Until(page, (before) => !velantor.idle() && velantor.framesShown() > before, shown);
    await page.focus("#Button6");
    await page.keyboard.press("Space"); // "Pause"
    await FocusOn(page, "Button7");
    assert.equal(await Visible(page, "Button6"), false);
    await ThreeMorePumps(page);
    assert.equal(await page.evaluate(() => velantor.idle()), false, "paused, the run waits");
    assert.equal((await Value(page, "Edit4")).trim(), "");
    await page.keyboard.press("Space"); // "Weiter"
    await FocusOn(page, "Button6");
    await Idle(page);
    const slow = CliSingle({ species: "proton", voltage: 100, frequency: 2000, speed: 2 });
    assert.equal((await Value(page, "Edit4")).trim(), slow.flightTime);
  }));

test("Neu ends the bunch stream and empties the view", () =>
  WithSimulation(async (page) => {
    await page.click("#Button4");
    await StreamDrawn(page);
    assert.equal(await ViewIsSchematic(page), false, "the stream is drawn");
    await page.click("#Button10");
    await Idle(page);
    assert.equal(await ViewIsSchematic(page), true);
  }));

test("Konstanten during a run leaves it running; INFO ends it and covers the window", () =>
  WithSimulation(async (page) => {
    await page.click("#Button4");
    await page.click("#Button11");
    await Until(page, () => !document.getElementById("Panel6").hidden);
    assert.equal(await page.$eval("#Panel2", (element) => element.inert), true, "the covered settings take no input");
    assert.equal(await page.evaluate(() => velantor.idle()), false);
    await page.click("#Button9");
    await page.click("#Button3");
    await Idle(page);
    assert.equal(await Visible(page, "Panel5"), true);
    assert.equal(await Focused(page), "Button1");
    assert.equal(await page.$eval("#ScrollBox1", (element) => element.scrollTop), 0);
  }));

test("Ende during a paused run ends the run and the program", () =>
  WithSimulation(async (page) => {
    await page.click("#Button4");
    await page.click("#Button6");
    await page.click("#Button2");
    await Idle(page);
    assert.equal(await Visible(page, "Form1"), false);
    assert.equal(await Visible(page, "Closed"), true);
  }));
