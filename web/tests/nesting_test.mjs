// Starts inside runs, one inside the other, as a student presses "Start: Teilchenpakete" again
// and again: a hundred levels run as on the desktop, a start past the page's limit ends the runs
// with a message and leaves the page usable, and a fatal error offers to load the page again.
import assert from "node:assert/strict";
import { test } from "node:test";
import { AssertDesktopStream, CliSingle, Idle, OpenPage, Value } from "./support.mjs";

const Preset = CliSingle({ species: "proton", voltage: 100, frequency: 2000, speed: 120 });
const Generous = { timeout: 120000, polling: 50 };

async function WithPage(body, browser = "chromium") {
  const opened = await OpenPage({ browser });
  try {
    await opened.page.click("#Button1"); // "Simulation"
    await Idle(opened.page);
    await body(opened);
    assert.deepEqual(opened.leaving, [], "requests that left the file");
  } finally {
    await opened.browser.close();
  }
}

// The single particle at the preset, after whatever the page went through.
async function AssertSingleRun(page) {
  await page.click("#Button5");
  await Idle(page);
  assert.equal((await Value(page, "Edit1")).trim(), Preset.finalSpeed);
  assert.equal((await Value(page, "Edit4")).trim(), Preset.flightTime);
}

test("a hundred bunch streams nest one inside the other, and a single particle ends them all", () =>
  WithPage(async ({ page, errors }) => {
    // Each click is taken by the innermost stream's pump, which starts the next level there.
    for (let level = 1; level <= 100; ++level) {
      await page.click("#Button4");
      await page.waitForFunction(() => velantor.queued() === 0, Generous);
    }
    assert.equal(await page.evaluate(() => velantor.idle()), false, "the streams run");
    await AssertSingleRun(page);
    assert.equal(await page.$("#Notice"), null);
    await AssertDesktopStream(page);
    assert.deepEqual(errors, []);
  }));

// Each browser gives the module's worker a stack of its own size; the limit holds in both.
for (const browser of ["chromium", "firefox"])
  test(`${browser}: a start past the limit ends every run, says so, and the page runs on`, () =>
    WithPage(async ({ page, errors }) => {
      // All at once: each stream's first pump call takes the next start.
      await page.evaluate(() => {
        for (let i = 0; i < 501; ++i)
          document.getElementById("Button4").click();
      });
      await page.waitForSelector("#Notice", { timeout: 120000 });
      assert.match(await page.$eval("#Notice", (element) => element.textContent),
                   /^Zu viele Läufe ineinander gestartet \(höchstens 500\); alle Läufe wurden beendet\./);
      await Idle(page);
      await page.click("#Notice button");
      assert.equal(await page.$("#Notice"), null, "the button closes the message");
      await AssertSingleRun(page);
      assert.deepEqual(errors, []);
    }, browser));

test("a fatal error shows a message whose button loads the page again", () =>
  WithPage(async ({ page }) => {
    await page.evaluate(() => setTimeout(() => { throw new Error("lost"); }));
    await page.waitForSelector("#Fatal", { timeout: 60000 });
    assert.match(await page.$eval("#Fatal", (element) => element.textContent),
                 /^Velantor ist auf einen Fehler gestoßen.*Seite neu laden$/);
    await Promise.all([page.waitForNavigation(), page.click("#Fatal button")]);
    await page.waitForSelector("html[data-ready]", { timeout: 60000 });
    assert.equal(await page.$("#Fatal"), null);
  }));
