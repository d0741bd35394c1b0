// velantor-cli: the accelerator model on the command line, for scripts and classrooms.
#include "commands.h"
#include "csv.h"
#include "decimal_point.h"
#include "options.h"
#include "pictures.h"

#include "material/failure.h"
#include "material/interruption.h"

#include "model/start_up.h"
#include "model/texts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A closed standard stream gets a descriptor that refuses writes: otherwise the next file opened
// would take its number, and the output would go into it.
void HoldClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDONLY) != fd)
            _exit(1);
}

// Standard output is a file too: what could not be written fails the command.
int CheckedOutput(int status) {
    if (const int error = velantor::cli::OutputError()) {
        velantor::material::ReportFailure(velantor::material::FailureOfErrno(error), "",
                                          std::string("cannot write the output: ") +
                                              std::strerror(error));
        return status == 0 ? 1 : status;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    velantor::material::CleanUpOnSignals();
    // The locale's separator first: the refusals of the command line show megahertz with it.
    velantor::DecimalSeparator = velantor::cli::SystemDecimalSeparator();

    const velantor::cli::TParseResult parsed =
        velantor::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    velantor::material::SetFailureLines(parsed.Options.Run.Progress ==
                                        velantor::material::TProgressMode::Lines);
    if (!parsed.Error.empty()) {
        if (parsed.Failure)
            velantor::material::ReportFailure(*parsed.Failure, "", parsed.Error);
        else
            std::fputs(("velantor-cli: " + parsed.Error + "\n").c_str(), stderr);
        return 2;
    }
    if (!parsed.Output.empty()) {
        velantor::cli::Print(parsed.Output);
        return CheckedOutput(0);
    }

    // What draws goes to the program with the pictures, which Qt's GUI makes slow to start.
    if (!velantor::cli::DrawsPictures() && velantor::cli::Draws(parsed.Options))
        return velantor::cli::HandToPictures(argv);

    // The frames are drawn with the window's display code, which needs a GUI platform; without a
    // display the offscreen one. Runs without frames start no GUI at all.
    std::shared_ptr<void> gui;
    if (parsed.Options.Frames.Drawn())
        gui = velantor::cli::pictures::StartDrawing();

    velantor::StartUpModel(2000);
    return CheckedOutput(velantor::cli::RunCommand(parsed.Options));
}
