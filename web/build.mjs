// Bundles the page: the worker's script from page/worker.ts with the module's glue, inside the
// page's script from page/main.ts (the page makes its worker from that text), and the material's
// worker script with the material module's glue, then
//   OUT/velantor.html   one file with everything inlined, to open from disk;
//   OUT/site/           index.html with its script, style, modules and pictures, for a web server.
// Usage: node build.mjs GLUE.js MODULE.wasm PICTURES_DIR OUT MATERIAL_GLUE.js MATERIAL.wasm
import * as esbuild from "esbuild";
import { mkdirSync, readFileSync, writeFileSync, copyFileSync, renameSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const [glue, wasm, pictures, out, materialGlue, materialWasm] =
  process.argv.slice(2).map((p) => resolve(p));
const here = dirname(fileURLToPath(import.meta.url));
const pictureFiles = ["accelerator.png", "trace_background.jpg", "info_page.jpg", "constants.png"];

const Bundle = async (entry, options) => (await esbuild.build({
  entryPoints: [join(here, entry)],
  bundle: true,
  minify: true,
  format: "iife",
  target: "es2022",
  write: false,
  logLevel: "warning",
  ...options,
})).outputFiles[0].text;
const workerScript = await Bundle("page/worker.ts", { alias: { "velantor-page": glue } });
const script = await Bundle("page/main.ts", {
  define: { VELANTOR_WORKER_SCRIPT: JSON.stringify(workerScript) },
});
// Started by the page from a Blob URL when the material is first asked for.
const materialWorker = await Bundle("page/material/engine_worker.ts", {
  alias: { "velantor-material": materialGlue },
});
const style = readFileSync(join(here, "page/velantor.css"), "utf8");
const html = readFileSync(join(here, "page/index.html"), "utf8");

// Written beside the target and renamed, so that no half-written page is ever left.
function Write(path, content) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(`${path}.part`, content);
  renameSync(`${path}.part`, path);
}

Write(join(out, "site/index.html"), html);
Write(join(out, "site/velantor.js"), script);
Write(join(out, "site/velantor.css"), style);
copyFileSync(wasm, join(out, "site/velantor-page.wasm"));
Write(join(out, "site/velantor-material-worker.js"), materialWorker);
copyFileSync(materialWasm, join(out, "site/velantor-material.wasm"));
for (const file of pictureFiles) {
  mkdirSync(join(out, "site/pictures"), { recursive: true });
  copyFileSync(join(pictures, file), join(out, "site/pictures", file));
}

// The single file may reach nothing outside itself.
const dataUrl = (file) => {
  const type = file.endsWith(".png") ? "image/png" : "image/jpeg";
  return `data:${type};base64,${readFileSync(join(pictures, file)).toString("base64")}`;
};
let single = html
  .replace(/content="default-src[^"]*"/,
           `content="default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; worker-src blob:; style-src 'unsafe-inline'; img-src data:"`)
  .replace('<link rel="stylesheet" href="velantor.css">', () => `<style>\n${style}</style>`)
  .replace('<script src="velantor.js"></script>', () =>
    `<script id="velantor-wasm" type="application/octet-stream">${readFileSync(wasm).toString("base64")}</script>\n` +
    `<script id="velantor-material-wasm" type="application/octet-stream">${readFileSync(materialWasm).toString("base64")}</script>\n` +
    `<script id="velantor-material-worker" type="text/plain">${materialWorker.replace(/<\/script/gi, "<\\/script")}</script>\n` +
    `<script>${script.replace(/<\/script/gi, "<\\/script")}</script>`);
for (const file of pictureFiles)
  single = single.replaceAll(`src="pictures/${file}"`, () => `src="${dataUrl(file)}"`);
Write(join(out, "velantor.html"), single);
