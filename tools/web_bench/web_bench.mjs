// The page in Chromium against the desktop window: the preset's single run in each (median of
// nine), and the frames per second the page shows during a bunch stream near 2000 particles.
// Usage: node tools/web_bench/web_bench.mjs [BUILD_DIR [WEB_DIR]] (defaults build, build-web);
// the desktop window is timed offscreen and, where xvfb-run is installed, on an X server.
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

const build = resolve(process.argv[2] ?? "build");
const web = resolve(process.argv[3] ?? "build-web");
const { LaunchBrowser } = await import(pathToFileURL(resolve("web/browser.mjs")).href);

const desktop = `${build}/tools/web_bench/velantor-web-bench-desktop`;
const offscreen = execFileSync(desktop, { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
                                          encoding: "utf8" }).trim();
let xvfb = "-";
try {
  xvfb = execFileSync("xvfb-run", ["-a", desktop], { encoding: "utf8" }).trim();
} catch {
  // no X server to be had
}

const browser = await LaunchBrowser(web, { width: 1280, height: 800 });
const page = await browser.newPage();
await page.goto(pathToFileURL(`${web}/velantor.html`).href);
await page.waitForSelector("html[data-ready]");
await page.click("#Button1");
const single = await page.evaluate(async () => {
  const ms = [];
  for (let run = 0; run < 9; ++run) {
    const start = performance.now();
    document.getElementById("Button5").click();
    await velantor.handled();
    ms.push(performance.now() - start);
  }
  ms.sort((a, b) => a - b);
  return ms[4];
});
const stream = await page.evaluate(async () => {
  document.getElementById("Button4").click();
  await new Promise((done) => setTimeout(done, 8000)); // until the stream fills the line
  const frames = velantor.framesShown();
  const start = performance.now();
  await new Promise((done) => setTimeout(done, 5000));
  return (velantor.framesShown() - frames) / ((performance.now() - start) / 1000);
});
await browser.close();

console.log(`single run at the preset, desktop window offscreen: ${offscreen} ms`);
console.log(`single run at the preset, desktop window on Xvfb:   ${xvfb} ms`);
console.log(`single run at the preset, page in Chromium:         ${single.toFixed(1)} ms`);
console.log(`bunch stream, page in Chromium:                     ${stream.toFixed(1)} frames/s`);
