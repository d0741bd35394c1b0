// Program start and end: the stack for nested runs, the application object, the main window,
// the event loop.
#include <QApplication>
#include <QIcon>

#include "desktop/form1.h"
#include "desktop/stack.h"

int main(int argc, char* argv[]) {
    velantor::RaiseStackLimit(argv);
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icon/velantor-256.png")));
    velantor::Form1 = new velantor::TForm1();
    velantor::Form1->showMaximized();
    const int exitCode = application.exec();
    delete velantor::Form1;
    return exitCode;
}
