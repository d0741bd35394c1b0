// What the browser tests share: the page opened from its file in a fresh browser, every request
// that would leave the file, the controls used as a user uses them, and the desktop's stream for
// the events the page recorded.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { pathToFileURL } from "node:url";
import { LaunchBrowser } from "../browser.mjs";

export const PagePath = process.env.VELANTOR_PAGE;
export const TestDir = process.env.VELANTOR_TEST_DIR;
export const Seed = 7;

/// A browser (Chromium, or Firefox) with the page opened from disk (or from `url`, whose origin it
/// may then reach), ready, its stream recorded from the start; in a new tab of `into` where the
/// caller has a browser open already. `device`: puppeteer's emulation of a screen
/// (deviceScaleFactor, and in Chromium isMobile and hasTouch) at the page's size.
export async function OpenPage({ browser: kind = "chromium", lang = "de-DE", width = 1280, height = 800,
                                 url, device, into } = {}) {
  const browser = into ?? await LaunchBrowser(TestDir, { browser: kind, lang, width, height });
  const page = await browser.newPage();
  if (device)
    await page.setViewport({ width, height, ...device });
  const target = url ?? pathToFileURL(PagePath).href;
  const leaving = [];
  const errors = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const address = request.url();
    const inside = url ? new URL(address).origin === new URL(url).origin : address === target;
    if (inside || address.startsWith("data:"))
      return request.continue();
    leaving.push(address);
    return request.abort();
  });
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error")
      errors.push(message.text());
  });
  // Focus as in a window in front, whatever other browsers the tests run beside it (headless
  // Firefox gives its one window the focus as it is).
  if (kind === "chromium") {
    const session = await page.createCDPSession();
    await session.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  }
  await page.goto(target);
  await page.waitForSelector("html[data-ready]", { timeout: 20000 });
  await page.evaluate((seed) => Promise.all([
    velantor.call("velantor_seed", null, ["number"], [seed]),
    velantor.call("velantor_record_stream", null),
  ]), Seed);
  return { browser, page, leaving, errors };
}

export const Idle = (page, timeout = 120000) =>
  page.waitForFunction(() => velantor.idle(), { timeout, polling: 50 });

/// A finger put on the page at (x, y), lifted by the handle's end(). Firefox refuses the altitude
/// angle that puppeteer gives each touch, so there the touch goes without it.
export async function TouchStart(page, x, y) {
  if (page.browser().protocol !== "webDriverBiDi")
    return page.touchscreen.touchStart(x, y);
  const finger = (actions) => page.mainFrame().browsingContext.performActions([
    { type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions }]);
  await finger([{ type: "pointerMove", x: Math.round(x), y: Math.round(y) },
                { type: "pointerDown", button: 0 }]);
  return { end: () => finger([{ type: "pointerUp", button: 0 }]) };
}

export const Tap = async (page, x, y) => (await TouchStart(page, x, y)).end();

/// Where an element's centre is in the viewport, scrolled into view.
export const Centre = (page, selector) => page.$eval(selector, (element) => {
  element.scrollIntoView({ block: "nearest", inline: "nearest" });
  const box = element.getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
});

/// A new position for a bar as dragging its thumb there gives it.
export async function Drag(page, bar, position) {
  await page.$eval(`#${bar}`, (element, value) => {
    element.value = String(value);
    element.dispatchEvent(new Event("input", { bubbles: true }));
  }, position);
}

export const Value = (page, id) => page.$eval(`#${id}`, (element) => element.value);
export const Focused = (page) => page.evaluate(() => document.activeElement?.id ?? "");

async function PageStream(page) {
  return page.evaluate(async () => ({
    stream: await velantor.call("velantor_recorded_stream", "string"),
    events: await velantor.call("velantor_recorded_events", "string"),
    announced: await velantor.call("velantor_recorded_announcements", "string"),
  }));
}

// The desktop window's digest for the events the page recorded, and what it announced, in the
// page's language (the window takes the decimal separator of its texts from it).
function DesktopStream(program, events) {
  const folder = mkdtempSync(join(TestDir, "events-"));
  const file = join(folder, "events.txt");
  writeFileSync(file, events);
  const env = { ...process.env, LC_ALL: "de_DE.UTF-8", LANG: "de_DE.UTF-8" };
  const [digest, ...announced] = execFileSync(program, [String(Seed), file], { encoding: "utf8", env })
    .split("\n");
  rmSync(folder, { recursive: true });
  return { digest, announced: announced.join("\n") };
}

/// The page's hook stream is the desktop window's for the same events at the same pump calls:
/// bit for bit with the window over the model in the software type, as the page computes; with
/// the window on the x87 the same calls, whose trace values may differ in the last bit of a
/// double where glibc's cosl is not correctly rounded. The page announces what the window
/// announces, in the same order.
export async function AssertDesktopStream(page) {
  const { stream, events, announced } = await PageStream(page);
  const soft = DesktopStream(process.env.VELANTOR_DESKTOP_STREAM_SOFT, events);
  assert.equal(stream, soft.digest,
               "hook stream digest of the page against the desktop window's (software type)");
  assert.equal(announced, soft.announced, "the page's announcements against the window's");
  const calls = (digest) => digest.split(" ")[1];
  assert.equal(calls(stream), calls(DesktopStream(process.env.VELANTOR_DESKTOP_STREAM, events).digest),
               "hook calls of the page against the desktop window's (x87)");
}

/// One page in the browser `kind` for the tests of the suite that asks for it, opened before
/// them; after them it must have reached nothing outside the file nor thrown.
export function PageForSuite(kind) {
  const opened = {};
  before(async () => Object.assign(opened, await OpenPage({ browser: kind })));
  after(async () => {
    assert.deepEqual(opened.leaving, [], "requests that left the file");
    assert.deepEqual(opened.errors, []);
    await opened.browser.close();
  });
  return opened;
}

/// The page opened on the simulation for `body`, whose streams must then be the desktop
/// window's, and which must have reached nothing outside the file nor thrown.
export async function WithSimulation(body, browser = "chromium") {
  const opened = await OpenPage({ browser });
  try {
    await opened.page.click("#Button1"); // "Simulation"
    await Idle(opened.page);
    await body(opened.page);
    await AssertDesktopStream(opened.page);
    assert.deepEqual(opened.leaving, [], "requests that left the file");
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.browser.close();
  }
}

/// A paused run gives way three times more: its pump has run and found nothing to do.
export const ThreeMorePumps = async (page, timeout = 240000) => page.waitForFunction(
  (before) => velantor.updates() >= before + 3, { timeout, polling: 100 },
  await page.evaluate(() => velantor.updates()));

/// velantor-cli's texts for one single run, with the page's decimal comma.
export function CliSingle({ species, voltage, frequency, speed }) {
  const out = execFileSync(process.env.VELANTOR_CLI, [
    "single", "--species", species, "--voltage", String(voltage), "--frequency", String(frequency),
    "--speed", String(speed)], { encoding: "utf8" });
  const field = (name) => out.match(new RegExp(`^${name}: ?(.*)$`, "m"))[1].trim().replace(".", ",");
  return { finalSpeed: field("final_speed"), flightTime: field("flight_time") };
}
