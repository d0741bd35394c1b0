// velantor-material: the classroom material of velantor-cli in a window, for teachers who do not
// use a terminal.
#include "material_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Velantor");
    QApplication::setApplicationName("velantor-material");
    QApplication::setDesktopFileName("org.velantor.Velantor.Material");
    QApplication::setWindowIcon(QIcon::fromTheme("velantor", QIcon(":/icon/velantor-256.png")));
    // The window is German whatever the locale, Qt's own dialogs too.
    QTranslator qtTexts;
    if (qtTexts.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // The runner of the same installation, whatever is on PATH.
    velantor::material_window::TMaterialWindow window(
        QDir(QApplication::applicationDirPath()).filePath("velantor-cli"));
    window.show();
    return application.exec();
}
