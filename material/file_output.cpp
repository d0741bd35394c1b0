// A temporary file in the target's folder, renamed over the target once every byte is on the
// disk. Plain system calls, so that each error is seen with its errno: a buffered writer can
// report a full disk on a small file only at a close it does not check.
#include "file_output.h"

#include "interruption.h"
#include "worksheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velantor::material {

// Declared in worksheet.h: the worksheet's name is checked where the other names are, without
// the worksheet's code.
bool IsWorksheetFile(const std::string& file) {
    // In any case, as the runner's other names are compared.
    const auto endsWith = [&](std::string_view tail) {
        return std::equal(tail.rbegin(), tail.rend(), file.rbegin(), [](char a, char b) {
            return a == b || (a >= 'a' && a <= 'z' && (b | 0x20) == a);
        });
    };
    return file.size() > 4 && (endsWith(".pdf") || endsWith(".odt"));
}

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TWriteError SystemError(const std::string& path, int error) {
    return {FailureOfErrno(error), path, std::strerror(error)};
}

// A new, empty file in the folder, removed again by a signal until it is renamed or dropped.
struct TTemporary {
    std::string Path;
    int Fd = -1;
    std::unique_ptr<TRemovedOnSignal> Removed;

    int Open(const std::string& folder) {
        Path = folder + "/.velantor-XXXXXX";
        const TSignalsHeld held;
        Fd = mkostemp(Path.data(), O_CLOEXEC);
        if (Fd < 0)
            return errno;
        Removed = std::make_unique<TRemovedOnSignal>(Path, false);
        return 0;
    }
};

int WriteAll(int fd, std::string_view data) {
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// A new file gets the mode any new file gets, an existing one keeps its own.
mode_t ModeFor(const std::string& target) {
    struct stat existing;
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool NameFits(const std::string& path) {
    long longest = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    return NameOf(path).size() <= static_cast<size_t>(longest) && path.size() < PATH_MAX;
}

} // namespace

std::string FileBehindLinks(const std::string& path) {
    std::string file = path;
    // As many links as the kernel follows; a longer chain is left for the checks to refuse.
    for (int links = 0; links < 40; ++links) {
        struct stat status;
        if (lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return file;
        char target[PATH_MAX];
        const ssize_t length = readlink(file.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) == sizeof target)
            return file;
        const std::string next(target, static_cast<size_t>(length));
        file = next.front() == '/' ? next : FolderOf(file) + "/" + next;
    }
    return file;
}

std::optional<TWriteError> CheckTargetName(const std::string& path) {
    if (!NameFits(path))
        return SystemError(path, ENAMETOOLONG);
    const std::string file = FileBehindLinks(path);
    if (!NameFits(file))
        return SystemError(path, ENAMETOOLONG);
    struct stat target;
    if (stat(file.c_str(), &target) != 0)
        return errno == ENAMETOOLONG || errno == ELOOP ? std::optional(SystemError(path, errno))
                                                       : std::nullopt;
    if (S_ISDIR(target.st_mode))
        return TWriteError{TFailure::NotAFile, path, "it is a folder"};
    if (!S_ISREG(target.st_mode))
        return TWriteError{TFailure::NotAFile, path, "it is not a regular file"};
    return std::nullopt;
}

std::optional<TWriteError> CheckWritable(const std::string& path) {
    if (auto error = CheckTargetName(path))
        return error;
    TTemporary probe;
    if (const int error = probe.Open(FolderOf(FileBehindLinks(path))))
        return SystemError(path, error);
    close(probe.Fd);
    unlink(probe.Path.c_str());
    return std::nullopt;
}

std::optional<TWriteError> WriteFileAtomically(const std::string& path, std::string_view data) {
    if (auto error = CheckTargetName(path))
        return error;
    // Through a link, dangling or not, its target is written and the link kept.
    const std::string target = FileBehindLinks(path);
    TTemporary temporary;
    int error = temporary.Open(FolderOf(target));
    if (error != 0)
        return SystemError(path, error);
    fchmod(temporary.Fd, ModeFor(target)); // a file system without modes keeps its own
    error = WriteAll(temporary.Fd, data);
    // The sync brings out what a file system reports only late (a quota, a network share); the
    // folder is not synced after the rename, which would double the time of a folder of frames.
    if (error == 0 && fsync(temporary.Fd) != 0 && errno != EINVAL) // EINVAL: nothing to sync
        error = errno;
    if (close(temporary.Fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && rename(temporary.Path.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.Path.c_str());
        return SystemError(path, error);
    }
    return std::nullopt;
}

} // namespace velantor::material
