// The page as separate files on a web server (build-web/site/, served here on a port the system
// picks): it loads its module and pictures from its own origin only and runs as the single file.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { test } from "node:test";
import { CliSingle, Idle, OpenPage, Value } from "./support.mjs";

const Types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".png": "image/png", ".jpg": "image/jpeg" };

test("the page from a web server gives the single file's results", async () => {
  const site = process.env.VELANTOR_SITE;
  const server = createServer(async (request, response) => {
    try {
      const path = join(site, normalize(new URL(request.url, "http://x").pathname));
      const body = await readFile(path);
      response.writeHead(200, { "Content-Type": Types[extname(path)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const { browser, page, leaving, errors } = await OpenPage({ url });
  try {
    await page.keyboard.press("Enter");
    await Idle(page);
    await page.keyboard.press("Enter");
    await Idle(page);
    const preset = CliSingle({ species: "proton", voltage: 100, frequency: 2000, speed: 120 });
    assert.equal((await Value(page, "Edit1")).trim(), preset.finalSpeed);
    assert.equal((await Value(page, "Edit4")).trim(), preset.flightTime);
    // The material's module and its worker's script come from the site as well.
    const scan = ["scan", "--from", "1990", "--to", "2010", "--step", "10"];
    const table = await page.evaluate(async (args) => (await velantor.runJob(args, { workers: 2 })).stdout, scan);
    assert.equal(table, execFileSync(process.env.VELANTOR_CLI, scan, {
      encoding: "utf8", env: { ...process.env, LC_ALL: "de_DE.UTF-8", LANG: "de_DE.UTF-8" } }));
    assert.deepEqual(leaving, [], "requests that left the site");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});
