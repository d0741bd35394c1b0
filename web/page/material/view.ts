// The material view: the material window's six pages in the page, reached by its buttons and by
// the address #material. Its fields, texts, ranges, file names and command lines come from the
// shared rules (forms.ts); the jobs run in the page's workers (engine.ts). What the preview shows
// is the file that is saved and copied.
import { JobResult, runJob } from "./engine";
import { DrawFigure } from "./figure";
import {
  FailureText, FieldInfo, FinishedText, LoadForms, MadeDescription, PageInfo, PageState, State, Texts,
  TimeLeftText,
} from "./forms";

// What only the page needs to say: the browser's own limits.
const BackLabel = "Zurück zur Simulation";
const FormatLabel = "Format";
const DownloadRefused = "Dieser Browser lässt das Speichern der Datei nicht zu. Das Ergebnis " +
  "bleibt in der Vorschau; ein anderer Browser kann es speichern.";
const ClipboardRefused = "Dieser Browser lässt das Kopieren in die Zwischenablage nicht zu. " +
  "Das Ergebnis kann mit „Speichern unter …“ gespeichert werden.";
const NoImageToCopy = "Ein Dokument lässt sich nicht als Bild in die Zwischenablage legen; " +
  "es kann mit „Speichern unter …“ gespeichert werden.";
// The formats the page can show as it saves them; the worksheet's other format is the window's.
const Shown: Record<string, string> = {
  png: "image/png", svg: "image/svg+xml", gif: "image/gif", pdf: "application/pdf",
};

interface Result {
  blob: Blob;
  url: string;
  name: string;
  command: string; // the arguments it was made with
  description: string;
}

interface PageView {
  info: PageInfo;
  section: HTMLElement;
  controls: Control[];
  format: HTMLSelectElement;
  filled: boolean; // the numbers show their start values
  result?: Result;
}

let pages: PageView[] = [];
let texts: Texts;
let current = 0;
let state: PageState;
let job: AbortController | null = null;
let enteredByButton = false;
let built: Promise<void> | null = null;

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// A new element with its properties and children.
function Element<K extends keyof HTMLElementTagNameMap>(tag: K, properties: object = {},
                                                        ...children: (Node | string)[]): HTMLElementTagNameMap[K] {
  const element = document.createElement(tag);
  Object.assign(element, properties);
  element.append(...children);
  return element;
}

export function ConnectMaterialView(): void {
  for (const button of Array.from(document.querySelectorAll<HTMLButtonElement>(".material-open")))
    button.addEventListener("click", () => {
      enteredByButton = true;
      location.hash = "#material";
    });
  addEventListener("hashchange", Route);
  // Closing the tab or leaving the page ends the workers.
  addEventListener("pagehide", () => job?.abort());
  Route();
}

function Route(): void {
  if (location.hash === "#material")
    Open();
  else
    Close();
}

async function Open(): Promise<void> {
  built ??= Build();
  await built;
  byId("Form1").hidden = true;
  byId("MaterialView").hidden = false;
  document.documentElement.dataset.view = "material";
  byId(`MaterialPage${current}`).focus();
}

function Close(): void {
  job?.abort();
  const view = byId("MaterialView");
  if (view.hidden)
    return;
  view.hidden = true;
  byId("Form1").hidden = false;
  delete document.documentElement.dataset.view;
  dispatchEvent(new Event("resize")); // the simulation's layout fits the window again
  byId<HTMLButtonElement>("Button11").focus();
}

function Back(): void {
  if (enteredByButton) {
    enteredByButton = false;
    history.back();
  } else {
    history.replaceState(null, "", location.href.split("#")[0]);
    Close();
  }
}

async function Build(): Promise<void> {
  const forms = await LoadForms();
  texts = forms.texts;
  const view = byId("MaterialView");
  view.setAttribute("aria-label", texts.title);
  const back = Element("button", { id: "MaterialBack", type: "button", textContent: BackLabel });
  back.addEventListener("click", Back);
  const list = Element("div", { id: "MaterialPages", role: "group" });
  list.setAttribute("aria-label", texts.pageList);
  const settings = Element("form", { id: "MaterialForm", noValidate: true });
  settings.setAttribute("aria-label", texts.settings);
  pages = forms.pages.map((info, index) => BuildPage(info, index, list, settings));

  const make = Element("button", { id: "MaterialMake", type: "submit", textContent: texts.make.label });
  make.setAttribute("aria-description", texts.make.description);
  const cancel = Element("button", { id: "MaterialCancel", type: "button", textContent: texts.cancel.label,
                                     disabled: true });
  cancel.setAttribute("aria-description", texts.cancel.description);
  settings.append(Element("div", { className: "material-actions" }, make, cancel));
  settings.addEventListener("submit", (event) => {
    event.preventDefault();
    Make();
  });
  cancel.addEventListener("click", () => job?.abort());
  view.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && job) {
      event.preventDefault();
      job.abort();
    }
  });

  const progress = Element("progress", { id: "MaterialProgress", max: 1, value: 0 });
  progress.setAttribute("aria-label", texts.progress.label);
  progress.setAttribute("aria-description", texts.progress.description);
  const message = Element("p", { id: "MaterialMessage", role: "status" });
  const left = Element("section", { className: "material-settings" },
    Element("h2", { textContent: texts.pageList.replace(/:$/, "") }), list,
    Element("h2", { textContent: texts.settings }), settings, progress,
    Element("p", { id: "MaterialTimeLeft" }), message);

  const preview = Element("div", { id: "MaterialPreview", tabIndex: 0 });
  preview.setAttribute("role", "img");
  preview.setAttribute("aria-roledescription", texts.preview);
  const save = Element("button", { id: "MaterialSave", type: "button", textContent: texts.save.label });
  save.setAttribute("aria-description", texts.save.description);
  save.addEventListener("click", Save);
  const copy = Element("button", { id: "MaterialCopy", type: "button", textContent: texts.copy.label });
  copy.setAttribute("aria-description", texts.copy.description);
  copy.addEventListener("click", Copy);
  const right = Element("section", { className: "material-result" },
    Element("p", { id: "MaterialNotice" }), preview,
    Element("div", { className: "material-actions" }, save, copy));
  right.setAttribute("aria-label", texts.preview);

  const question = Element("dialog", { id: "MaterialQuestion" }, Element("p"),
    Element("form", { method: "dialog", className: "material-actions" },
      Element("button", { value: "make", textContent: texts.make.label }),
      Element("button", { value: "cancel", textContent: texts.cancel.label })));
  question.setAttribute("role", "alertdialog");

  view.append(Element("header", {}, Element("h1", { textContent: texts.title }), back),
              Element("div", { className: "material-columns" }, left, right), question);
  Choose(0);
}

function BuildPage(info: PageInfo, index: number, list: HTMLElement, settings: HTMLFormElement): PageView {
  const button = Element("button", { id: `MaterialPage${index}`, type: "button", textContent: info.title });
  button.addEventListener("click", () => Choose(index));
  list.append(button);
  const section = Element("fieldset", { id: `MaterialSettings${index}`, hidden: true });
  section.append(Element("legend", { textContent: info.title }));
  const page: PageView = { info, section, controls: [], filled: false,
                           format: Element("select", { id: `Material${index}Format` }) };
  for (const field of info.fields) {
    const row = Element("div", { className: "material-row" });
    const control = FieldControl(field);
    page.controls.push(control);
    if (field.kind === "preset") {
      row.append(control);
    } else {
      row.append(Element("label", { htmlFor: field.name, textContent: field.label }));
      if (field.kind === "number")
        row.append(Element("span", { id: `${field.name}Prefix`, className: "material-unit" }), control,
                   Element("span", { id: `${field.name}Unit`, className: "material-unit" }));
      else
        row.append(control);
    }
    control.addEventListener(field.kind === "preset" ? "click" : field.kind === "choice" ? "change" : "input",
                             () => Update(field.name));
    section.append(row);
  }
  for (const filter of info.filters) {
    const ending = filter.match(/\*\.(\w+)\)/)?.[1] ?? "";
    if (ending in Shown)
      page.format.append(Element("option", { value: ending, textContent: filter }));
  }
  page.format.addEventListener("change", () => Update(""));
  section.append(Element("div", { className: "material-row" },
    Element("label", { htmlFor: page.format.id, textContent: FormatLabel }), page.format));
  settings.append(section);
  return page;
}

type Control = HTMLInputElement | HTMLSelectElement | HTMLButtonElement;

function FieldControl(field: FieldInfo): Control {
  let control: Control;
  if (field.kind === "choice") {
    control = Element("select", {}, ...field.entries.map((entry, index) =>
      Element("option", { value: String(index), textContent: entry })));
    control.value = String(field.start);
  } else if (field.kind === "preset") {
    control = Element("button", { type: "button", textContent: field.label });
  } else {
    control = Element("input", { type: "text", inputMode: field.decimals > 0 ? "decimal" : "numeric",
                                 autocomplete: "off", spellcheck: false });
  }
  control.id = field.name;
  control.setAttribute("aria-label", field.accessible);
  control.setAttribute("aria-description", field.description);
  return control;
}

function Typed(page: PageView): Map<string, string> {
  const typed = new Map<string, string>();
  page.info.fields.forEach((field, index) => {
    const control = page.controls[index];
    if (field.kind === "choice")
      typed.set(field.name, (control as HTMLSelectElement).value);
    else if (field.kind === "number" && page.filled)
      typed.set(field.name, (control as HTMLInputElement).value);
  });
  return typed;
}

function Choose(index: number): void {
  pages.forEach((page, other) => {
    page.section.hidden = other !== index;
    byId(`MaterialPage${other}`).setAttribute("aria-pressed", String(other === index));
  });
  current = index;
  Message("", false);
  Update("");
}

// The page's state after a change: fields on or off, units, ranges and marks, the command, the
// wrong value's message, and whether the result shown still fits.
function Update(changed: string): void {
  const page = pages[current];
  state = State(current, Typed(page), changed);
  page.filled = true;
  page.info.fields.forEach((field, index) => {
    const control = page.controls[index];
    const fieldState = state.fields[index];
    control.disabled = !fieldState.enabled || job !== null;
    if (field.kind !== "number")
      return;
    const input = control as HTMLInputElement;
    if (field.name in state.set)
      input.value = state.set[field.name];
    const wrong = fieldState.wrong && fieldState.enabled;
    input.setAttribute("aria-invalid", String(wrong));
    byId(`${field.name}Prefix`).textContent = fieldState.prefix.trim();
    byId(`${field.name}Unit`).textContent = fieldState.suffix.trim();
  });
  page.format.disabled = job !== null;
  if (state.wrong)
    Message(state.wrong, true);
  else if (byId("MaterialMessage").classList.contains("wrong-value"))
    Message("", false);
  ShowResult();
}

function Command(): string {
  return JSON.stringify([...OutputArguments(), pages[current].format.value]);
}

// The runner's arguments with the output in the chosen format.
function OutputArguments(): string[] {
  const name = OutputName();
  return state.arguments.map((argument) => (argument === state.fileName ? name : argument));
}

function OutputName(): string {
  return state.fileName.replace(/\.\w+$/, `.${pages[current].format.value}`);
}

function Message(text: string, error: boolean, wrongValue = error): void {
  const message = byId("MaterialMessage");
  message.textContent = text;
  message.classList.toggle("error", error);
  message.classList.toggle("wrong-value", wrongValue && text !== "");
}

function ShowResult(): void {
  const page = pages[current];
  const result = page.result;
  const preview = byId("MaterialPreview");
  const fits = result !== undefined && result.command === Command();
  if (preview.dataset.url !== (result?.url ?? "")) {
    preview.replaceChildren();
    if (result) {
      if (result.blob.type === "application/pdf")
        preview.append(Element("iframe", { src: result.url, title: result.description }));
      else
        preview.append(Element("img", { src: result.url, alt: "" }));
    }
    preview.dataset.url = result?.url ?? "";
  }
  preview.setAttribute("aria-label", result ? result.description : texts.noResult);
  byId("MaterialNotice").textContent =
    job ? texts.making : result && !fits ? texts.outdated : "";
  byId<HTMLButtonElement>("MaterialMake").disabled = job !== null || state.wrong !== "";
  byId<HTMLButtonElement>("MaterialCancel").disabled = job === null;
  byId<HTMLButtonElement>("MaterialSave").disabled = job !== null || !fits;
  byId<HTMLButtonElement>("MaterialCopy").disabled = job !== null || !fits;
}

function Ask(question: string): Promise<boolean> {
  const dialog = byId<HTMLDialogElement>("MaterialQuestion");
  dialog.querySelector("p")!.textContent = question;
  dialog.returnValue = "";
  dialog.showModal();
  return new Promise((answer) =>
    dialog.addEventListener("close", () => answer(dialog.returnValue === "make"), { once: true }));
}

async function Make(): Promise<void> {
  if (job)
    return;
  Update("");
  if (state.wrong)
    return;
  for (const question of state.questions)
    if (!(await Ask(question)))
      return;
  const page = pages[current];
  const command = Command();
  const name = OutputName();
  // The page's module writes a plot as SVG; its PNG is that SVG drawn at its size.
  const written = name.endsWith(".png") && Object.values(page.format.options).some(
    (option) => option.value === "svg") ? name.replace(/\.png$/, ".svg") : name;
  const typed = Typed(page);
  const started = performance.now();
  job = new AbortController();
  SetRunning(true);
  TimeLeftText(0, 1, 0);
  let result: JobResult | null = null;
  let failure = "";
  try {
    // As the window runs it: the runner's error lines name a failure's reason.
    const [verb, ...options] = OutputArguments().map((argument) => (argument === name ? written : argument));
    result = await runJob([verb, "--progress=lines", ...options], {
      signal: job.signal,
      onProgress: (done, total) => Progress(done, total, (performance.now() - started) / 1000),
    });
  } catch (error) {
    failure = error instanceof DOMException && error.name === "AbortError" ? texts.cancelled
            : String(error);
  }
  let bytes = result?.files.find((file) => file.name === written)?.bytes;
  if (bytes && written !== name)
    bytes = await PngOfSvg(bytes).catch(() => undefined);
  job = null;
  SetRunning(false);
  ShowOutcome(page, result, bytes, failure, { name, command, typed }, started);
  const view = byId("MaterialView");
  view.dataset.jobsEnded = String(Number(view.dataset.jobsEnded ?? 0) + 1); // for the tests
}

function ShowOutcome(page: PageView, result: JobResult | null, bytes: Uint8Array | undefined, failure: string,
                     made: { name: string; command: string; typed: Map<string, string> }, started: number): void {
  if (failure)
    return Message(failure, failure !== texts.cancelled, false);
  if (result!.exitCode !== 0 || !bytes)
    return Message(FailureText(result!.stderr, result!.exitCode), true, false);
  if (page.result)
    URL.revokeObjectURL(page.result.url);
  const blob = new Blob([bytes as BlobPart], { type: Shown[page.format.value] });
  page.result = { name: made.name, command: made.command, blob, url: URL.createObjectURL(blob),
                  description: MadeDescription(pages.indexOf(page), made.typed, result!.stdout) };
  ShowResult();
  Message(FinishedText((performance.now() - started) / 1000), false);
  byId("MaterialSave").focus();
}

async function PngOfSvg(svg: Uint8Array): Promise<Uint8Array> {
  const text = new TextDecoder().decode(svg);
  const size = text.match(/<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"/);
  const canvas = Element("canvas", { width: Number(size?.[1] ?? 1200), height: Number(size?.[2] ?? 800) });
  await DrawFigure(canvas.getContext("2d")!, text);
  const png = await new Promise<Blob | null>((done) => canvas.toBlob(done, "image/png"));
  return new Uint8Array(await png!.arrayBuffer());
}

function Progress(done: number, total: number, elapsed: number): void {
  const bar = byId<HTMLProgressElement>("MaterialProgress");
  bar.max = Math.max(1, total);
  bar.value = done;
  byId("MaterialTimeLeft").textContent = TimeLeftText(done, total, elapsed);
}

function SetRunning(running: boolean): void {
  const bar = byId<HTMLProgressElement>("MaterialProgress");
  if (running)
    bar.removeAttribute("value"); // busy until the first progress
  else
    bar.value = 0;
  byId("MaterialTimeLeft").textContent = "";
  for (let index = 0; index < pages.length; ++index)
    byId<HTMLButtonElement>(`MaterialPage${index}`).disabled = running;
  if (running)
    Message("", false);
  Update("");
  if (running)
    byId("MaterialCancel").focus();
}

function Save(): void {
  const result = pages[current].result;
  if (!result || job)
    return;
  if (!("download" in HTMLAnchorElement.prototype))
    return Message(DownloadRefused, true, false);
  try {
    const link = Element("a", { href: result.url, download: result.name });
    document.body.append(link);
    link.click();
    link.remove();
  } catch {
    Message(DownloadRefused, true, false);
  }
}

async function Copy(): Promise<void> {
  const result = pages[current].result;
  if (!result || job)
    return;
  if (result.blob.type === "application/pdf")
    return Message(NoImageToCopy, true, false);
  try {
    if (typeof ClipboardItem === "undefined" || !navigator.clipboard?.write)
      throw new Error("no clipboard");
    // An SVG or an animation goes there as the picture shown, as PNG.
    const png = result.blob.type === "image/png" ? result.blob : await ShownAsPng();
    await navigator.clipboard.write([new ClipboardItem({ "image/png": png })]);
    Message(result.blob.type === "image/gif" ? texts.copiedFrame : texts.copied, false);
  } catch {
    Message(ClipboardRefused, true, false);
  }
}

function ShownAsPng(): Promise<Blob> {
  const image = byId("MaterialPreview").querySelector("img")!;
  const canvas = Element("canvas", { width: image.naturalWidth, height: image.naturalHeight });
  canvas.getContext("2d")!.drawImage(image, 0, 0);
  return new Promise((done, failed) =>
    canvas.toBlob((blob) => (blob ? done(blob) : failed(new Error("no picture"))), "image/png"));
}
