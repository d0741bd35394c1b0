// The worksheet on the drift-tube linac: two task pages per group of students and one answer
// sheet, every number from the model, written whole as PDF or ODT.
#pragma once

#include "settings.h"
#include "worksheet_sheet.h"

#include <string>

namespace velantor::material {

/// Writes the worksheet for the settings (groups 0) or for `groups` groups to `file`, whose
/// ending chooses the format; the runs' scans show their progress. The file appears only when
/// it is complete. False, with a line on stderr, when it could not be made or written.
bool WriteWorksheet(const std::string& file, const TRunSettings& settings, int groups);

} // namespace velantor::material
