// The page while its module is busy in its worker with the bunch stream at the cap of the
// particle table, in Chromium and in Firefox: the page keeps drawing, Pause holds the stream in
// the pump that takes it and Neu ends it, a setting's focus is known to the module, and the
// streams are the desktop window's for the same events.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Drag, Focused, Idle, ThreeMorePumps, WithSimulation } from "./support.mjs";

const Generous = { timeout: 240000, polling: 100 };

// The stream that velantor-bench holds at the cap: slow tritons at 5.00 MHz, the line filling up
// far faster than it empties.
async function BusyStream(page, particles) {
  await page.click("#RadioButton5");
  await Drag(page, "ScrollBar1", 10);
  await Drag(page, "ScrollBar3", 500);
  await page.click("#Button4");
  await page.waitForFunction((least) => velantor.stream().particles >= least, Generous, particles);
}

for (const browser of ["chromium", "firefox"]) {
  test(`${browser}: the page draws while the full stream runs; Pause holds it, Neu ends it`, () =>
    WithSimulation(async (page) => {
      await BusyStream(page, 1000);
      const frames = await page.evaluate(() => velantor.framesShown());
      await page.waitForFunction((before) => velantor.framesShown() >= before + 10, Generous, frames);
      await page.click("#Button6"); // "Pause"
      await page.waitForFunction(() => !document.getElementById("Button7").hidden, Generous);
      const held = await page.evaluate(() => velantor.stream().steps);
      await ThreeMorePumps(page);
      assert.equal(await page.evaluate(() => velantor.stream().steps), held, "paused, no step is made");
      assert.equal(await page.evaluate(() => velantor.idle()), false, "paused, the stream waits");
      await page.click("#Button10"); // "Neu"
      await Idle(page);
    }, browser));

  // Pressed by a reader's action, "Konstanten" leaves the focus where it was: on a setting, which
  // the panel covers, so the module moves it to the panel's button.
  test(`${browser}: Konstanten with a setting focused during the full stream moves the focus`, () =>
    WithSimulation(async (page) => {
      await BusyStream(page, 500);
      await page.focus("#ScrollBar1");
      await page.$eval("#Button11", (button) => button.click());
      await page.waitForFunction(() => !document.getElementById("Panel6").hidden, Generous);
      assert.equal(await Focused(page), "Button9");
      await page.click("#Button9");
      await page.click("#Button10");
      await Idle(page);
    }, browser));
}
