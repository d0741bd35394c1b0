// The worksheet on the drift-tube linac: two task pages per group of students and one answer
// sheet, every number from the model, written whole as PDF or ODT.
#pragma once

#include "settings.h"

#include <string>
#include <vector>

namespace velantor::material {

inline constexpr int kMaxGroups = 6;

/// Whether the file's ending names a worksheet format: ".pdf" or ".odt", in any case, after a
/// name.
bool IsWorksheetFile(const std::string& file); // in file_output.cpp, with the other names' checks

/// The settings of `groups` groups (1 to kMaxGroups): the species and speed of `base`, voltages
/// spread evenly over 50 to 150 kV in steps of 5 kV (100 kV for one group), and for each the
/// frequency position at which the tubes are in resonance at that voltage.
std::vector<TRunSettings> GroupSettings(const TRunSettings& base, int groups);

/// Writes the worksheet for the settings (groups 0) or for `groups` groups to `file`, whose
/// ending chooses the format; the runs' scans show their progress. The file appears only when
/// it is complete. False, with a line on stderr, when it could not be made or written.
bool WriteWorksheet(const std::string& file, const TRunSettings& settings, int groups);

} // namespace velantor::material
