// The page: the DOM, the canvases and the input. The module runs in a worker (worker.ts), made
// from the page's own bytes so that the page still opens from a file; input goes to it as it
// comes, and once a frame it sends back what changed on the controls, which the page applies at
// once, and the areas that changed, which the page draws at its next animation frame.
// boundary.ts is what crosses between the two.
import { FromWorker, PageCalls, Picture, ToWorker, TraceSize, ViewSize } from "./boundary";
import { ControlElement, ControlName, ControlNumber, Controls, KeepFieldsUnselected } from "./controls";
import { FitToWindow } from "./layout";
import { ConnectMaterialView } from "./material/view";
import { ConnectScrollBars } from "./scrollbars";
import { runJob } from "./material/engine";

// The worker's script, which build.mjs bundles with the module's glue.
declare const VELANTOR_WORKER_SCRIPT: string;

let worker: Worker;
let closed = false;
let framesShown = 0;
// Events sent, and the worker's last word on how many it has taken and whether it waits.
let posted = 0;
let taken = 0;
let workerIdle = true;
let stream = { steps: 0, particles: 0 };
let updates = 0;
// The areas not yet drawn: only the newest of each is.
let view: ArrayBuffer | null = null;
let trace: ArrayBuffer | null = null;
let drawing = 0;
const waitingForIdle: (() => void)[] = [];
const answers = new Map<number, (value: unknown) => void>();
let nextCall = 0;
// For each control, the number of the last event posted for it: a position the worker sends
// before it has taken that event is older than what the page shows, and is not put back.
const lastPosted = new Map<number, number>();

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

function Send(message: ToWorker, transfer: Transferable[] = []): void {
  worker.postMessage(message, transfer);
}

function Post(name: ControlName, position = 0): void {
  if (closed || !worker)
    return;
  ++posted;
  lastPosted.set(ControlNumber(name), posted);
  Send({ kind: "event", control: ControlNumber(name), position });
}

const Idle = () => posted === taken && workerIdle;

function DecimalSeparator(): string {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  return parts.find((part) => part.type === "decimal")?.value ?? ".";
}

function DrawArea(id: string, buffer: ArrayBuffer, size: { width: number; height: number }): void {
  const pixels = new Uint8ClampedArray(buffer);
  const context = byId<HTMLCanvasElement>(id).getContext("2d")!;
  context.putImageData(new ImageData(pixels, size.width, size.height), 0, 0);
}

// The worker fills the buffers again.
function Spare(buffers: (ArrayBuffer | null)[]): void {
  const spare = buffers.filter((buffer): buffer is ArrayBuffer => buffer !== null);
  if (spare.length > 0)
    Send({ kind: "spare", buffers: spare }, spare);
}

function DrawAreas(): void {
  drawing = 0;
  if (!view && !trace)
    return;
  ++framesShown;
  if (view)
    DrawArea("PaintBox1", view, ViewSize);
  if (trace)
    DrawArea("PaintBox2", trace, TraceSize);
  Spare([view, trace]);
  view = trace = null;
}

// The module's calls on the controls, made in the worker, applied here in the same order.
const Page: PageCalls = {
  showText(control, text) {
    (ControlElement(control) as HTMLInputElement).value = text;
  },
  showControl(control, visible) {
    ControlElement(control).hidden = !visible;
  },
  // What a shown panel covers takes no focus and no input.
  setCovered(control, covered) {
    ControlElement(control).inert = covered;
  },
  showRange(control, minimum, maximum, start, largeStep) {
    const bar = ControlElement(control) as HTMLInputElement;
    Object.assign(bar, { min: String(minimum), max: String(maximum), value: String(start) });
    bar.dataset.largeStep = String(largeStep);
  },
  // Shown only once the worker has taken every position asked of this bar (see Receive), so
  // what the keys asked is answered.
  showPosition(control, position) {
    const bar = ControlElement(control) as HTMLInputElement;
    bar.value = String(position);
    delete bar.dataset.asked;
  },
  showValueText(control, text) {
    ControlElement(control).setAttribute("aria-valuetext", text);
  },
  name(control, text) {
    ControlElement(control).setAttribute("aria-label", text);
  },
  // A reader says at once a new description of the control that has the focus: the start
  // button's new "Letztes Ergebnis" would repeat the result that the end of the run announces.
  // So the focused control takes its new description when the focus leaves it.
  describe(control, text) {
    const element = ControlElement(control);
    if (!element.contains(document.activeElement))
      element.setAttribute("aria-description", text);
    else
      element.addEventListener("blur", () => element.setAttribute("aria-description", text),
                               { once: true });
  },
  // Each announcement a new line of the live region, so that a text like the last is heard
  // again; the older lines go, unheard.
  announce(text) {
    const line = document.createElement("p");
    line.textContent = text;
    byId("Announcer").replaceChildren(line);
  },
  focus: (control) => ControlElement(control).focus(),
  scrollInfoPageToTop() {
    byId("ScrollBox1").scrollTop = 0;
  },
  showNestingLimit(mostRuns) {
    ShowNotice(`Zu viele Läufe ineinander gestartet (höchstens ${mostRuns}); alle Läufe ` +
               "wurden beendet. Ein neuer Start geht wieder.", false);
  },
  showClosed() {
    closed = true;
    byId("Form1").hidden = true;
    byId("Closed").hidden = false;
    byId("Reopen").focus();
  },
};

function Receive(message: FromWorker): void {
  switch (message.kind) {
    case "update":
      ++updates;
      for (const [name, ...args] of message.calls) {
        if (name === "showPosition" && (lastPosted.get(args[0] as number) ?? 0) > message.taken)
          continue;
        (Page[name] as (...args: unknown[]) => void)(...args);
      }
      // Only the newest of each area is drawn.
      Spare([message.view && view, message.trace && trace]);
      view = message.view ?? view;
      trace = message.trace ?? trace;
      ({ taken, idle: workerIdle } = message);
      stream = { steps: message.steps, particles: message.particles };
      // Idle, the areas are drawn at once: what the module shows is on the page when it waits.
      if (Idle()) {
        cancelAnimationFrame(drawing);
        DrawAreas();
        waitingForIdle.splice(0).forEach((resolve) => resolve());
      } else if (!drawing && (view || trace)) {
        drawing = requestAnimationFrame(DrawAreas);
      }
      break;
    case "answer":
      answers.get(message.id)!(message.value);
      answers.delete(message.id);
      break;
    case "fatal":
      console.error(`the module's worker failed: ${message.message}`);
      ShowFatalError();
      break;
    case "started":
      break; // Start() awaits it
  }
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
function DrawLabelCell(text: string, colour: string): Picture {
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
  return { width, height, pixels: context.getImageData(0, 0, width, height).data };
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
  for (const button of Array.from(document.querySelectorAll<HTMLButtonElement>("#Form1 button[id^=Button]")))
    button.addEventListener("click", () => Post(button.id as ControlName));
  ConnectScrollBars(Post);
  for (const radio of Array.from(document.querySelectorAll<HTMLInputElement>("#Form1 input[type=radio]")))
    radio.addEventListener("change", () => Post(radio.id as ControlName));
  byId("Reopen").addEventListener("click", () => location.reload());
  KeepFieldsUnselected();
}

// The pictures' text, a paragraph a line, where a screen reader reads it.
function ReaderText(id: string, text: string): void {
  for (const line of text.split("\n")) {
    const paragraph = document.createElement("p");
    paragraph.textContent = line;
    byId(id).append(paragraph);
  }
}

// The controls whose element contains `element`, innermost first.
function ControlsAround(element: Element | null): number[] {
  const inside: number[] = [];
  for (; element; element = element.parentElement)
    if (element.id && Controls.includes(element.id as ControlName))
      inside.push(ControlNumber(element.id as ControlName));
  return inside;
}

// The worker answers the window's question whether a control holds the focus from what the page
// tells it here.
function TellFocus(): void {
  Send({ kind: "focus", controls: ControlsAround(document.activeElement) });
}

async function Start(): Promise<void> {
  FitToWindow(byId("Form1"));
  const [binary, schematic, traceBackground] = await Promise.all([
    WasmBinary(), Pixels(byId("ImageNull")), Pixels(byId("image_Spannung"))]);
  const script = new Blob([VELANTOR_WORKER_SCRIPT], { type: "text/javascript" });
  worker = new Worker(URL.createObjectURL(script));
  worker.addEventListener("error", ShowFatalError);
  document.addEventListener("focusin", TellFocus);
  document.addEventListener("focusout", TellFocus);
  const started = new Promise<Extract<FromWorker, { kind: "started" }>>((resolve) =>
    worker.addEventListener("message", (event: MessageEvent<FromWorker>) => {
      if (event.data.kind === "started")
        resolve(event.data);
      Receive(event.data);
    }));
  Send({
    kind: "start", binary, schematic, traceBackground, separator: DecimalSeparator(),
    plusCell: DrawLabelCell("+ ", "rgb(255, 0, 0)"),
    minusCell: DrawLabelCell("-- ", "rgb(0, 0, 255)"),
    containers: Controls.map((name) => ControlsAround(name ? byId(name) : null)),
  }, [binary]);
  const { infoPageText, constantsText, tabOrder } = await started;
  ReaderText("InfoPageText", infoPageText);
  ReaderText("ConstantsText", constantsText);
  // Tab goes in the window's order, panel by panel, not in the order of the markup.
  tabOrder.split(" ").forEach((name: string, index: number) => { byId(name).tabIndex = index + 1; });
  ConnectControls();
  ConnectMaterialView();
  document.documentElement.dataset.ready = "";
}

// What the tests and the benchmark use: whether the page is idle, the input not yet taken, the
// end of the handling in progress, the frames shown so far, and the module's own test entries.
(window as any).velantor = {
  idle: Idle,
  queued: () => posted - taken,
  handled: () => (Idle() ? Promise.resolve()
                         : new Promise<void>((resolve) => waitingForIdle.push(resolve))),
  framesShown: () => framesShown,
  // The bunch run's steps so far and the particles in its line, as of the last frame.
  stream: () => stream,
  // The worker's messages so far: one each time a run gives way, also while it is paused.
  updates: () => updates,
  // A call of one of the module's exports, made and answered between runs.
  call: (name: string, returnType: string | null, argTypes: string[] = [], args: unknown[] = []) =>
    new Promise((resolve) => {
      answers.set(nextCall, resolve);
      Send({ kind: "call", id: nextCall++, name, returnType, argTypes, args });
    }),
  runJob,
};

// An error of the page's own ends up here, the worker's comes as a message or an error event.
window.addEventListener("error", ShowFatalError);
window.addEventListener("unhandledrejection", ShowFatalError);
Start();
