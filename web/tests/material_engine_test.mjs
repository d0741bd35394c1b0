// The material's engine in the page opened from its file, in Chromium and in Firefox: a table of
// jobs whose output and SVG are velantor-cli's byte for byte, a scan that gives the same table
// with one worker and with four, and a cancel that ends every worker at once.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { PageForSuite, TestDir } from "./support.mjs";

// The runner in the page's language (German, as the page opens in the tests), in a folder of its
// own: its output and the files it wrote there.
function Cli(args) {
  const env = { ...process.env, LC_ALL: "de_DE.UTF-8", LANG: "de_DE.UTF-8" };
  const cwd = mkdtempSync(join(TestDir, "material-engine-"));
  let result;
  try {
    const stdout = execFileSync(process.env.VELANTOR_CLI, args, { encoding: "utf8", env, cwd,
                                                                  stdio: ["ignore", "pipe", "pipe"] });
    result = { exitCode: 0, stdout, stderr: "" };
  } catch (error) {
    result = { exitCode: error.status, stdout: error.stdout, stderr: error.stderr };
  }
  result.files = Object.fromEntries(readdirSync(cwd).map((name) => [name, readFileSync(join(cwd, name), "utf8")]));
  rmSync(cwd, { recursive: true });
  return result;
}

// In the page: the job's result with its files' texts, and the progress it reported.
const RunInPage = (page, args, workers) => page.evaluate(async (args, workers) => {
  const progress = [];
  const result = await velantor.runJob(args, { workers, onProgress: (done, total) => progress.push([done, total]) });
  const files = Object.fromEntries(result.files.map((file) => [file.name, new TextDecoder().decode(file.bytes)]));
  return { ...result, files, progress };
}, args, workers);

const Jobs = [
  { name: "the default resonance curve",
    args: ["scan", "--over", "frequency", "--from", "500", "--to", "4000", "--step", "5",
           "--species", "proton", "--voltage", "100", "--speed", "120", "--progress=lines",
           "--plot", "resonanzkurve.svg"] },
  { name: "a map with a coarse step",
    args: ["scan", "--map", "--from", "500", "--to", "4000", "--step", "250", "--voltage-from", "10",
           "--voltage-to", "200", "--voltage-step", "38", "--plot", "karte.svg"] },
  { name: "the gap table of a deuteron at 17 MHz",
    args: ["single", "--gaps", "--csv", "--species", "deuteron", "--frequency", "1700",
           "--plot", "spalte.svg"] },
  { name: "the transmission curve of 5 frequencies",
    args: ["scan", "--bunch", "--over", "frequency", "--from", "1900", "--to", "2100", "--step", "50",
           "--steps", "20000", "--seed", "7", "--plot", "transmission.svg"] },
  { name: "a bunch spectrum",
    args: ["bunch", "--steps", "20000", "--seed", "7", "--stats", "--csv", "--progress=lines",
           "--spectrum", "spektrum.svg"] },
  { name: "a refused command line", args: ["scan", "--frequency", "20"] },
];

for (const kind of ["chromium", "firefox"]) {
  describe(`the material's engine in ${kind}`, () => {
    const opened = PageForSuite(kind);

    for (const job of Jobs) {
      test(`${job.name}: the runner's output`, async () => {
        const page = await RunInPage(opened.page, job.args, 4);
        const cli = Cli(job.args);
        assert.equal(page.stdout, cli.stdout);
        assert.equal(page.exitCode, cli.exitCode);
        assert.deepEqual(page.files, cli.files, "the files written, with their bytes");
        if (cli.exitCode !== 0)
          assert.equal(page.stderr, cli.stderr);
        const last = page.progress.at(-1);
        if (last)
          assert.equal(last[0], last[1], "the progress reaches its total");
      });
    }

    test("a picture the page does not draw fails with a line and leaves no file", async () => {
      const page = await RunInPage(opened.page, ["single", "--gaps", "--plot", "spalte.png"], 1);
      assert.equal(page.exitCode, 1);
      assert.equal(page.stderr, "velantor-cli: cannot write spalte.png: the page does not draw this picture\n");
      assert.deepEqual(page.files, {});
    });

    test("a scan gives the same table with one worker and with four", async () => {
      const args = ["scan", "--over", "voltage", "--from", "10", "--to", "200", "--step", "7",
                    "--species", "deuteron", "--frequency", "1415"];
      const one = await RunInPage(opened.page, args, 1);
      const four = await opened.page.evaluate(async (args) => (await velantor.runJob(args, { workers: 4 })),
                                              args); // and without a progress callback
      assert.equal(one.exitCode, 0);
      assert.equal(four.stdout, one.stdout);
      assert.equal(one.stdout, Cli(args).stdout);
      assert.equal(one.stdout.split("\n").length, 2 + 28, "the header, 28 rows and the end");
    });

    test("cancel ends every worker at once and reports no more progress", async () => {
      const outcome = await opened.page.evaluate(async () => {
        // Every worker the engine starts, until it terminates it.
        const live = new Set();
        const Original = window.Worker;
        window.Worker = class extends Original {
          constructor(...args) { super(...args); live.add(this); }
          terminate() { live.delete(this); super.terminate(); }
        };
        try {
          const controller = new AbortController();
          let afterCancel = 0;
          let cancelled = false;
          let started;
          const firstPieces = new Promise((resolve) => { started = resolve; });
          const job = velantor.runJob(
            ["scan", "--from", "500", "--to", "4000", "--step", "1", "--speed", "1"],
            { workers: 4, signal: controller.signal,
              onProgress: (done) => { if (cancelled) ++afterCancel; else if (done > 0) started(); } });
          await firstPieces;
          const workersRunning = live.size;
          controller.abort();
          cancelled = true;
          const error = await job.then(() => null, (e) => e);
          const liveAtRejection = live.size;
          // A job after it runs to its end: a late message of the cancelled one would come first.
          await velantor.runJob(["single"], { workers: 1 });
          return { name: error?.name, workersRunning, liveAtRejection, afterCancel, liveAtEnd: live.size };
        } finally {
          window.Worker = Original;
        }
      });
      assert.equal(outcome.name, "AbortError");
      assert.equal(outcome.workersRunning, 4, "the scan ran on four workers");
      assert.equal(outcome.liveAtRejection, 0, "no worker left when the promise rejects");
      assert.equal(outcome.afterCancel, 0, "progress after the cancel");
      assert.equal(outcome.liveAtEnd, 0);
    });
  });
}
