// velantor-cli: the accelerator model on the command line, for scripts and classrooms.
#include "commands.h"
#include "options.h"

#include "tools/material/drawing_application.h"

#include "model/start_up.h"
#include "model/texts.h"

#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The locale's separator first: the refusals of the command line show megahertz with it.
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    velantor::DecimalSeparator = separator.empty() ? "." : separator;

    const velantor::cli::TParseResult parsed =
        velantor::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fputs((parsed.Error + "\n").c_str(), stderr);
        return 2;
    }
    if (!parsed.Output.empty()) {
        std::fputs(parsed.Output.c_str(), stdout);
        return 0;
    }

    // The frames are drawn with the window's display code, which needs a GUI platform; without a
    // display the offscreen one. Runs without frames start no GUI at all.
    std::unique_ptr<QGuiApplication> gui;
    if (parsed.Options.Frames.Drawn())
        gui = velantor::material::MakeDrawingApplication();

    velantor::StartUpModel(2000);
    return velantor::cli::RunCommand(parsed.Options);
}
