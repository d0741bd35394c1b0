// The material view in Firefox ESR.
import { MaterialViewTests } from "./material_view.mjs";

MaterialViewTests("firefox");
