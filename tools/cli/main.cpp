// velantor-cli: the accelerator model on the command line, for scripts and classrooms.
#include "commands.h"
#include "options.h"
#include "texts.h"

#include <QLocale>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const velantor::cli::TParseResult parsed =
        velantor::cli::ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fputs((parsed.Error + "\n").c_str(), stderr);
        return 2;
    }

    const std::string separator = QLocale::system().decimalPoint().toStdString();
    velantor::DecimalSeparator = separator.empty() ? "." : separator;
    velantor::cli::InitialiseModel();
    return velantor::cli::RunCommand(parsed.Options);
}
