// Program start and end: the application object, the main window, the event loop.
#include <QApplication>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    velantor::Form1 = new velantor::TForm1();
    velantor::Form1->showMaximized();
    const int exitCode = application.exec();
    delete velantor::Form1;
    return exitCode;
}
