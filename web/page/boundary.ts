// The boundary between the page (main.ts: the DOM, the canvases, input) and the module's worker
// (worker.ts: the model, the window's behaviour and the display, compiled to WebAssembly). The
// two share no memory; everything crosses as these messages, in order.
//
// - Input goes to the worker as it comes: each event joins the worker's queue, which the run's
//   event pump takes from (a start inside a run starts there) or which the worker hands to the
//   module between runs. The page tells the worker where the keyboard focus is, so that the
//   window's HoldsFocus is answered inside the worker without a round trip.
// - What the window shows comes back once a frame (each time the run gives way): the calls on
//   the page's controls in the order the module made them (PageCalls), the areas that changed as
//   transferred RGBA buffers, how many events the module has taken and whether it is idle. The
//   page hands the buffers back once drawn, so that a stream allocates none.
// A new call on the page's controls is a method of PageCalls (and its name in EveryPageCall),
// made in the worker and replayed in the page.

/// The calls on the page's controls that the module makes; the worker records them, the page
/// applies them. Controls by their number (controls.ts).
export interface PageCalls {
  showText(control: number, text: string): void;
  showControl(control: number, visible: boolean): void;
  setCovered(control: number, covered: boolean): void;
  showRange(control: number, minimum: number, maximum: number, start: number, largeStep: number): void;
  showPosition(control: number, position: number): void;
  showValueText(control: number, text: string): void;
  describe(control: number, text: string): void;
  announce(text: string): void;
  focus(control: number): void;
  scrollInfoPageToTop(): void;
  showNestingLimit(mostRuns: number): void;
  showClosed(): void;
}

// Every name once: the compiler refuses a name missing here.
const EveryPageCall: { [Name in keyof PageCalls]: true } = {
  showText: true, showControl: true, setCovered: true, showRange: true, showPosition: true,
  showValueText: true, describe: true, announce: true, focus: true, scrollInfoPageToTop: true,
  showNestingLimit: true, showClosed: true,
};
export const PageCallNames = Object.keys(EveryPageCall) as (keyof PageCalls)[];

export type PageCall =
  { [Name in keyof PageCalls]: [Name, ...Parameters<PageCalls[Name]>] }[keyof PageCalls];

/// RGBA pixels of a picture, as the page's canvas reads them.
export interface Picture {
  width: number;
  height: number;
  pixels: Uint8ClampedArray;
}

export type ToWorker =
  | { kind: "start"; binary: ArrayBuffer; schematic: Uint8ClampedArray;
      traceBackground: Uint8ClampedArray; plusCell: Picture; minusCell: Picture; separator: string;
      /// For each control by number: the controls (itself first) whose element contains it.
      containers: number[][] }
  | { kind: "event"; control: number; position: number }
  /// The controls whose element contains the focused element, innermost first.
  | { kind: "focus"; controls: number[] }
  /// Area buffers the page has drawn (or passed over for a newer one), to be filled again.
  | { kind: "spare"; buffers: ArrayBuffer[] }
  | { kind: "call"; id: number; name: string; returnType: string | null; argTypes: string[];
      args: unknown[] };

export type FromWorker =
  | { kind: "started"; infoPageText: string; constantsText: string; tabOrder: string }
  | { kind: "update"; calls: PageCall[]; view: ArrayBuffer | null; trace: ArrayBuffer | null;
      /// Events the module has taken from its queue so far, and whether it waits for input.
      taken: number; idle: boolean;
      /// The bunch run's steps so far and the particles in the line, for the benchmark.
      steps: number; particles: number }
  | { kind: "answer"; id: number; value: unknown }
  | { kind: "fatal"; message: string };

export const ViewSize = { width: 1000, height: 280 };
export const TraceSize = { width: 1001, height: 110 };
