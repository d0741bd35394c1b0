// velantor-cli: no pictures of its own; a command that draws goes to velantor-cli-pictures.
#include "pictures.h"

#include "material/failure.h"

#include <linux/limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velantor::cli {

// False marks the build without Qt, so main sends every command that draws on to
// velantor-cli-pictures.
bool DrawsPictures() {
    return false;
}

int HandToPictures(char** argv) {
    // Beside this program in the build, in ../libexec/velantor installed.
    char self[PATH_MAX];
    // readlink writes no terminating null and returns -1 on failure, so the length comes from n;
    // reading at most sizeof self - 1 bytes leaves one byte unused.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    // Keeps everything up to and including the last slash: "/usr/bin/velantor-cli" gives
    // "/usr/bin/"; if readlink failed, rfind gives npos, npos + 1 is 0, and both candidates become
    // paths relative to the current directory.
    folder = folder.substr(0, folder.rfind('/') + 1);
    // Starts as ENOENT so that two missing candidates are reported as not found; any other errno
    // from a candidate, such as a permission error, replaces it, and the second candidate's error
    // wins.
    int error = ENOENT;
    for (const std::string& candidate :
         {folder + "velantor-cli-pictures", folder + "../libexec/velantor/velantor-cli-pictures"}) {
        // execv returns only when it fails, because on success this process becomes
        // velantor-cli-pictures with the same argv; the loop therefore goes on only while no
        // candidate has started.
        execv(candidate.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    // Reached only after both candidates have failed to start.
    material::ReportFailure(material::FailureOfErrno(error), "",
                            std::string("cannot start velantor-cli-pictures, which draws: ") +
                                std::strerror(error));
    return 1;
}

namespace pictures {

// Never reached: main hands every command that draws on before it runs.
std::shared_ptr<void> StartDrawing() {
    return nullptr;
}
// Every writer in this build ignores its arguments and returns false without writing anything.
bool WriteGapsPlot(const std::string&, std::span<const TGapCrossing>,
                   const material::TRunSettings&) {
    return false;
}
bool WriteCurvePlot(const std::string&, const material::TCurve&) {
    return false;
}
bool WriteMapPlot(const std::string&, const material::TMap&) {
    return false;
}
bool WriteSpectrumPlot(const std::string&, const material::TSpectrumPlot&) {
    return false;
}
bool WritePhaseSpacePlot(const std::string&, const material::TPhaseSpace&) {
    return false;
}
bool WritePhaseSpaceAnimation(const std::string&, std::span<const material::TPhaseSpace>, int) {
    return false;
}
bool WriteEnergyAlongPlot(const std::string&, const material::TRunSettings&,
                          const material::TStepEffect&, const material::TEnergyAlongFrame&) {
    return false;
}
bool WriteEnergyAlongAnimation(const std::string&, const material::TRunSettings&,
                               const material::TStepEffect&,
                               std::span<const material::TEnergyAlongFrame>, int) {
    return false;
}
bool WriteTransmissionPlot(const std::string&, const material::TTransmissionCurve&) {
    return false;
}
bool WriteWorksheet(const std::string&, const material::TRunSettings&, int) {
    return false;
}

} // namespace pictures

} // namespace velantor::cli
