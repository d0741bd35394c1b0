// The desktop window's single run at the preset, timed as a user starts it: "Simulation", then
// "Start: einzelnes Teilchen" clicked again and again; prints the median milliseconds of a run.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop/form1.h"
#include "view_qt/offscreen_platform.h"

int main(int argc, char** argv) {
    velantor::ChooseOffscreenWithoutDisplay();
    QApplication application(argc, argv);
    velantor::TForm1 form;
    form.show();
    form.Button1->click();
    std::vector<double> ms;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.Button5->click(); // returns when the run has ended
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.1f\n", ms[ms.size() / 2]);
    return 0;
}
