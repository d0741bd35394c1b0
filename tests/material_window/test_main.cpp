// Entry of the material window's tests: one QApplication, offscreen, with settings and temporary
// files in folders of the test's own, so that no user's settings are read or written.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // The results' temporary folders land in a folder of this process alone, where a test can
    // count them while others run.
    QTemporaryDir temporary;
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Velantor");
    QApplication::setApplicationName("material-window-test");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
