// The main window's behaviour without a toolkit: the state of its controls, every handler, the
// focus rules, what a reader is told, and the run hooks that read the controls. Both shells
// compile it and map their input onto it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/run_state.h"
#include "window/controls.h"
#include "window/shell.h"

namespace velantor {

/// The controls as the window definition has them (positions, checks, shown panels, empty
/// fields), shown through `shell` from now on. A shell calls it before it builds its controls,
/// and FormCreate once they exist.
void OpenWindow(const TShell& shell);

/// Whether a shown panel covers the control: while the info panel is shown everything but its
/// own controls, while the constants panel is open the settings panel beneath it.
bool Covered(TControl control);
/// The controls Tab reaches now, in the Tab order: shown, not covered, and of a group of radio
/// buttons the checked one.
std::vector<TControl> TabStops();
/// The tab stop after (or before) `from`, round the order; from None the first (or the last).
TControl NextTabStop(TControl from, bool forward);

/// The shells' input: a click on a button or a radio button (a radio button's click is its
/// becoming checked), a new position asked of a scroll bar (clamped to its range; a position
/// that the bar already has raises nothing).
void Click(TControl control);
void SetPosition(TControl bar, int32_t position);

/// Fills the hooks of the table that read the controls and write the result fields.
void InstallWindowHooks(TRunHooks& hooks);

void FormCreate();
void FormCloseQuery(bool& CanClose);

void Button5Click();  ///< "Start: einzelnes Teilchen": returns when the run has ended
void Button4Click();  ///< "Start: Teilchenpakete": returns when the run has ended
void Button6Click();  ///< "Pause"
void Button7Click();  ///< "Weiter"
void Button10Click(); ///< "Neu"
void Button2Click();  ///< "Ende"
void Button3Click();  ///< "INFO"
void Button1Click();  ///< "Simulation"
void Button11Click(); ///< "Konstanten"
void Button9Click();  ///< "schließen"
void ScrollBar2Change();
void ScrollBar1Change();
void ScrollBar3Change();
void RadioButton3Click();
void RadioButton4Click();
void RadioButton5Click();
void Button8Click(); ///< "optimale Frequenz bei 100kV"

} // namespace velantor
