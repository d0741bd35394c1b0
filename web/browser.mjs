// Debian's Chromium, headless, driven through puppeteer-core: found on PATH, with a fresh profile
// inside the build folder, and nothing that would reach the network by itself.
import puppeteer from "puppeteer-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";

export async function LaunchBrowser(buildDir, { lang = "de-DE", width = 1280, height = 800 } = {}) {
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  mkdirSync(join(buildDir, "browser-profiles"), { recursive: true });
  const profile = mkdtempSync(join(buildDir, "browser-profiles", "profile-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, `--lang=${lang}`, `--accept-lang=${lang}`, `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0)
    args.push("--no-sandbox"); // Chromium refuses to run as root inside its sandbox
  const browser = await puppeteer.launch({
    executablePath, args, headless: true, defaultViewport: { width, height },
    ignoreDefaultArgs: true, pipe: true,
    // Chromium on Linux takes the user's language from the environment.
    env: { ...process.env, LANGUAGE: lang.replace("-", "_"), LANG: `${lang.replace("-", "_")}.UTF-8` },
  });
  // The profile goes with the browser: closed, its process has ended and left the folder.
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
