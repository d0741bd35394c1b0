// The page: the window's controls queue their input for the C++ shell, which handles it in its
// event pump (inside a run) or when the page hands it over (between runs), and tells the page
// what to show. Handlers that may start runs therefore all run in C++; the page never calls the
// module while a run waits for a frame.
import VelantorPage, {VelantorModule} from "velantor-page";

import {ControlElement, ControlName, ControlNumber} from "./controls";
import {FitToWindow} from "./layout";
import {runJob} from "./material/engine";
import {ConnectScrollBars} from "./scrollbars";

interface QueuedEvent {
  control: number;
  position: number;
}

const queue: QueuedEvent[] = [];
let module: VelantorModule;
let handling: Promise<void> | null = null;
let closed = false;
let framesShown = 0;

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

function Post(name: ControlName, position = 0): void {
  queue.push({ control: ControlNumber(name), position });
  if (!handling && module)
    handling = HandleQueue();
}

// Between runs the page is the event loop: it hands the queue over and waits while a handler
// (a start: its whole run) is at work.
async function HandleQueue(): Promise<void> {
  while (queue.length > 0 && !closed)
    await module.ccall("velantor_handle_events", null, [], [], { async: true });
  handling = null;
}

function DecimalSeparator(): string {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  return parts.find((part) => part.type === "decimal")?.value ?? ".";
}

function ShowImage(context: CanvasRenderingContext2D, pointer: number, width: number,
                   height: number): void {
  const pixels = new Uint8ClampedArray(module.HEAPU8.buffer as ArrayBuffer, pointer, width * height * 4);
  context.putImageData(new ImageData(pixels, width, height), 0, 0);
}

function PageInterface() {
  const view = byId<HTMLCanvasElement>("PaintBox1").getContext("2d")!;
  const trace = byId<HTMLCanvasElement>("PaintBox2").getContext("2d")!;
  return {
    nextEvent: () => queue.shift() ?? null,
    waitForFrame: () => new Promise((resolve) => requestAnimationFrame(resolve)),
    showText(control: number, text: string) {
      (ControlElement(control) as HTMLInputElement).value = text;
    },
    showControl(control: number, visible: boolean) {
      ControlElement(control).hidden = !visible;
    },
    // What a shown panel covers takes no focus and no input.
    setCovered(control: number, covered: boolean) {
      ControlElement(control).inert = covered;
    },
    showRange(control: number, minimum: number, maximum: number, start: number, largeStep: number) {
      const bar = ControlElement(control) as HTMLInputElement;
      Object.assign(bar, { min: String(minimum), max: String(maximum), value: String(start) });
      bar.dataset.largeStep = String(largeStep);
    },
    showPosition(control: number, position: number) {
      (ControlElement(control) as HTMLInputElement).value = String(position);
    },
    showValueText(control: number, text: string) {
      ControlElement(control).setAttribute("aria-valuetext", text);
    },
    describe(control: number, text: string) {
      ControlElement(control).setAttribute("aria-description", text);
    },
    announce(text: string) {
      byId("Announcer").textContent = text;
    },
    focus: (control: number) => ControlElement(control).focus(),
    holdsFocus: (control: number) => ControlElement(control).contains(document.activeElement),
    scrollInfoPageToTop() {
      byId("ScrollBox1").scrollTop = 0;
    },
    showNestingLimit(mostRuns: number) {
      ShowNotice(`Zu viele Läufe ineinander gestartet (höchstens ${mostRuns}); alle Läufe ` +
                 "wurden beendet. Ein neuer Start geht wieder.", false);
    },
    showClosed() {
      closed = true;
      byId("Form1").hidden = true;
      byId("Closed").hidden = false;
      byId("Reopen").focus();
    },
    showFrame(viewPixels: number, tracePixels: number) {
      ++framesShown;
      if (viewPixels)
        ShowImage(view, viewPixels, 1000, 280);
      if (tracePixels)
        ShowImage(trace, tracePixels, 1001, 110);
    },
  };
}

// A message over the page with one button: the nesting limit's, which the button closes, or a
// fatal error's, after which the module takes no more calls: its button loads the page again.
function ShowNotice(text: string, fatal: boolean): void {
  if (document.getElementById("Fatal"))
    return;
  const dialog = document.createElement("dialog");
  dialog.id = fatal ? "Fatal" : "Notice";
  dialog.setAttribute("role", "alertdialog");
  const paragraph = document.createElement("p");
  paragraph.textContent = text;
  const button = document.createElement("button");
  button.textContent = fatal ? "Seite neu laden" : "OK";
  button.addEventListener("click", () => (fatal ? location.reload() : dialog.remove()));
  dialog.addEventListener("cancel", (event) => (fatal ? event.preventDefault() : dialog.remove()));
  dialog.append(paragraph, button);
  document.body.append(dialog);
  dialog.showModal();
}

function ShowFatalError(): void {
  ShowNotice("Velantor ist auf einen Fehler gestoßen und kann so nicht weiterlaufen. Die Seite " +
             "muss neu geladen werden; die Einstellungen beginnen dann wieder von vorn.", true);
}

async function Pixels(image: HTMLImageElement): Promise<Uint8ClampedArray> {
  await image.decode();
  const canvas = document.createElement("canvas");
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext("2d")!;
  context.drawImage(image, 0, 0);
  return context.getImageData(0, 0, canvas.width, canvas.height).data;
}

// A polarity label's cell in the page's bold sans-serif face of 21 pixels: the advance of the
// text by the font's full height, filled with the labels' background.
function DrawLabelCell(pointer: number, text: string, colour: string): void {
  const canvas = document.createElement("canvas");
  const context = canvas.getContext("2d", { willReadFrequently: true })!;
  const font = 'bold 21px "Liberation Sans", Arial, Helvetica, sans-serif';
  context.font = font;
  const metrics = context.measureText(text);
  const width = Math.min(64, Math.round(metrics.width));
  const ascent = Math.round(metrics.fontBoundingBoxAscent);
  const height = Math.min(40, ascent + Math.round(metrics.fontBoundingBoxDescent));
  canvas.width = width;
  canvas.height = height;
  context.font = font;
  context.fillStyle = "rgb(246, 246, 246)";
  context.fillRect(0, 0, width, height);
  context.fillStyle = colour;
  context.fillText(text, 0, ascent);
  module.HEAP32[pointer >> 2] = width;
  module.HEAP32[(pointer >> 2) + 1] = height;
  module.HEAPU8.set(context.getImageData(0, 0, width, height).data, pointer + 8);
}

async function WasmBinary(): Promise<ArrayBuffer> {
  const inlined = document.getElementById("velantor-wasm");
  if (inlined) {
    const text = atob(inlined.textContent!.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
      bytes[i] = text.charCodeAt(i);
    return bytes.buffer;
  }
  return (await fetch("velantor-page.wasm")).arrayBuffer();
}

function ConnectControls(): void {
  for (const button of Array.from(document.querySelectorAll<HTMLButtonElement>("#Form1 button")))
    button.addEventListener("click", () => Post(button.id as ControlName));
  ConnectScrollBars(Post);
  for (const radio of Array.from(document.querySelectorAll<HTMLInputElement>("#Form1 input[type=radio]")))
    radio.addEventListener("change", () => Post(radio.id as ControlName));
  byId("Reopen").addEventListener("click", () => location.reload());
}

// The pictures' text, a paragraph a line, where a screen reader reads it.
function ReaderText(id: string, text: string): void {
  for (const line of text.split("\n")) {
    const paragraph = document.createElement("p");
    paragraph.textContent = line;
    byId(id).append(paragraph);
  }
}

async function Start(): Promise<void> {
  FitToWindow(byId("Form1"));
  const [binary, schematic, traceBackground] = await Promise.all([
    WasmBinary(), Pixels(byId("ImageNull")), Pixels(byId("image_Spannung"))]);
  module = await VelantorPage({ wasmBinary: binary, page: PageInterface() });
  module.HEAPU8.set(schematic, module.ccall("velantor_schematic_pixels", "number", [], []));
  module.HEAPU8.set(traceBackground,
                    module.ccall("velantor_trace_background_pixels", "number", [], []));
  DrawLabelCell(module.ccall("velantor_label_cell", "number", ["boolean"], [true]), "+ ", "rgb(255, 0, 0)");
  DrawLabelCell(module.ccall("velantor_label_cell", "number", ["boolean"], [false]), "-- ", "rgb(0, 0, 255)");
  module.ccall("velantor_form_create", null, ["string"], [DecimalSeparator()]);
  ReaderText("InfoPageText", module.ccall("velantor_info_page_text", "string", [], []));
  ReaderText("ConstantsText", module.ccall("velantor_constants_text", "string", [], []));
  // Tab goes in the window's order, panel by panel, not in the order of the markup.
  const order = module.ccall("velantor_tab_order", "string", [], []).split(" ");
  order.forEach((name: string, index: number) => { byId(name).tabIndex = index + 1; });
  ConnectControls();
  document.documentElement.dataset.ready = "";
}

// What the tests and the benchmark use: whether the page is idle, the input not yet taken, the
// end of the handling in progress, the frames shown so far, and the module's own test entries.
(window as any).velantor = {
    idle : () => handling === null && queue.length === 0,
    queued : () => queue.length,
    handled : () => handling ?? Promise.resolve(),
    framesShown : () => framesShown,
    heap32 : () => module.HEAP32,
    call : (name: string, returnType: string|null, argTypes: string[] = [], args: unknown[] = []) =>
        module.ccall(name, returnType, argTypes, args),
    runJob,
};

// The module's calls run from a frame's callback or a handled promise: an error there ends up
// here.
window.addEventListener("error", ShowFatalError);
window.addEventListener("unhandledrejection", ShowFatalError);
Start();
