// The codes of the error line, one table for both directions.
#include "failure.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace velantor::material {

namespace {

constexpr std::array<std::pair<TFailure, const char*>, 8> kCodes = {{
    {TFailure::NoSpace, "no-space"},
    {TFailure::NoPermission, "no-permission"},
    {TFailure::NoFolder, "no-folder"},
    {TFailure::ReadOnly, "read-only"},
    {TFailure::NameTooLong, "name-too-long"},
    {TFailure::NotAFile, "not-a-file"},
    {TFailure::LostWorker, "lost-worker"},
    {TFailure::Io, "io"},
}};

bool FailureLines = false;

} // namespace

const char* FailureCode(TFailure failure) {
    for (const auto& [known, code] : kCodes)
        if (known == failure)
            return code;
    return "io";
}

std::optional<TFailure> FailureFromCode(std::string_view code) {
    for (const auto& [failure, known] : kCodes)
        if (code == known)
            return failure;
    return std::nullopt;
}

TFailure FailureOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return TFailure::NoSpace;
    case EACCES:
    case EPERM:
        return TFailure::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return TFailure::NoFolder;
    case EROFS:
        return TFailure::ReadOnly;
    case ENAMETOOLONG:
        return TFailure::NameTooLong;
    case EISDIR:
        return TFailure::NotAFile;
    default:
        return TFailure::Io;
    }
}

void SetFailureLines(bool on) {
    FailureLines = on;
}

void ReportFailure(TFailure failure, const std::string& detail, const std::string& message) {
    // On a terminal a progress line may stand where the message goes: it is cleared first. A
    // program reading the lines gets no progress line, and no escape either.
    std::string text = !FailureLines && isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "";
    if (FailureLines)
        text += std::string("error ") + FailureCode(failure) + (detail.empty() ? "" : " ") +
                detail + "\n";
    text += "velantor-cli: " + message + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace velantor::material
