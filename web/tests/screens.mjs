// The page on the screens a class has, the same checks in each browser (screens_*_test.mjs): an
// upright tablet and a phone used by touch alone, and a laptop. The whole window is within reach
// without scrolling sideways and its text readable; the arrows beside a slider and its track set
// values exactly, so that a run there is velantor-cli's; browser zoom enlarges the window; the
// focus mark covers no text.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { inflateSync } from "node:zlib";
import { LaunchBrowser } from "../browser.mjs";
import { AssertDesktopStream, Centre, CliSingle, Idle, OpenPage, Tap, TestDir, TouchStart, Value } from "./support.mjs";

const Screens = [
  { name: "an upright tablet", width: 820, height: 1180, touch: true, deviceScaleFactor: 2 },
  { name: "a phone", width: 390, height: 844, touch: true, deviceScaleFactor: 3 },
  { name: "a laptop", width: 1366, height: 768, touch: false, deviceScaleFactor: 1 },
];

// Chromium emulates a touch screen's browser; Firefox's has the screen's density, and takes the
// touches all the same.
const Device = (browser, screen, zoom = 1) => ({
  deviceScaleFactor: screen.deviceScaleFactor * zoom,
  ...(browser === "chromium" && screen.touch ? { isMobile: true, hasTouch: true } : {}),
});

// The page in a new tab of the screen's browser.
async function WithPage({ kind, browser }, screen, body) {
  const opened = await OpenPage({ browser: kind, into: browser, width: screen.width,
                                  height: screen.height, device: Device(kind, screen) });
  try {
    await body(opened.page);
    assert.deepEqual(opened.leaving, [], "requests that left the file");
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.page.close();
  }
}

// A finger's tap where the screen takes touch, a click where it does not.
async function PressAt(page, screen, { x, y }) {
  if (screen.touch)
    await Tap(page, x, y);
  else
    await page.mouse.click(x, y);
}

const Press = async (page, screen, selector) => PressAt(page, screen, await Centre(page, selector));

async function Simulation(page, screen) {
  await Press(page, screen, "#Button1");
  await Idle(page);
}

// Every control shown, with its box on the page (scrolled or not), and the page's extent.
const Boxes = (page) => page.evaluate(() => {
  const controls = document.querySelectorAll("#Form1 :is(button, input, .radio, .step, #ScrollBox1)");
  const shown = Array.from(controls).filter((element) => element.checkVisibility({ visibilityProperty: true }));
  return {
    boxes: shown.map((element) => {
      const box = element.getBoundingClientRect();
      return { id: element.id, left: box.left + scrollX, top: box.top + scrollY, right: box.right + scrollX,
               bottom: box.bottom + scrollY, width: box.width, height: box.height };
    }),
    innerWidth, clientWidth: document.documentElement.clientWidth,
    scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
    // The window's 13 px text as the screen shows it.
    text: parseFloat(getComputedStyle(document.getElementById("Button5")).fontSize)
          * document.getElementById("Button5").getBoundingClientRect().height / 27,
  };
});

// A screenshot's pixels (8-bit RGB or RGBA, as browsers write them).
function DecodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8 bits a channel");
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.equal(body[12], 0, "not interlaced");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const estimate = left + up - corner;
      const nearest = [left, up, corner].reduce((best, candidate) =>
        Math.abs(estimate - candidate) < Math.abs(estimate - best) ? candidate : best);
      const predicted = [0, left, up, (left + up) >> 1, nearest][filter];
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The page's texts where they stand on the page: each text of a label, button or radio, and the
// value of each field.
const TextBoxes = (page) => page.evaluate(() => {
  const boxes = [];
  const add = (id, box, inset = 0) => boxes.push({
    id, left: box.left + scrollX + inset, top: box.top + scrollY + inset,
    right: box.right + scrollX - inset, bottom: box.bottom + scrollY - inset });
  for (const element of document.querySelectorAll("#Form1 :is(.label, button, .radio, .step)")) {
    if (!element.checkVisibility({ visibilityProperty: true }))
      continue;
    for (const node of element.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE || !node.textContent.trim())
        continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      add(element.id, range.getBoundingClientRect());
    }
  }
  for (const field of document.querySelectorAll("#Form1 .edit")) {
    const box = field.getBoundingClientRect();
    add(field.id, box, 3 * box.width / field.offsetWidth); // within its border and padding
  }
  return boxes;
});

const Yellow = (r, g, b) => r > 200 && g > 200 && b < 90;

export function ScreenTests(kind) {
  for (const screen of Screens) {
    const where = `${kind}, ${screen.name} (${screen.width} x ${screen.height})`;
    // One browser for the screen's checks, each in a tab of its own.
    const browser = { kind };
    describe(where, () => {
      before(async () => {
        browser.browser = await LaunchBrowser(TestDir, { browser: kind, width: screen.width, height: screen.height });
      });
      after(() => browser.browser.close());

      test(`every control within reach, nothing to scroll sideways, the text readable`, () =>
        WithPage(browser, screen, async (page) => {
          for (const stage of ["info page", "window"]) {
            const shown = await Boxes(page);
            assert.equal(shown.innerWidth, screen.width, `${stage}: the browser lays the page out at the screen's width`);
            assert.ok(shown.scrollWidth <= shown.clientWidth, `${stage}: ${shown.scrollWidth} px wide in ${shown.clientWidth}`);
            for (const box of shown.boxes) {
              assert.ok(box.left >= 0 && box.right <= shown.clientWidth && box.top >= 0
                        && box.bottom <= shown.scrollHeight, `${stage}: ${box.id} at ${JSON.stringify(box)}`);
              if (box.id.endsWith("Up") || box.id.endsWith("Down"))
                assert.ok(box.width >= 44 && box.height >= 44, `${box.id}: ${box.width} x ${box.height} for a finger`);
            }
            if (stage === "info page")
              await Simulation(page, screen);
            else
              // About 12 px: a desktop Firefox as narrow as a phone keeps a little for its scroll bar.
              assert.ok(shown.text >= 11.5, `the window's text at ${shown.text} px`);
          }
        }));

      test(`100 presses on + set 21,00 MHz, the track's 80 kV, and a run there is velantor-cli's`, () =>
        WithPage(browser, screen, async (page) => {
          await Simulation(page, screen);
          for (let i = 0; i < 100; ++i)
            await Press(page, screen, "#ScrollBar3Up");
          await Idle(page);
          assert.equal(await Value(page, "Edit3"), "21,00");
          // Two presses on the track left of the thumb: two large steps down, as on the desktop.
          const track = await page.$eval("#ScrollBar1", (bar) => {
            bar.scrollIntoView({ block: "nearest" });
            const box = bar.getBoundingClientRect();
            return { x: box.left + box.width * 0.1, y: box.top + box.height / 2 };
          });
          for (let i = 0; i < 2; ++i)
            await PressAt(page, screen, track);
          await Idle(page);
          assert.equal(await Value(page, "Edit2"), "80");
          await Press(page, screen, "#Button5");
          await Idle(page, 300000);
          const cli = CliSingle({ species: "proton", voltage: 80, frequency: 2100, speed: 120 });
          assert.equal((await Value(page, "Edit1")).trim(), cli.finalSpeed, "Endgeschwindigkeit");
          assert.equal((await Value(page, "Edit4")).trim(), cli.flightTime, "Beschleunigungszeit");
          await AssertDesktopStream(page);
        }));

      test(`holding − repeats its step`, () =>
        WithPage(browser, screen, async (page) => {
          await Simulation(page, screen);
          const arrow = await Centre(page, "#ScrollBar1Down");
          const release = screen.touch
            ? await TouchStart(page, arrow.x, arrow.y).then((touch) => () => touch.end())
            : await page.mouse.move(arrow.x, arrow.y).then(() => page.mouse.down()).then(() => () => page.mouse.up());
          await page.waitForFunction(() => Number(document.getElementById("ScrollBar1").value) <= 90,
                                     { timeout: 20000, polling: 20 });
          await release();
          await Idle(page);
          const held = await Value(page, "ScrollBar1");
          assert.equal(await Value(page, "Edit2"), held, "the field shows where the bar stopped");
        }));

      test(`zoom 200 % doubles the window on the screen`, () =>
        WithPage(browser, screen, async (page) => {
          await Simulation(page, screen);
          const onScreen = () => page.$eval("#Button5", (button) => {
            const box = button.getBoundingClientRect();
            return { width: box.width * devicePixelRatio, height: box.height * devicePixelRatio };
          });
          const unzoomed = await onScreen();
          // Zoomed, the browser's window holds half the CSS pixels, each twice the size.
          await page.setViewport({ width: screen.width / 2, height: screen.height / 2,
                                   ...Device(browser.kind, screen, 2) });
          await page.waitForFunction((width) =>
            document.getElementById("Button5").getBoundingClientRect().width * devicePixelRatio > 1.5 * width,
            { timeout: 20000, polling: 50 }, unzoomed.width);
          const zoomed = await onScreen();
          assert.ok(Math.abs(zoomed.width / unzoomed.width - 2) < 0.01, `width ${unzoomed.width} to ${zoomed.width}`);
          assert.ok(Math.abs(zoomed.height / unzoomed.height - 2) < 0.01, `height ${unzoomed.height} to ${zoomed.height}`);
        }));

      test(`the focus mark stands around each control and over no text`, () =>
        WithPage(browser, screen, async (page) => {
          await Simulation(page, screen);
          const controls = await page.$$eval("#Form1 :is(button, input)", (elements) =>
            elements.filter((element) => element.checkVisibility() && element.tabIndex >= 0).map((element) => element.id));
          for (const id of controls) {
            await page.focus(`#${id}`);
            // The control with what lies within the mark's reach, in the page's coordinates.
            const around = await page.$eval(`#${id}`, (element) => {
              const target = element.type === "radio" ? element.parentElement : element;
              const box = target.getBoundingClientRect();
              const reach = 8 * box.width / target.offsetWidth;
              return { x: box.left + scrollX - reach, y: box.top + scrollY - reach,
                       width: box.width + 2 * reach, height: box.height + 2 * reach };
            });
            const texts = await TextBoxes(page);
            const shot = DecodePng(Buffer.from(await page.screenshot({ clip: around })));
            const scale = shot.width / around.width;
            const yellowIn = (box) => {
              let count = 0;
              const [left, top] = [(box.left - around.x) * scale, (box.top - around.y) * scale];
              const [right, bottom] = [(box.right - around.x) * scale, (box.bottom - around.y) * scale];
              for (let y = Math.max(0, Math.floor(top)); y < Math.min(shot.height, bottom); ++y)
                for (let x = Math.max(0, Math.floor(left)); x < Math.min(shot.width, right); ++x) {
                  const at = (y * shot.width + x) * shot.channels;
                  count += Yellow(shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]);
                }
              return count;
            };
            assert.ok(yellowIn({ left: around.x, top: around.y, right: around.x + around.width,
                                 bottom: around.y + around.height }) > 0, `${id}: a yellow mark around it`);
            for (const box of texts)
              assert.equal(yellowIn(box), 0, `${id} focused: yellow over the text of ${box.id}`);
          }
        }));
    });
  }
}
