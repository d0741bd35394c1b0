// The window's fixed design on any screen. Its parts (the view with the trace, the three panels
// below, the info panel) keep their design inside; the page places and scales each as a whole:
// - the window as designed, scaled to fit the browser's window, where its 13 px text stays
//   readable (12 CSS px);
// - where only the height would shrink it further, at that readable scale, scrolling vertically;
// - where the width would (upright tablets, phones), the view and the trace across the width and
//   the panels below them, two to a row or one.
// Browser zoom and the browser's text size enlarge all of it: the layout is made for the window
// the page would have at 100 % and then drawn that much larger, scrolling where it no longer fits.
const DesignWidth = 1017;
const DesignHeight = 713;
const Readable = 12 / 13;
const PanelMargin = 4; // left and right of the panels' rows, in design pixels
const PanelGap = 7; // between two panels, across and down, as in the design, and above them

interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

// One part of the window: its elements, drawn together at one place and scale.
interface Part {
  elements: HTMLElement[];
  design: Rect;
}

interface Placement {
  part: Part;
  left: number;
  top: number;
  scale: number;
}

// Where the style sheet puts an element, in design pixels, shown or not.
function DesignRect(element: HTMLElement): Rect {
  const style = getComputedStyle(element);
  return { left: parseFloat(style.left), top: parseFloat(style.top),
           width: parseFloat(style.width), height: parseFloat(style.height) };
}

function Part(...ids: string[]): Part {
  const elements = ids.map((id) => document.getElementById(id)!);
  const rects = elements.map(DesignRect);
  const left = Math.min(...rects.map((rect) => rect.left));
  const top = Math.min(...rects.map((rect) => rect.top));
  const right = Math.max(...rects.map((rect) => rect.left + rect.width));
  const bottom = Math.max(...rects.map((rect) => rect.top + rect.height));
  return { elements, design: { left, top, width: right - left, height: bottom - top } };
}

// The parts in the design at `scale`, its top left corner at (left, top).
const AsDesigned = (parts: Part[], left: number, top: number, scale: number): Placement[] =>
  parts.map((part) => ({
    part, scale, left: left + part.design.left * scale, top: top + part.design.top * scale,
  }));

// The view with the trace across the width, the panels below two to a row or one, whichever
// shows them larger on the screen without scrolling; where that is not readable, they are shown
// readable or as wide as the screen, and scroll.
function Stacked(view: Part, panels: Part[], width: number, height: number): Placement[] {
  const viewScale = width / DesignWidth;
  const viewBottom = (view.design.top + view.design.height) * viewScale;
  const arrangements = [2, 1].map((perRow) => {
    const rows: Part[][] = [];
    for (let i = 0; i < panels.length; i += perRow)
      rows.push(panels.slice(i, i + perRow));
    const rowWidth = (row: Part[]) =>
      row.reduce((sum, part) => sum + part.design.width, 0) + PanelGap * (row.length - 1);
    const designWidth = Math.max(...rows.map(rowWidth)) + 2 * PanelMargin;
    const designHeight = rows.reduce((sum, row) =>
      sum + Math.max(...row.map((part) => part.design.height)) + PanelGap, 0);
    const widthScale = width / designWidth;
    return { rows, designWidth, widthScale,
             fit: Math.min(widthScale, (height - viewBottom) / designHeight) };
  });
  const best = arrangements.reduce((one, other) => other.fit > one.fit ? other : one);
  const scale = best.fit >= Readable ? best.fit : Math.min(best.widthScale, Readable);
  const placed: Placement[] = AsDesigned([view], 0, 0, viewScale);
  let top = viewBottom;
  const left = (width - best.designWidth * scale) / 2 + PanelMargin * scale;
  for (const row of best.rows) {
    top += PanelGap * scale;
    let x = left;
    for (const part of row) {
      placed.push({ part, left: x, top, scale });
      x += (part.design.width + PanelGap) * scale;
    }
    top += Math.max(...row.map((part) => part.design.height)) * scale;
  }
  return placed;
}

function Layout(width: number, height: number): Placement[] {
  const view = Part("PaintBox1", "PaintBox2");
  const panels = [Part("Panel1"), Part("Panel2", "Panel6"), Part("Panel4")];
  const info = Part("Panel5");
  const all = [view, ...panels, info];
  const fit = Math.min(width / DesignWidth, height / DesignHeight);
  if (fit >= Readable)
    return AsDesigned(all, (width - DesignWidth * fit) / 2, (height - DesignHeight * fit) / 2, fit);
  if (width / DesignWidth >= Readable)
    return AsDesigned(all, (width - DesignWidth * Readable) / 2, 0, Readable);
  // The info panel covers the window: here it covers the screen's top, as large as it fits.
  return [...Stacked(view, panels, width, height),
          ...AsDesigned([info], (width - DesignWidth * fit) / 2, 0, fit)];
}

// How wide the browser's scroll bars are in CSS pixels (none where they lie over the page).
function ScrollBarWidth(): number {
  const probe = document.createElement("div");
  probe.style.cssText = "position: absolute; visibility: hidden; overflow: scroll; width: 100px";
  document.body.append(probe);
  const width = probe.offsetWidth - probe.clientWidth;
  probe.remove();
  return width;
}

export function FitToWindow(form: HTMLElement): void {
  const atStart = devicePixelRatio;
  const scrollBar = ScrollBarWidth();
  const info = document.getElementById("Panel5")!;
  const fit = () => {
    if (form.hidden)
      return;
    const zoom = devicePixelRatio / atStart;
    const textSize = parseFloat(getComputedStyle(document.documentElement).fontSize) / 16;
    // The browser's window as it would be at 100 %, less the scroll bar that is always kept for
    // scrolling down (one for scrolling sideways comes with the zoom only).
    const screen = document.documentElement;
    const sideways = screen.scrollWidth > screen.clientWidth ? scrollBar : 0;
    const placed = Layout((screen.clientWidth + scrollBar) * zoom - scrollBar,
                          (screen.clientHeight + sideways) * zoom);
    // The page reaches as far as what it shows: the info panel alone while it is shown.
    let right = 0;
    let bottom = 0;
    for (const { part, left, top, scale } of placed) {
      for (const element of part.elements) {
        const design = DesignRect(element);
        const x = textSize * (left + (design.left - part.design.left) * scale);
        const y = textSize * (top + (design.top - part.design.top) * scale);
        element.style.transform =
          `translate(${x - design.left}px, ${y - design.top}px) scale(${textSize * scale})`;
      }
      if (info.hidden || part.elements.includes(info)) {
        right = Math.max(right, textSize * (left + part.design.width * scale));
        bottom = Math.max(bottom, textSize * (top + part.design.height * scale));
      }
    }
    form.style.width = `${Math.floor(right)}px`;
    form.style.height = `${Math.floor(bottom)}px`;
  };
  addEventListener("resize", fit);
  // Shown, the info panel is seen from its top.
  new MutationObserver(() => {
    fit();
    if (!info.hidden)
      scrollTo(0, 0);
  }).observe(info, { attributes: true, attributeFilter: ["hidden"] });
  fit();
}
