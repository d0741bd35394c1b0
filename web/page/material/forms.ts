// The material window's pages as the shared rules give them: their fields, and for what is typed
// the state of every field, the runner's command line, the file name and the texts to show.
import VelantorMaterialForms, { MaterialFormsModule } from "velantor-material-forms";

export interface Unit {
  low: number;
  high: number;
  decimals: number;
  prefix: string;
  suffix: string;
  step: number;
}

export interface FieldInfo extends Unit {
  kind: "choice" | "number" | "preset";
  name: string;
  label: string;
  accessible: string;
  description: string;
  entries: string[];
  start: number;
  special: string;
}

export interface PageInfo {
  title: string;
  filters: string[];
  fields: FieldInfo[];
}

export interface ControlText {
  label: string;
  description: string;
}

export interface Texts {
  title: string;
  pageList: string;
  settings: string;
  preview: string;
  noResult: string;
  make: ControlText;
  cancel: ControlText;
  save: ControlText;
  copy: ControlText;
  progress: ControlText;
  cancelled: string;
  making: string;
  outdated: string;
  copied: string;
  copiedFrame: string;
}

export interface FieldState extends Unit {
  enabled: boolean;
  wrong: boolean;
}

export interface PageState {
  fields: FieldState[];
  set: Record<string, string>; // values the change set, as the field shows them
  wrong: string;
  arguments: string[]; // none while a value is wrong
  fileName: string;
  questions: string[];
  description: string;
}

let forms: MaterialFormsModule;

// The separator the page shows numbers with, as the simulation does: the browser's language's.
export const Separator = (() => {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  return parts.find((part) => part.type === "decimal")?.value ?? ".";
})();
const separator = Separator.charCodeAt(0);

export async function LoadForms(): Promise<{ pages: PageInfo[]; texts: Texts }> {
  forms ??= await VelantorMaterialForms();
  return JSON.parse(forms.ccall("velantor_material_pages", "string", [], []));
}

const Lines = (typed: Map<string, string>) =>
  Array.from(typed, ([name, text]) => `${name}\t${text.replace(/[\t\n]/g, " ")}`).join("\n");

/// typed: each field's text by name (a choice: its entry); changed: the field changed or the
/// button pressed, or "".
export function State(page: number, typed: Map<string, string>, changed: string): PageState {
  return JSON.parse(forms.ccall("velantor_material_state", "string",
    ["number", "string", "string", "number", "number"],
    [page, Lines(typed), changed, navigator.hardwareConcurrency || 1, separator]));
}

/// What a result made of what was typed shows, with what the runner printed, for a reader.
export const MadeDescription = (page: number, typed: Map<string, string>, output: string): string =>
  forms.ccall("velantor_material_made", "string", ["number", "string", "string", "number"],
              [page, Lines(typed), output, separator]);

export const FinishedText = (seconds: number): string =>
  forms.ccall("velantor_material_finished", "string", ["number", "number"], [seconds, separator]);

/// "noch etwa 40 s" once the pace can be told; done 0 starts a job.
export const TimeLeftText = (done: number, total: number, elapsed: number): string =>
  forms.ccall("velantor_material_time_left", "string", ["number", "number", "number"],
              [done, total, elapsed]);

export const FailureText = (errors: string, status: number): string =>
  forms.ccall("velantor_material_failure", "string", ["string", "number", "number"],
              [errors, status, separator]);
