// The six pages of the material window as records, and what a page's values give: the state of
// its fields, the runner's command line, the file name, the time the job takes, the notice before
// it, the first value out of its range and what the result shows.
#pragma once

#include "material_pages/fields.h"

#include <string>
#include <vector>

namespace velantor::material_pages {

enum class TPageKind { Curve, Map, Gaps, Animation, Beam, Worksheet };

struct TPage {
    TPageKind Kind;
    std::string Title;          ///< the window's list: "Resonanzkurve"
    std::vector<TField> Fields; ///< in the form's order
    std::vector<std::string>
        Filters; ///< the save dialog's, the format made first: "PNG-Bild (*.png)"
};

/// The pages in the window's order.
const std::vector<TPage>& Pages();
const TPage& PageOf(TPageKind kind);

/// The ending a filter names: "PNG-Bild (*.png)" gives "png".
std::string FilterEnding(const std::string& filter);

/// Every field at its start value.
TValues StartValues(const TPage& page);

/// The state of each field, in the order of the page's fields.
std::vector<TFieldState> FieldStates(const TPage& page, const TValues& values);

/// What follows when the field named changed: a scan over another setting gets that setting's
/// whole range; the preset sets 100 kV and the species' resonant frequency.
void Change(const TPage& page, const std::string& name, TValues& values);

/// The runner's arguments after its name, with the result written to output.
std::vector<std::string> Arguments(const TPage& page, const TValues& values,
                                   const std::string& output);

/// A file name for the result after its settings, with the ending of the format made first.
std::string DefaultFileName(const TPage& page, const TValues& values);

/// About how long the job takes on cores cores, in seconds; 0 for the quick ones.
double Seconds(const TPage& page, const TValues& values, int cores);

/// What a teacher should know before the job runs, such as a step larger than its range; empty
/// if nothing.
std::string Notice(const TPage& page, const TValues& values, char separator);

/// "Frequenz: bitte einen Wert von 5,00 bis 40,00 MHz eingeben." for the first field that is on
/// and whose value is out of its range; empty if none.
std::string WrongValue(const TPage& page, const TValues& values, char separator);

/// What the result shows, for a screen reader.
std::string ResultDescription(const TPage& page, const TValues& values, char separator);

/// The number as its field shows it now: "20,00 MHz", or the special text.
std::string FieldText(const TPage& page, const TValues& values, const std::string& name,
                      char separator);

} // namespace velantor::material_pages
