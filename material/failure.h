// Why the runner stopped, as a reason code a program can read and as one line in plain words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velantor::material {

/// The reasons the runner's error line names.
enum class TFailure {
    NoSpace,      ///< "no-space": the disk or the quota is full (ENOSPC, EDQUOT)
    NoPermission, ///< "no-permission": EACCES, EPERM
    NoFolder,     ///< "no-folder": the target's folder is missing (ENOENT, ENOTDIR)
    ReadOnly,     ///< "read-only": a read-only file system (EROFS)
    NameTooLong,  ///< "name-too-long": longer than the file system takes (ENAMETOOLONG)
    NotAFile,     ///< "not-a-file": the target exists and is not a regular file
    LostWorker,   ///< "lost-worker": a scan's worker process died
    Io,           ///< "io": anything else
};

/// "no-space", "no-permission", ... as the error line writes it.
const char* FailureCode(TFailure failure);

/// The reason of an error line's code; none for a code the runner does not write.
std::optional<TFailure> FailureFromCode(std::string_view code);

/// The reason for a system error number from writing a file.
TFailure FailureOfErrno(int error);

/// Whether failures also go to stderr as "error CODE [DETAIL]" lines (with --progress lines).
void SetFailureLines(bool on);

/// Writes the error line when those are on, then "velantor-cli: MESSAGE" on stderr.
void ReportFailure(TFailure failure, const std::string& detail, const std::string& message);

} // namespace velantor::material
