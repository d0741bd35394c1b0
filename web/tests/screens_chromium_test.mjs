// The page on a class's screens in Chromium, and with a larger text size in the browser's
// settings (which Chromium takes for one tab through its DevTools protocol).
import assert from "node:assert/strict";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { LaunchBrowser } from "../browser.mjs";
import { ScreenTests } from "./screens.mjs";
import { PagePath, TestDir } from "./support.mjs";

ScreenTests("chromium");

test("a text size of 24 px instead of 16 px draws the window half as large again", async () => {
  const browser = await LaunchBrowser(TestDir, { width: 1366, height: 768 });
  try {
    const width = async (fontSize) => {
      const page = await browser.newPage();
      const session = await page.createCDPSession();
      await session.send("Page.setFontSizes", { fontSizes: { standard: fontSize } });
      await page.goto(pathToFileURL(PagePath).href);
      await page.waitForSelector("html[data-ready]", { timeout: 20000 });
      const shown = await page.$eval("#Button1", (button) => button.getBoundingClientRect().width);
      await page.close();
      return shown;
    };
    const [normal, large] = [await width(16), await width(24)];
    assert.ok(Math.abs(large / normal - 1.5) < 0.01, `Simulation ${normal} px wide, then ${large} px`);
  } finally {
    await browser.close();
  }
});
