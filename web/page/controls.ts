// The controls by their number in the window's TControl (window/controls.h), in the same order.
export const Controls = [
  "",
  "Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8", "Button9",
  "Button10", "Button11",
  "ScrollBar1", "ScrollBar2", "ScrollBar3",
  "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
  "Edit1", "Edit2", "Edit3", "Edit4",
  "Panel2", "Panel5", "Panel6",
  "Panel1", "Panel3", "Panel4", "PaintBox1", "PaintBox2", "ScrollBox1", "Image2",
] as const;

export type ControlName = (typeof Controls)[number];

export function ControlNumber(name: ControlName): number {
  return Controls.indexOf(name);
}

export function ControlElement(control: number): HTMLElement {
  return document.getElementById(Controls[control])!;
}

// A field Tab reaches shows its number unselected, as on the desktop: a reader would call the
// number "ausgewählt", as if it were about to be replaced.
export function KeepFieldsUnselected(): void {
  for (const field of Array.from(document.querySelectorAll<HTMLInputElement>("#Form1 input.edit")))
    field.addEventListener("focus", () => field.setSelectionRange(field.value.length, field.value.length));
}
