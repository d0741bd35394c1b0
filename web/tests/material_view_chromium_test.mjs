// The material view in Chromium, and its download.
import { DownloadTest, MaterialViewTests } from "./material_view.mjs";

MaterialViewTests("chromium");
DownloadTest();
