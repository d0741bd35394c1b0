// What a screen reader reads where the window shows a picture, a raised exponent or a short unit:
// the two pictures as text, formulas in words a German speech synthesiser speaks well, and the
// values of the bars and results with their units in words.
#pragma once

#include <QString>

namespace velantor {

/// The info page: its heading and three paragraphs, one a line.
QString InfoPageText();
/// The constants table: its heading and one line for each constant, with value and unit.
QString ConstantsText();

/// The voltage as the window shows it, with its unit: "100 kV".
QString VoltageValueText(int position);
/// The frequency field's text with its unit: "20,00 MHz".
QString FrequencyValueText(const QString& shown);
/// The speed position and the model's time step for it: "120 von 400, Zeitschritt 300
/// Pikosekunden".
QString SpeedValueText(int position, int maximum);
/// A result field's text as a reader hears it: the shown number with its unit in words, or
/// "noch kein Ergebnis" while the field is empty.
QString FinalSpeedFieldText(const QString& shown);
QString FlightTimeFieldText(const QString& shown);
/// What a reader is told when a single run has ended: both results, or "keine" final speed and
/// why (stopped, or the particle turned back).
QString SingleRunEndText(const QString& finalSpeed, const QString& flightTime, bool stopped);
/// The last result of a single run from the two result fields, for the start button.
QString LastResultText(const QString& finalSpeed, const QString& flightTime);

} // namespace velantor
