// velantor-cli: the accelerator model on the command line, for scripts and classrooms.
#include "commands.h"
#include "model/start_up.h"
#include "model/texts.h"
#include "options.h"
#include "view/offscreen_platform.h"

#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const velantor::cli::TParseResult parsed =
        velantor::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fputs((parsed.Error + "\n").c_str(), stderr);
        return 2;
    }

    // The frames are drawn with the window's display code, which needs a GUI platform; without a
    // display the offscreen one. Runs without frames start no GUI at all.
    std::unique_ptr<QGuiApplication> gui;
    int guiArgc = 1;
    if (velantor::cli::DrawsFrames(parsed.Options)) {
        velantor::ChooseOffscreenWithoutDisplay();
        gui = std::make_unique<QGuiApplication>(guiArgc, argv); // Qt sees none of our options
    }

    const std::string separator = QLocale::system().decimalPoint().toStdString();
    velantor::DecimalSeparator = separator.empty() ? "." : separator;
    velantor::StartUpModel(2000);
    return velantor::cli::RunCommand(parsed.Options);
}
