// The material view in a browser: reached at #material from the file, by its buttons and back;
// each page's default job made and shown, saved under the material window's file name; a value
// out of range marked with its range and "Erstellen" off; a long job asked about and cancelled.
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { OpenPage, PagePath, TestDir } from "./support.mjs";

const Address = `${pathToFileURL(PagePath).href}#material`;
const Generous = 300000; // a job's limit, for a machine loaded four times over
const Text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const Shown = (page, id) => page.$eval(`#${id}`, (element) => !element.hidden);

async function WithView(browser, body, address = Address) {
  const opened = await OpenPage({ browser, url: address });
  try {
    await body(opened.page);
    assert.deepEqual(opened.errors, []);
  } finally {
    await opened.browser.close();
  }
}

async function ChoosePage(page, title) {
  const button = await page.waitForSelector(`xpath///div[@id="MaterialPages"]/button[.="${title}"]`);
  await button.click();
}

async function Type(page, id, text) {
  await page.$eval(`#${id}`, (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
}

// Clicks the button that starts a job and waits for the job's end: its message.
async function Made(page, start = "#MaterialMake") {
  const ended = await page.$eval("#MaterialView", (view) => Number(view.dataset.jobsEnded ?? 0));
  await page.click(start);
  await page.waitForFunction((before) => Number(document.getElementById("MaterialView").dataset.jobsEnded ?? 0) > before,
                             { timeout: Generous, polling: 100 }, ended);
  return Text(page, "#MaterialMessage");
}

// What "Speichern unter …" hands the browser: the link's file name, and whether it is the very
// file the preview shows.
async function Saved(page) {
  await page.evaluate(() => {
    window.savedFile = new Promise((resolve) => {
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        HTMLAnchorElement.prototype.click = click;
        resolve({ name: this.download,
                  shown: this.href === document.getElementById("MaterialPreview").dataset.url });
        click.call(this);
      };
    });
  });
  await page.click("#MaterialSave");
  return page.evaluate(() => window.savedFile);
}

const DefaultJobs = [
  { title: "Resonanzkurve", file: "resonanzkurve-frequenz-protonen.png", element: "img" },
  { title: "Karte", file: "karte-protonen.png", element: "img" },
  { title: "Energiegewinn in den Spalten", file: "energiegewinn-protonen.png", element: "img" },
  // Reported, not counted as failing, until the page's module writes GIFs.
  { title: "Animation", file: "animation-teilchen-protonen.gif", element: "img",
    todo: "the page's material module makes no GIF yet" },
  { title: "Teilchenpakete", file: "durchlasskurve-protonen.png", element: "img" },
  { title: "Arbeitsblatt", file: "arbeitsblatt-protonen.pdf", element: "iframe" },
];

const WrongValues = [
  { title: "Resonanzkurve", field: "curveSpeed", typed: "0",
    message: "Simulationsgeschwindigkeit: bitte einen Wert von 1 bis 400 eingeben." },
  { title: "Energiegewinn in den Spalten", field: "gapsFrequency", typed: "99,5",
    message: "Frequenz: bitte einen Wert von 5,00 bis 40,00 MHz eingeben." },
  { title: "Resonanzkurve", field: "curveTo", typed: "4", before: { curveFrom: "19" },
    message: "Bereich bis: bitte einen Wert von 19,00 bis 40,00 MHz eingeben." },
  { title: "Arbeitsblatt", field: "worksheetGroups", typed: "7",
    message: "Gruppen: bitte einen Wert von 0 bis 6 eingeben." },
  { title: "Animation", field: "animationDelay", typed: "zwei",
    message: "Bildabstand: bitte einen Wert von 0,01 bis 655,35 s eingeben." },
];

export function MaterialViewTests(browser) {
  test(`${browser}: #material opens the view from the file, and its button leads back`, () =>
    WithView(browser, async (page) => {
      await page.waitForSelector("#MaterialView:not([hidden]) #MaterialMake");
      assert.equal(await Shown(page, "Form1"), false);
      assert.deepEqual(await page.$$eval("#MaterialPages button", (buttons) => buttons.map((b) => b.textContent)),
                       DefaultJobs.map((job) => job.title));
      assert.equal(await page.$eval("#curveFrom", (input) => input.value), "5,00");
      await page.click("#MaterialBack");
      await page.waitForSelector("#MaterialView[hidden]");
      assert.equal(await Shown(page, "Form1"), true);
      assert.equal(await page.evaluate(() => location.hash), "");
    }));

  test(`${browser}: the info page's button opens the view and the browser's Back closes it`, () =>
    WithView(browser, async (page) => {
      await page.click("#MaterialOpen2");
      await page.waitForSelector("#MaterialView:not([hidden]) #MaterialMake");
      assert.equal(await page.evaluate(() => location.hash), "#material");
      await page.evaluate(() => history.back()); // as the browser's button: no page load to wait for
      await page.waitForSelector("#MaterialView[hidden]");
      assert.equal(await Shown(page, "Form1"), true);
      // The simulation still takes its buttons.
      await page.click("#Button1");
      await page.waitForFunction(() => document.getElementById("Panel5").hidden);
    }, pathToFileURL(PagePath).href));

  test(`${browser}: a value out of range stays as typed, is marked with its range and stops Erstellen`, () =>
    WithView(browser, async (page) => {
      for (const wrong of WrongValues) {
        await ChoosePage(page, wrong.title);
        for (const [field, text] of Object.entries(wrong.before ?? {}))
          await Type(page, field, text);
        await Type(page, wrong.field, wrong.typed);
        assert.equal(await page.$eval(`#${wrong.field}`, (input) => input.value), wrong.typed);
        assert.equal(await page.$eval(`#${wrong.field}`, (input) => input.getAttribute("aria-invalid")), "true");
        assert.equal(await Text(page, "#MaterialMessage"), wrong.message);
        assert.equal(await page.$eval("#MaterialMake", (button) => button.disabled), true, wrong.field);
        await page.keyboard.press("Enter"); // no job either
        assert.equal(await page.$eval("#MaterialCancel", (button) => button.disabled), true);
        await page.reload(); // every case from the start values
        await page.waitForSelector("#MaterialView:not([hidden]) #MaterialMake");
      }
      // Made right, the mark and the message go; either decimal separator is taken.
      await ChoosePage(page, "Energiegewinn in den Spalten");
      await Type(page, "gapsFrequency", "99");
      await Type(page, "gapsFrequency", "17.5");
      assert.equal(await Text(page, "#MaterialMessage"), "");
      assert.equal(await page.$eval("#gapsFrequency", (input) => input.getAttribute("aria-invalid")), "false");
      assert.equal(await page.$eval("#MaterialMake", (button) => button.disabled), false);
    }));

  test(`${browser}: each page's default job is made, shown, and saved under the window's file name`, (t) =>
    WithView(browser, async (page) => {
      for (const job of DefaultJobs) {
        await t.test(job.title, { todo: job.todo }, async () => {
          await ChoosePage(page, job.title);
          const message = await Made(page);
          assert.match(message, /^Fertig nach \d+(,\d)? (s|min)/);
          const shown = await page.waitForSelector(`#MaterialPreview ${job.element}`);
          if (job.element === "img")
            assert.ok(await shown.evaluate((image) => image.decode().then(() => image.naturalWidth > 0)));
          assert.equal(await page.$eval("#MaterialSave", (button) => button.disabled), false);
          assert.deepEqual(await Saved(page), { name: job.file, shown: true });
        });
      }
    }));

  test(`${browser}: a long job is asked about first, and Abbrechen ends it and keeps nothing`, () =>
    WithView(browser, async (page) => {
      await ChoosePage(page, "Karte");
      await Type(page, "mapFrequencyStep", "0,01");
      await Type(page, "mapVoltageStep", "1");
      await page.click("#MaterialMake");
      const question = await page.waitForSelector("#MaterialQuestion[open]");
      assert.match(await question.evaluate((dialog) => dialog.querySelector("p").textContent),
                   /^Das dauert etwa .* Trotzdem erstellen\?$/);
      await page.click("#MaterialQuestion button[value=cancel]");
      assert.equal(await page.$eval("#MaterialCancel", (button) => button.disabled), true);

      await page.click("#MaterialMake");
      await page.waitForSelector("#MaterialQuestion[open]");
      await page.click("#MaterialQuestion button[value=make]");
      await page.waitForFunction(() => document.getElementById("MaterialProgress").value > 0,
                                 { timeout: Generous, polling: 100 });
      assert.equal(await Made(page, "#MaterialCancel"), "Abgebrochen; es wurde keine Datei geschrieben.");
      assert.equal(await page.$eval("#MaterialPreview", (preview) => preview.childElementCount), 0);
      assert.equal(await page.$eval("#MaterialSave", (button) => button.disabled), true);
      assert.equal(await page.$eval("#MaterialMake", (button) => button.disabled), false);
    }));

  test(`${browser}: the picture goes to the clipboard as PNG, and a refusal is said in German`, () =>
    WithView(browser, async (page) => {
      await ChoosePage(page, "Energiegewinn in den Spalten");
      await Made(page);
      // The browser's clipboard as a stub: one that takes the picture, one that refuses it.
      const cases = [
        { refuses: false, message: "Das Bild liegt in der Zwischenablage.", types: ["image/png"] },
        { refuses: true, message: "Dieser Browser lässt das Kopieren in die Zwischenablage nicht zu. " +
                                  "Das Ergebnis kann mit „Speichern unter …“ gespeichert werden.", types: [] },
      ];
      for (const { refuses, message, types } of cases) {
        await page.evaluate((refuses) => {
          window.copied = [];
          Object.defineProperty(navigator, "clipboard", { configurable: true, value: {
            write: async (items) => {
              if (refuses)
                throw new DOMException("refused", "NotAllowedError");
              window.copied = items.flatMap((item) => item.types);
            } } });
        }, refuses);
        await page.click("#MaterialCopy");
        await page.waitForFunction((text) => document.getElementById("MaterialMessage").textContent === text,
                                   { timeout: Generous }, message);
        assert.deepEqual(await page.evaluate(() => window.copied), types);
      }
    }));
}

/// Chromium saves the file itself: its name is the material window's, its bytes the preview's.
export function DownloadTest() {
  test("chromium: Speichern unter … downloads the file under the material window's name", () =>
    WithView("chromium", async (page) => {
      const folder = mkdtempSync(join(TestDir, "downloads-"));
      try {
        const session = await page.createCDPSession();
        await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
        await ChoosePage(page, "Energiegewinn in den Spalten");
        await page.select("#gapsSpecies", "1");
        await Made(page);
        await page.click("#MaterialSave");
        let files = [];
        const start = Date.now();
        while (!files.includes("energiegewinn-deuteriumkerne.png") && Date.now() - start < Generous) {
          await new Promise((resolve) => setTimeout(resolve, 100));
          files = readdirSync(folder);
        }
        assert.deepEqual(files, ["energiegewinn-deuteriumkerne.png"]);
        const bytes = readFileSync(join(folder, files[0]));
        assert.deepEqual([...bytes.subarray(1, 4)], [0x50, 0x4e, 0x47]); // "PNG"
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    }));
}
