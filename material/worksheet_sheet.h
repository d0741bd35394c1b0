// The worksheet from its setting to its PDF without a toolkit: the numbers, the figures of each
// group, the accelerator picture the tasks name, the pages and the file, the same in the runner
// and in the page.
#pragma once

#include "worksheet_document.h"
#include "worksheet_numbers.h"

#include <memory>
#include <string>
#include <vector>

namespace velantor::material {

inline constexpr int kMaxGroups = 6;

/// The settings of `groups` groups (1 to kMaxGroups): the species and speed of `base`, voltages
/// spread evenly over 50 to 150 kV in steps of 5 kV (100 kV for one group), and for each the
/// frequency position at which the tubes are in resonance at that voltage.
std::vector<TRunSettings> GroupSettings(const TRunSettings& base, int groups);

/// The numbers of the sheet for the setting (groups 0) or for `groups` groups, from their runs
/// and scans; false, with a line on stderr, when a scan failed.
bool ComputeWorksheetNumbers(const TRunSettings& settings, int groups,
                             std::vector<TSheetNumbers>& numbers);

/// The pages for the groups' numbers (one group: the sheet of one setting).
std::vector<TSheetPage> SheetPages(const std::vector<TSheetNumbers>& groups);

/// The worksheet's PDF for the groups' numbers, the same bytes in every build.
std::string WorksheetPdf(const std::vector<TSheetNumbers>& groups);

/// The worksheet's PDF for the setting (groups 0) or for `groups` groups, its runs and scans
/// included: what `velantor-cli worksheet --out x.pdf` writes. False, with a line on stderr,
/// when a scan failed.
bool MakeWorksheetPdf(const TRunSettings& settings, int groups, std::string& pdf);

/// Writes that PDF to `file`, refused before the runs when it cannot be written; the file
/// appears only when it is complete. False, with a line on stderr, when it could not be made or
/// written.
bool WriteWorksheetPdf(const std::string& file, const TRunSettings& settings, int groups);

} // namespace velantor::material
