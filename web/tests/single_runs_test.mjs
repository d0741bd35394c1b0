// Single runs in the page opened from its file, started with the keyboard: the result texts are
// velantor-cli's, and the hook stream and the announcements are the desktop window's for the same
// input.
import assert from "node:assert/strict";
import { test } from "node:test";
import { AssertDesktopStream, CliSingle, Drag, Focused, Idle, OpenPage, Value } from "./support.mjs";

const Species = { proton: "RadioButton3", deuteron: "RadioButton4", triton: "RadioButton5" };

const Rows = [
  { name: "the preset", species: "proton", voltage: 100, frequency: 2000, speed: 120 },
  { name: "protons off resonance at 21 MHz", species: "proton", voltage: 100, frequency: 2100, speed: 120 },
  // Set by the preset button, which announces what it set.
  { name: "deuterons at their preset", species: "deuteron", voltage: 100, frequency: 1415, speed: 120, preset: true },
  { name: "tritons at their preset, slow", species: "triton", voltage: 100, frequency: 1156, speed: 10 },
  { name: "deuterons at 17 MHz turn back", species: "deuteron", voltage: 100, frequency: 1700, speed: 120 },
  { name: "protons at 14.15 MHz turn back", species: "proton", voltage: 100, frequency: 1415, speed: 120 },
  { name: "protons at 50 kV, speed 1", species: "proton", voltage: 50, frequency: 1414, speed: 1 },
  { name: "tritons at 200 kV and 40 MHz, fastest", species: "triton", voltage: 200, frequency: 4000, speed: 400 },
];

for (const row of Rows) {
  test(`single run: ${row.name}`, async () => {
    const { browser, page, leaving, errors } = await OpenPage();
    try {
      assert.equal(await Focused(page), "Button1", "the info panel's button has the focus at start");
      await page.keyboard.press("Enter"); // "Simulation"
      await Idle(page);
      assert.equal(await Focused(page), "Button5");
      if (row.species !== "proton")
        await page.click(`#${Species[row.species]}`);
      if (row.preset) {
        await page.click("#Button8");
      } else {
        await Drag(page, "ScrollBar1", row.voltage);
        await Drag(page, "ScrollBar3", row.frequency);
      }
      await Drag(page, "ScrollBar2", row.speed);
      await Idle(page);
      await page.focus("#Button5");
      await page.keyboard.press("Enter");
      await Idle(page, 300000);
      const cli = CliSingle(row);
      assert.equal((await Value(page, "Edit1")).trim(), cli.finalSpeed, "Endgeschwindigkeit");
      assert.equal((await Value(page, "Edit4")).trim(), cli.flightTime, "Beschleunigungszeit");
      await AssertDesktopStream(page);
      assert.deepEqual(leaving, [], "requests that left the file");
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
}
