// Entry of the material window's tests: one QApplication, offscreen, with settings and temporary
// files in folders of the test's own, so that no user's settings are read or written.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The results' temporary folders land in a folder of this process alone, where a test can
    // count them while others run. A window this process starts in a child of its own shares
    // both folders, as two windows of one user do.
    std::unique_ptr<QTemporaryDir> settings, temporary;
    if (qEnvironmentVariableIsEmpty("VELANTOR_TEST_SETTINGS")) {
        settings = std::make_unique<QTemporaryDir>();
        temporary = std::make_unique<QTemporaryDir>();
        qputenv("VELANTOR_TEST_SETTINGS", QFile::encodeName(settings->path()));
        qputenv("TMPDIR", QFile::encodeName(temporary->path()));
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("VELANTOR_TEST_SETTINGS"));
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Velantor");
    QApplication::setApplicationName("material-window-test");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
