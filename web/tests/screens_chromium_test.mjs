// The page on a class's screens in Chromium.
import { ScreenTests } from "./screens.mjs";

ScreenTests("chromium");
