// The page on a class's screens in Firefox ESR.
import { ScreenTests } from "./screens.mjs";

ScreenTests("firefox");
