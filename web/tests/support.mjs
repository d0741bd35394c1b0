// What the browser tests share: the page opened from its file in a fresh browser, every request
// that would leave the file, the controls used as a user uses them, and the desktop's stream for
// the events the page recorded.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { LaunchBrowser } from "../browser.mjs";

export const PagePath = process.env.VELANTOR_PAGE;
export const TestDir = process.env.VELANTOR_TEST_DIR;
export const Seed = 7;

/// A browser with the page opened from disk (or from `url`, whose origin it may then reach),
/// ready, its stream recorded from the start.
export async function OpenPage({ lang = "de-DE", width = 1280, height = 800, url } = {}) {
  const browser = await LaunchBrowser(TestDir, { lang, width, height });
  const page = await browser.newPage();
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
  // Focus as in a window in front, whatever other browsers the tests run beside it.
  const session = await page.createCDPSession();
  await session.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  await page.goto(target);
  await page.waitForSelector("html[data-ready]", { timeout: 20000 });
  await page.evaluate((seed) => {
    velantor.call("velantor_seed", null, ["number"], [seed]);
    velantor.call("velantor_record_stream", null);
  }, Seed);
  return { browser, page, leaving, errors };
}

export const Idle = (page, timeout = 120000) =>
  page.waitForFunction(() => velantor.idle(), { timeout, polling: 50 });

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
  return page.evaluate(() => ({
    stream: velantor.call("velantor_recorded_stream", "string"),
    events: velantor.call("velantor_recorded_events", "string"),
    announced: velantor.call("velantor_recorded_announcements", "string"),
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

/// velantor-cli's texts for one single run, with the page's decimal comma.
export function CliSingle({ species, voltage, frequency, speed }) {
  const out = execFileSync(process.env.VELANTOR_CLI, [
    "single", "--species", species, "--voltage", String(voltage), "--frequency", String(frequency),
    "--speed", String(speed)], { encoding: "utf8" });
  const field = (name) => out.match(new RegExp(`^${name}: ?(.*)$`, "m"))[1].trim().replace(".", ",");
  return { finalSpeed: field("final_speed"), flightTime: field("flight_time") };
}
