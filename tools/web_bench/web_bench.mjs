// The page in Chromium against the desktop window: the preset's single run in each (median of
// nine), and the frames and steps per second of the page's bunch stream near 2000 particles
// against the desktop window loop's bunch stream at the cap (velantor-bench, offscreen), in the
// same sitting.
// Usage: node tools/web_bench/web_bench.mjs [BUILD_DIR [WEB_DIR]] (defaults build, build-web);
// the desktop window is timed offscreen and, where xvfb-run is installed, on an X server.
import { execFileSync, spawn } from "node:child_process";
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

// velantor-bench's window loop comes first in its output; the rest of its benchmarks are not
// waited for.
function DesktopStream() {
  return new Promise((resolve, reject) => {
    const bench = spawn(`${build}/tools/bench/velantor-bench`, [],
                        { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
    let output = "";
    bench.stdout.on("data", (data) => {
      output += data;
      const row = output.match(/^bunch run, .*?(\d+) steps\/s/m);
      if (row) {
        bench.kill();
        resolve(Number(row[1]));
      }
    });
    bench.on("error", reject);
    bench.on("exit", () => reject(new Error(`velantor-bench ended without its window loop: ${output}`)));
  });
}
const desktopStream = await DesktopStream();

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
// The stream at the cap of the particle table, as the desktop's benchmark holds it: slow tritons
// (10 kV) at 5.00 MHz take about 17 RF periods to cross the line while every period injects
// about 300. Measured once the line holds 1900 particles.
async function Stream() {
  return page.evaluate(async () => {
    const state = () => [velantor.stream().steps, velantor.stream().particles];
    const set = (id, value) => {
      const bar = document.getElementById(id);
      bar.value = String(value);
      bar.dispatchEvent(new Event("input"));
    };
    document.getElementById("RadioButton5").click();
    set("ScrollBar1", 10);
    set("ScrollBar3", 500);
    document.getElementById("Button4").click();
    const begun = performance.now();
    while (state()[1] < 1900 && performance.now() - begun < 300000)
      await new Promise((done) => setTimeout(done, 500));
    const [stepsBefore] = state();
    const frames = velantor.framesShown();
    const start = performance.now();
    await new Promise((done) => setTimeout(done, 5000));
    const seconds = (performance.now() - start) / 1000;
    const [stepsAfter, inLine] = state();
    document.getElementById("Button10").click(); // "Neu" ends it
    await velantor.handled();
    return { fps: (velantor.framesShown() - frames) / seconds,
             steps: (stepsAfter - stepsBefore) / seconds, particles: inLine };
  });
}
const stream = await Stream();
await browser.close();

console.log(`single run at the preset, desktop window offscreen: ${offscreen} ms`);
console.log(`single run at the preset, desktop window on Xvfb:   ${xvfb} ms`);
console.log(`single run at the preset, page in Chromium:         ${single.toFixed(1)} ms`);
console.log(`bunch stream, page in Chromium:                     ${stream.fps.toFixed(1)} frames/s, ` +
            `${Math.round(stream.steps)} steps/s, ${stream.particles} particles in the line`);
console.log(`bunch stream at the cap, desktop window loop offscreen: ${desktopStream} steps/s; ` +
            `page/desktop ${(stream.steps / desktopStream).toFixed(2)}`);
