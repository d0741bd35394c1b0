// The worksheet made in the page opened from its file, in Chromium and in Firefox: at the window's
// start setting and for two groups, its PDF is the runner's, the same bytes and so the same text
// for pdftotext; an ODT, which the page does not write, is refused with the runner's status.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, test } from "node:test";
import { PageForSuite } from "./support.mjs";

const folder = mkdtempSync(join(tmpdir(), "velantor-worksheet-"));

// The runner's PDF for the options, made once for both browsers.
const runner = new Map();
function RunnerPdf(options) {
  const key = options.join(" ");
  if (!runner.has(key)) {
    const file = join(folder, `runner-${runner.size}.pdf`);
    execFileSync(process.env.VELANTOR_CLI, ["worksheet", "--out", file, ...options],
                 { stdio: ["ignore", "ignore", "pipe"], env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
    runner.set(key, file);
  }
  return runner.get(key);
}

const Text = (file) => execFileSync("pdftotext", [file, "-"], { encoding: "utf8" });

const Sheets = [
  { name: "the start setting", options: [] },
  { name: "two groups", options: ["--groups", "2"] },
];

for (const kind of ["chromium", "firefox"]) {
  describe(`the worksheet in ${kind}`, () => {
    const opened = PageForSuite(kind);

    for (const sheet of Sheets) {
      test(`${sheet.name}: the runner's PDF`, async () => {
        const result = await opened.page.evaluate(async (options) => {
          const job = await velantor.runJob(["worksheet", "--out", "arbeitsblatt.pdf", ...options],
                                            { workers: 4 });
          return { ...job, files: job.files.map((f) => ({ name: f.name, bytes: Array.from(f.bytes) })) };
        }, sheet.options);
        assert.equal(result.exitCode, 0, result.stderr);
        assert.deepEqual(result.files.map((f) => f.name), ["arbeitsblatt.pdf"]);
        const page = join(folder, `${kind}-${Sheets.indexOf(sheet)}.pdf`);
        writeFileSync(page, Buffer.from(result.files[0].bytes));
        const expected = RunnerPdf(sheet.options);
        assert.equal(Text(page), Text(expected));
        assert.ok(readFileSync(page).equals(readFileSync(expected)), "the same bytes");
      });
    }

    test("an ODT is refused", async () => {
      const result = await opened.page.evaluate(
        () => velantor.runJob(["worksheet", "--out", "arbeitsblatt.odt"], { workers: 1 }));
      assert.equal(result.exitCode, 1);
      assert.deepEqual(result.files, []);
      assert.match(result.stderr, /arbeitsblatt\.odt/);
    });
  });
}
