// The module's thread: the model, the window's behaviour and the display run here, so that a run
// computes while the page draws and takes input. The queue of input events lives here; between
// runs the worker hands it to the module, inside a run the run's event pump takes from it each
// time the run gives way (boundary.ts says what crosses to the page).
import VelantorPage, { VelantorModule } from "velantor-page";
import {
  FromWorker, PageCall, PageCallNames, PageCalls, Picture, ToWorker, TraceSize, ViewSize,
} from "./boundary";

interface QueuedEvent {
  control: number;
  position: number;
}

// The worker's global scope, as far as it is used here (the DOM's types describe a window).
const scope = self as unknown as {
  postMessage(message: FromWorker, options?: { transfer: Transferable[] }): void;
  addEventListener(type: string, listener: (event: any) => void): void;
};

const queue: QueuedEvent[] = [];
let module: VelantorModule;
let handling = false;
let closed = false;
let taken = 0;
let containers: number[][] = [];
let focused: number[] = [];
let eventsQueued = 0;
let bunchSteps = 0;
let particleCount = 0;

// Area buffers back from the page, to be filled again.
const spares: ArrayBuffer[] = [];

// What goes to the page with the next update.
let calls: PageCall[] = [];
let view: ArrayBuffer | null = null;
let trace: ArrayBuffer | null = null;

function SendUpdate(): void {
  const transfer = [view, trace].filter((buffer): buffer is ArrayBuffer => buffer !== null);
  scope.postMessage({
    kind: "update", calls, view, trace, taken, idle: !handling && queue.length === 0,
    steps: module.HEAPU32[bunchSteps >> 2] + module.HEAP32[(bunchSteps >> 2) + 1] * 2 ** 32,
    particles: module.HEAP32[particleCount >> 2],
  }, { transfer });
  calls = [];
  view = trace = null;
}

// Wakes a run that has nothing to do (paused) when input comes in.
let wake: (() => void) | null = null;

// Gives the worker's event loop one turn, so that the page's messages come in, without the 4 ms
// that a chain of timeouts costs.
function OneTurn(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

const FrameMs = 1000 / 60;

function WaitForInputOrFrame(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => { wake = null; resolve(); }, FrameMs);
    wake = () => { clearTimeout(timer); wake = null; resolve(); };
  });
}

// Every call on the page's controls is recorded for the page; what the worker must answer itself
// (the queue, the wait, the focus, the frame) it answers here.
function Record(name: keyof PageCalls) {
  return (...args: unknown[]) => {
    calls.push([name, ...args] as PageCall);
    if (name === "focus")
      focused = containers[args[0] as number] ?? [];
    if (name === "showClosed")
      closed = true;
  };
}

const shellPage = {
  nextEvent(): QueuedEvent | null {
    const event = queue.shift() ?? null;
    if (event)
      ++taken;
    module.HEAP32[eventsQueued >> 2] = queue.length;
    return event;
  },
  // A run gives way: the frame goes to the page, and the run resumes as soon as the input that
  // came in meanwhile is queued, or, with nothing to do (paused), at the next input or frame.
  waitForFrame(nothingToDo: boolean): Promise<void> {
    SendUpdate();
    return nothingToDo && queue.length === 0 ? WaitForInputOrFrame() : OneTurn();
  },
  holdsFocus: (control: number) => focused.includes(control),
  showFrame(viewPixels: number, tracePixels: number) {
    const copy = (pointer: number, size: { width: number; height: number }) => {
      const length = size.width * size.height * 4;
      const spare = spares.findIndex((buffer) => buffer.byteLength === length);
      const buffer = spare >= 0 ? spares.splice(spare, 1)[0] : new ArrayBuffer(length);
      new Uint8Array(buffer).set(module.HEAPU8.subarray(pointer, pointer + length));
      return buffer;
    };
    // An area not yet sent is replaced: its buffer is filled again.
    if (viewPixels && view)
      spares.push(view);
    if (tracePixels && trace)
      spares.push(trace);
    if (viewPixels)
      view = copy(viewPixels, ViewSize);
    if (tracePixels)
      trace = copy(tracePixels, TraceSize);
  },
};

// Between runs the worker is the event loop: it hands the queue over and waits while a handler
// (a start: its whole run) is at work.
async function HandleQueue(): Promise<void> {
  handling = true; // before the call: a run's first frames go out from inside it
  while (queue.length > 0 && !closed)
    await module.ccall("velantor_handle_events", null, [], [], { async: true });
  handling = false;
  SendUpdate();
  AnswerCalls();
}

// The calls of the module's exports that the page asks for, made between runs only: a call into
// the module while a run waits would take the run's place in emscripten's promise.
const callsWaiting: Extract<ToWorker, { kind: "call" }>[] = [];

function AnswerCalls(): void {
  for (const call of callsWaiting.splice(0)) {
    const value = module.ccall(call.name, call.returnType, call.argTypes, call.args);
    SendUpdate();
    scope.postMessage({ kind: "answer", id: call.id, value });
  }
}

function SetLabelCell(pointer: number, cell: Picture): void {
  module.HEAP32[pointer >> 2] = cell.width;
  module.HEAP32[(pointer >> 2) + 1] = cell.height;
  module.HEAPU8.set(cell.pixels, pointer + 8);
}

async function Start(message: Extract<ToWorker, { kind: "start" }>): Promise<void> {
  containers = message.containers;
  const recorded = Object.fromEntries(PageCallNames.map((name) => [name, Record(name)]));
  const page = { ...recorded, ...shellPage };
  module = await VelantorPage({ wasmBinary: message.binary, page });
  const call = (name: string, returnType: string | null, argTypes: string[] = [],
                args: unknown[] = []) => module.ccall(name, returnType, argTypes, args);
  module.HEAPU8.set(message.schematic, call("velantor_schematic_pixels", "number"));
  module.HEAPU8.set(message.traceBackground, call("velantor_trace_background_pixels", "number"));
  SetLabelCell(call("velantor_label_cell", "number", ["boolean"], [true]), message.plusCell);
  SetLabelCell(call("velantor_label_cell", "number", ["boolean"], [false]), message.minusCell);
  eventsQueued = call("velantor_events_queued", "number");
  bunchSteps = call("velantor_bunch_steps", "number");
  particleCount = call("velantor_particle_count", "number");
  call("velantor_form_create", null, ["string"], [message.separator]);
  SendUpdate();
  scope.postMessage({
    kind: "started", infoPageText: call("velantor_info_page_text", "string"),
    constantsText: call("velantor_constants_text", "string"),
    tabOrder: call("velantor_tab_order", "string"),
  });
  AnswerCalls();
}

// Messages come in only while no module call is at work: between runs, or while a run waits.
function Receive(message: ToWorker): void {
  switch (message.kind) {
    case "start":
      Start(message).catch(Fatal);
      break;
    case "event":
      queue.push({ control: message.control, position: message.position });
      module.HEAP32[eventsQueued >> 2] = queue.length;
      wake?.();
      if (!handling && module)
        HandleQueue().catch(Fatal);
      break;
    case "focus":
      focused = message.controls;
      break;
    case "spare":
      spares.push(...message.buffers);
      break;
    case "call":
      callsWaiting.push(message);
      if (!handling && module)
        AnswerCalls();
      break;
  }
}

function Fatal(error: unknown): void {
  scope.postMessage({ kind: "fatal", message: String(error) });
}

scope.addEventListener("message", (event: MessageEvent<ToWorker>) => Receive(event.data));
scope.addEventListener("error", (event: ErrorEvent) => Fatal(event.message));
scope.addEventListener("unhandledrejection", (event: PromiseRejectionEvent) => Fatal(event.reason));
