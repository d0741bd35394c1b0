// What a screen reader reads where the window shows a picture, a raised exponent or a short unit:
// the two pictures as text, formulas in words a German speech synthesiser speaks well, and the
// values of the bars and results with their units in words. Plain C++, so that the web page's
// shell says the same words.
#pragma once

#include <string>
#include <string_view>

#include "window/controls.h"

namespace velantor {

/// The info page: its heading and three paragraphs, one a line.
std::string InfoPageText();
/// The constants table: its heading and one line for each constant, with value and unit.
std::string ConstantsText();

/// A control's name for a reader where the window shows no caption or one with a unit symbol:
/// the panels, the pictures, the bars and fields with their units in words ("Frequenz in
/// Megahertz"); null for a control that its caption names.
const char* ReaderName(TControl control);
/// What a picture shows, for a reader; null for other controls.
const char* ReaderDescription(TControl control);

/// What one pass of the event loop has announced so far with the next announcement, said as one
/// text in order: a reader cuts off what it is saying at each new announcement.
std::string JoinedAnnouncement(std::string_view said, std::string_view next);

/// The voltage as the window shows it, with its unit: "100 Kilovolt".
std::string VoltageValueText(int position);
/// The frequency field's text with its unit: "20,00 Megahertz".
std::string FrequencyValueText(std::string_view shown);
/// The speed position and the model's time step for it: "120 von 400, Zeitschritt 300
/// Pikosekunden".
std::string SpeedValueText(int position, int maximum);
/// A result field's text as a reader hears it: the shown number with its unit in words, or
/// "noch kein Ergebnis" while the field is empty.
std::string FinalSpeedFieldText(std::string_view shown);
std::string FlightTimeFieldText(std::string_view shown);
/// What a reader is told when a single run has ended: both results, or "keine" final speed and
/// why (stopped, or the particle turned back).
std::string SingleRunEndText(std::string_view finalSpeed, std::string_view flightTime,
                             bool stopped);
/// The last result of a single run from the two result fields, for the start button.
std::string LastResultText(std::string_view finalSpeed, std::string_view flightTime);

} // namespace velantor
