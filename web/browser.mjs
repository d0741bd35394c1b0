// Debian's Chromium or Firefox ESR, headless, driven through puppeteer-core (Chromium over its
// DevTools protocol, Firefox over WebDriver BiDi): found on PATH, with a fresh profile inside the
// build folder, and nothing that would reach the network by itself.
import puppeteer from "puppeteer-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";

export const Browsers = { chromium: "chromium", firefox: "firefox-esr" };

const Find = (program) => execFileSync("sh", ["-c", `command -v ${program}`], { encoding: "utf8" }).trim();

function LaunchChromium(executablePath, profile, { lang, width, height }) {
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, `--lang=${lang}`, `--accept-lang=${lang}`, `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0)
    args.push("--no-sandbox"); // Chromium refuses to run as root inside its sandbox
  return puppeteer.launch({
    executablePath, args, headless: true, defaultViewport: { width, height },
    ignoreDefaultArgs: true, pipe: true,
    // Chromium on Linux takes the user's language from the environment.
    env: { ...process.env, LANGUAGE: lang.replace("-", "_"), LANG: `${lang.replace("-", "_")}.UTF-8` },
  });
}

// puppeteer's preferences for Firefox already switch off updates, telemetry and the services
// that would call home; the language is the page's, and it takes touches as a tablet's does.
function LaunchFirefox(executablePath, profile, { lang, width, height }) {
  return puppeteer.launch({
    browser: "firefox", executablePath, headless: true, userDataDir: profile,
    defaultViewport: { width, height },
    extraPrefsFirefox: { "intl.accept_languages": lang, "intl.locale.requested": lang,
                         "dom.w3c_touch_events.enabled": 1 },
  });
}

export async function LaunchBrowser(buildDir, { browser = "chromium", lang = "de-DE", width = 1280, height = 800 } = {}) {
  const executablePath = Find(Browsers[browser]);
  mkdirSync(join(buildDir, "browser-profiles"), { recursive: true });
  const profile = mkdtempSync(join(buildDir, "browser-profiles", "profile-"));
  const launch = browser === "firefox" ? LaunchFirefox : LaunchChromium;
  const launched = await launch(executablePath, profile, { lang, width, height });
  // The profile goes with the browser: closed, its process has ended and left the folder.
  const close = launched.close.bind(launched);
  launched.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return launched;
}
