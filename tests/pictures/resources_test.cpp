// A program that links velantor_assets finds the pictures in its resources without any
// initialisation call of its own, and the committed icon files have their sizes.
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(PictureResources, AllFourPicturesAreRegistered) {
    for (const char* name :
         {"accelerator.png", "trace_background.jpg", "info_page.jpg", "constants.png"}) {
        const QString path = QStringLiteral(":/pictures/") + QLatin1String(name);
        EXPECT_TRUE(QFile::exists(path)) << name;
        EXPECT_GT(QFile(path).size(), 0) << name;
    }
}

TEST(IconFiles, PngsHaveTheirSizesAndTheSvgIsThere) {
    const QString dir = QStringLiteral(VELANTOR_ASSETS_DIR "/icon/");
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon(dir + QStringLiteral("velantor-%1.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    QFile svg(dir + QStringLiteral("velantor.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

} // namespace
