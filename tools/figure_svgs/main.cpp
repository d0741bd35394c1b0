// velantor-figure-svgs DIR: writes the SVG of every figure of the table (figure_cases.h) into DIR
// as NAME.svg. Built natively and for WebAssembly (node, with the real file system), so that a
// test can compare the two builds' bytes.
#include "figure_cases.h"

#include "material/figure_svg.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velantor-figure-svgs DIR\n");
        return 2;
    }
    for (const velantor::tools::TFigureCase& c : velantor::tools::FigureCases()) {
        const std::string path = std::string(argv[1]) + "/" + c.Name + ".svg";
        const std::string svg = velantor::material::FigureSvg(c.Make());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
        if (!file || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "velantor-figure-svgs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
