// The sliders work as the desktop's scroll bars: the arrows beside them (- and +) move the
// position by 1, a press on the track by the bar's large step towards the press, PageUp and
// PageDown by the large step too, and holding an arrow or the track repeats. Each new position
// is asked of the C++ shell as dragging the thumb asks it; the arrow keys, Home and End ask it
// too instead of moving the bar themselves.
import { ControlName } from "./controls";

type Post = (name: ControlName, position: number) => void;

const RepeatDelay = 400; // ms, as a held scroll bar arrow waits before it repeats
const RepeatInterval = 50;

// Calls `step` at once and, while the pointer is held down on `element`, again and again until
// it returns false.
function Hold(element: HTMLElement, event: PointerEvent, step: () => boolean): void {
  let timer = 0;
  const release = () => {
    clearTimeout(timer);
    element.classList.remove("held");
    element.removeEventListener("pointerup", release);
    element.removeEventListener("pointercancel", release);
    element.removeEventListener("lostpointercapture", release);
  };
  const repeat = (delay: number) => {
    timer = window.setTimeout(() => (step() ? repeat(RepeatInterval) : release()), delay);
  };
  element.setPointerCapture(event.pointerId);
  element.classList.add("held");
  element.addEventListener("pointerup", release);
  element.addEventListener("pointercancel", release);
  element.addEventListener("lostpointercapture", release);
  if (step())
    repeat(RepeatDelay);
  else
    release();
}

// Which way from the thumb `x` lies on the screen (-1 or 1), or 0 on the thumb.
function Beside(bar: HTMLInputElement, x: number): number {
  const box = bar.getBoundingClientRect();
  const scale = box.width / bar.offsetWidth;
  const width = parseFloat(getComputedStyle(bar).getPropertyValue("--thumb-width")) * scale;
  const fraction = (Number(bar.value) - Number(bar.min)) / (Number(bar.max) - Number(bar.min));
  const centre = box.left + width / 2 + fraction * (box.width - width);
  return Math.abs(x - centre) <= width / 2 ? 0 : Math.sign(x - centre);
}

export function ConnectScrollBars(post: Post): void {
  for (const id of ["ScrollBar1", "ScrollBar2", "ScrollBar3"]) {
    const bar = document.getElementById(id) as HTMLInputElement;
    const name = id as ControlName;
    // The window gives each bar its large step when it opens (showRange).
    const large = () => Number(bar.dataset.largeStep);
    const step = (delta: number) => {
      delete bar.dataset.asked;
      const before = bar.value;
      bar.value = String(Number(bar.value) + delta);
      post(name, Number(bar.value));
      return bar.value !== before;
    };
    bar.addEventListener("input", () => {
      delete bar.dataset.asked;
      post(name, Number(bar.value));
    });
    // Keys move the bar only once the module has taken the new position, which then comes back
    // with its text for a reader in the same turn: moved at once here, a reader would say the
    // old text with the new position. Keys pressed before the answer build on the last one
    // asked for. A page step is the bar's large step, as on the desktop, not a tenth of its
    // range.
    bar.addEventListener("keydown", (event) => {
      const base = Number(bar.dataset.asked ?? bar.value);
      const keyed: Record<string, number> = {
        ArrowLeft: base - 1, ArrowDown: base - 1, ArrowRight: base + 1, ArrowUp: base + 1,
        Home: Number(bar.min), End: Number(bar.max),
        PageUp: base + large(), PageDown: base - large(),
      };
      if (!(event.key in keyed))
        return;
      event.preventDefault();
      const position = Math.min(Math.max(keyed[event.key], Number(bar.min)), Number(bar.max));
      bar.dataset.asked = String(position);
      post(name, position);
    });
    // The thumb is dragged as the browser drags it; a press beside it pages instead of jumping
    // there (for a finger the browser takes the touch, not the pointer, as its cue to jump).
    bar.addEventListener("pointerdown", (event) => {
      const towards = Beside(bar, event.clientX);
      if (!towards)
        return;
      event.preventDefault();
      bar.focus();
      Hold(bar, event, () => Beside(bar, event.clientX) === towards && step(towards * large()));
    });
    bar.addEventListener("touchstart", (event) => {
      if (Beside(bar, event.touches[0].clientX))
        event.preventDefault();
    }, { passive: false });
    for (const arrow of Array.from(document.querySelectorAll<HTMLElement>(`.step[data-bar=${id}]`))) {
      arrow.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        bar.focus();
        Hold(arrow, event, () => step(Number(arrow.dataset.step)));
      });
    }
  }
}
