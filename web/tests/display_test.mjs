// The page's two areas after a single run against the window's, as velantor-cli writes the
// window's last frame: the same pixels, but for the polarity labels, which each shell draws in
// its own font.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { Drag, Idle, OpenPage, TestDir } from "./support.mjs";

const kLabelRows = [13, 39]; // from the labels' top to the tubes' top

// The runner's last frame of the run, as data: addresses of its two PNG files.
function WindowFrame({ species, voltage, frequency }) {
  const folder = mkdtempSync(join(TestDir, "frames-"));
  execFileSync(process.env.VELANTOR_CLI, ["single", "--species", species, "--voltage",
    String(voltage), "--frequency", String(frequency), "--frames", folder]);
  const last = (name) => {
    const file = execFileSync("sh", ["-c", `ls ${folder}/${name}-*.png | tail -n 1`],
                              { encoding: "utf8" }).trim();
    return "data:image/png;base64," + readFileSync(file).toString("base64");
  };
  const frame = { view: last("view"), trace: last("trace") };
  rmSync(folder, { recursive: true });
  return frame;
}

// Where a canvas of the page differs from a picture: the first differing pixel and the count,
// rows from..to (exclusive) left out.
const Differences = (page, id, address, skipped) => page.evaluate(async (id, address, skipped) => {
  const shown = document.getElementById(id);
  const image = new Image();
  image.src = address;
  await image.decode();
  const canvas = document.createElement("canvas");
  canvas.width = shown.width;
  canvas.height = shown.height;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const expected = context.getImageData(0, 0, shown.width, shown.height).data;
  const actual = shown.getContext("2d").getImageData(0, 0, shown.width, shown.height).data;
  let count = 0;
  let first = null;
  for (let i = 0; i < actual.length; ++i) {
    const row = Math.floor(i / 4 / shown.width);
    if (actual[i] !== expected[i] && (row < skipped[0] || row >= skipped[1])) {
      ++count;
      first ??= { x: (i / 4) % shown.width, y: row };
    }
  }
  return { count, first };
}, id, address, skipped);

const kCases = [
  { name: "the preset", species: "proton", voltage: 100, frequency: 2000, radio: null },
  { name: "tritons at 200 kV, off resonance", species: "triton", voltage: 200, frequency: 1500,
    radio: "RadioButton5" },
];

for (const c of kCases)
  test(`after a single run of ${c.name} the page shows the window's view and trace`, async () => {
    const frame = WindowFrame(c);
    const { browser, page } = await OpenPage();
    try {
      await page.click("#Button1"); // "Simulation"
      await Idle(page);
      if (c.radio)
        await page.click(`#${c.radio}`);
      await Drag(page, "ScrollBar1", c.voltage);
      await Drag(page, "ScrollBar3", c.frequency);
      await page.click("#Button5");
      await Idle(page);
      assert.deepEqual(await Differences(page, "PaintBox1", frame.view, kLabelRows),
                       { count: 0, first: null }, "the view outside the labels");
      assert.deepEqual(await Differences(page, "PaintBox2", frame.trace, [0, 0]),
                       { count: 0, first: null }, "the trace");
    } finally {
      await browser.close();
    }
  });
