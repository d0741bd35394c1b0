// velantor-cli --gif: the animation decoded with giflib against the --frames pictures of the same
// steps, its timing and loop, its bytes on a second run, and the errors that must leave no file;
// the encoder's palette with frames of few and of many colours, and its code table when it fills.
#include "cli_support.h"

#include "material/gif_writer.h"
#include "view_qt/images.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace velantor::test;

struct TGif {
    std::vector<QImage> Frames; ///< composited: each as a viewer shows it
    std::vector<QRect> Stored;  ///< the rectangle each frame stores
    std::vector<int> DelaysCs;
    std::vector<int> Disposals;
    bool Loops = false;
    int OpaqueColours = 0; ///< colours of the palette the frames use, besides the transparent one
};

bool IsLoopExtension(const ExtensionBlock* blocks, int count) {
    for (int k = 0; k + 1 < count; ++k)
        if (blocks[k].Function == APPLICATION_EXT_FUNC_CODE && blocks[k].ByteCount == 11 &&
            std::memcmp(blocks[k].Bytes, "NETSCAPE2.0", 11) == 0 &&
            blocks[k + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[k + 1].ByteCount == 3 &&
            blocks[k + 1].Bytes[0] == 1 && blocks[k + 1].Bytes[1] == 0 &&
            blocks[k + 1].Bytes[2] == 0)
            return true;
    return false;
}

// DGifSlurp, then every frame drawn over the one before except where it is transparent.
TGif DecodeGif(const std::string& path) {
    TGif result;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << path << ": " << GifErrorString(error);
        return result;
    }
    if (DGifSlurp(gif) != GIF_OK || !gif->SColorMap) {
        ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return result;
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    std::vector<bool> used(256);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == control.TransparentColor)
                    continue;
                used[index] = true;
                const GifColorType c = map->Colors[index];
                canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        result.Frames.push_back(canvas.copy());
        result.Stored.emplace_back(d.Left, d.Top, d.Width, d.Height);
        result.DelaysCs.push_back(control.DelayTime);
        result.Disposals.push_back(control.DisposalMode);
        result.Loops =
            result.Loops || IsLoopExtension(image.ExtensionBlocks, image.ExtensionBlockCount);
    }
    for (bool u : used)
        result.OpaqueColours += u;
    DGifCloseFile(gif, &error);
    return result;
}

QImage ReadPng(const QTemporaryDir& folder, const char* kind, const QString& step) {
    return QImage(folder.filePath(QStringLiteral("%1-%2.png").arg(kind, step)))
        .convertToFormat(QImage::Format_RGB32);
}

// What the window shows around and between its two areas.
constexpr QRgb kWindowColour = qRgb(64, 64, 64);
const QRect kViewPlace(8, 8, 1000, 280);
const QRect kTracePlace(8, 297, 1001, 110);

struct TRunCase {
    const char* Name;
    std::vector<std::string> Args; // before --frames / --gif
    std::vector<const char*> Steps;
};

void PrintTo(const TRunCase& c, std::ostream* os) {
    *os << c.Name;
}

class GifFrames : public testing::TestWithParam<TRunCase> {};

// The animation is the --frames pictures laid out as in the window; with at most 255 colours
// the palette holds them all, so every pixel must be the picture's own.
TEST_P(GifFrames, EachFrameIsTheWindowsAreasOfThatStep) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::string> pngArgs = GetParam().Args;
    pngArgs.insert(pngArgs.end(), {"--frames", folder.path().toStdString()});
    const TCliRun pngs = RunCli(pngArgs);
    ASSERT_EQ(pngs.Status, 0) << pngs.Err;
    const std::string file = folder.filePath("run.gif").toStdString();
    std::vector<std::string> gifArgs = GetParam().Args;
    gifArgs.insert(gifArgs.end(), {"--gif", file});
    const TCliRun gif = RunCli(gifArgs);
    ASSERT_EQ(gif.Status, 0) << gif.Err;
    EXPECT_EQ(gif.Out, pngs.Out);

    const TGif decoded = DecodeGif(file);
    ASSERT_EQ(decoded.Frames.size(), GetParam().Steps.size());
    ASSERT_LE(decoded.OpaqueColours, 255);
    for (size_t k = 0; k < decoded.Frames.size(); ++k) {
        const QString step = GetParam().Steps[k];
        SCOPED_TRACE(step.toStdString());
        const QImage& frame = decoded.Frames[k];
        ASSERT_EQ(frame.size(), QSize(1017, 415));
        EXPECT_EQ(frame.copy(kViewPlace), ReadPng(folder, "view", step));
        EXPECT_EQ(frame.copy(kTracePlace), ReadPng(folder, "trace", step));
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!kViewPlace.contains(x, y) && !kTracePlace.contains(x, y)) {
                    ASSERT_EQ(frame.pixel(x, y), kWindowColour) << x << "," << y;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GifFrames,
    testing::Values(TRunCase{"single",
                             {"single", "--every", "2000"},
                             {"002000", "004000", "006000", "008000", "010000", "010275"}},
                    TRunCase{"bunch",
                             {"bunch", "--seed", "11", "--steps", "1200", "--every", "500"},
                             {"000500", "001000", "001200"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Gif, TenSecondsAtTheDelayThenThreeOnTheLastFrameAndLoops) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("run.gif").toStdString();
    // The preset run takes 10275 steps: at 5 cs a frame, 200 frames are ten seconds, one every
    // 52 steps (197 of them) and the last step.
    const TCliRun run = RunCli({"single", "--gif", file, "--delay", "5"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TGif decoded = DecodeGif(file);
    ASSERT_EQ(decoded.Frames.size(), 198u);
    EXPECT_TRUE(decoded.Loops);
    for (size_t k = 0; k < decoded.Frames.size(); ++k) {
        EXPECT_EQ(decoded.DelaysCs[k], k + 1 == decoded.Frames.size() ? 300 : 5) << k;
        EXPECT_EQ(decoded.Disposals[k], DISPOSE_DO_NOT) << k;
    }
    // Only what changed is stored: the first frame whole, later ones far less.
    EXPECT_EQ(decoded.Stored[0], QRect(0, 0, 1017, 415));
    EXPECT_LT(decoded.Stored[1].width() * decoded.Stored[1].height(), 1017 * 415 / 4);
}

TEST(Gif, SameRunSameBytes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray bytes[2];
    for (QByteArray& b : bytes) {
        const QString file = folder.filePath("run.gif");
        const TCliRun run = RunCli({"bunch", "--seed", "5", "--steps", "900", "--every", "100",
                                    "--gif", file.toStdString()});
        ASSERT_EQ(run.Status, 0) << run.Err;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        b = f.readAll();
        f.remove();
    }
    EXPECT_FALSE(bytes[0].isEmpty());
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(Gif, NoProgressWhenStderrIsNotATerminal) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TCliRun run = RunCli({"single", "--gif", folder.filePath("run.gif").toStdString()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err.find("steps"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find('\r'), std::string::npos) << run.Err;
}

// The README shows this animation; a change to the drawing or the encoder must come with a new one.
TEST(Gif, ReadmeAnimationIsWhatTheRunnerWrites) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("single-run.gif");
    const TCliRun run = RunCli({"single", "--gif", file.toStdString()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    QFile written(file), committed(VELANTOR_README_GIF);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == committed.readAll())
        << "regenerate it: velantor-cli single --gif docs/single-run.gif";
}

// script(1) gives the runner a terminal and copies what it writes there, stderr included.
TEST(Gif, ProgressOfTheStepsOnATerminal) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("run.gif");
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("single --gif %1").arg(file), "/10275 steps"},
        {QStringLiteral("bunch --steps 300 --gif %1").arg(file), "/300 steps"},
    };
    for (const auto& [args, total] : cases) {
        QProcess process;
        process.start("script", {"-qec", QStringLiteral(VELANTOR_CLI " ") + args, "/dev/null"});
        ASSERT_TRUE(process.waitForFinished(120000)) << args.toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        const std::string shown = process.readAllStandardOutput().toStdString();
        EXPECT_NE(shown.find(total), std::string::npos) << shown;
        EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << "the line is cleared";
    }
}

struct TFailCase {
    const char* Name;
    const char* Target;    // "%": the test's empty folder
    const char* Made = ""; // a folder the test makes in it first
    int Status = 1;        // 2: refused before the run, as no target it can replace
};

void PrintTo(const TFailCase& c, std::ostream* os) {
    *os << c.Name;
}

class GifWriteFails : public testing::TestWithParam<TFailCase> {};

TEST_P(GifWriteFails, ExitsWithAFailureAndLeavesNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string target = QString(GetParam().Target).replace("%", folder.path()).toStdString();
    const QStringList made = *GetParam().Made ? QStringList{GetParam().Made} : QStringList{};
    for (const QString& name : made)
        ASSERT_TRUE(QDir(folder.path()).mkdir(name));
    const TCliRun run = RunCli({"single", "--gif", target});
    EXPECT_EQ(run.Status, GetParam().Status);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("cannot write " + target), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.back(), '\n');
    EXPECT_FALSE(QFileInfo(QString::fromStdString(target)).isFile());
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              made);
}

INSTANTIATE_TEST_SUITE_P(Targets, GifWriteFails,
                         testing::Values(TFailCase{"FolderMissing", "%/missing/run.gif"},
                                         TFailCase{"FolderNotWritable", "/proc/run.gif"},
                                         TFailCase{"TargetIsAFolder", "%/run.gif", "run.gif", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

class GifBadArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(GifBadArguments, ExitWithStatus2AndWriteNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args)
        if (arg == "%")
            arg = folder.filePath("run.gif").toStdString();
    const TCliRun run = RunCli(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    ASSERT_FALSE(run.Err.empty());
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GifBadArguments,
    testing::Values(std::vector<std::string>{"single", "--gif", "%", "--delay", "0"},
                    std::vector<std::string>{"single", "--gif", "%", "--delay", "65536"},
                    std::vector<std::string>{"single", "--gif", "%", "--delay", "4.5"},
                    std::vector<std::string>{"single", "--gif", "%", "--delay"},
                    std::vector<std::string>{"single", "--gif", "%", "--every", "0"},
                    std::vector<std::string>{"single", "--gif", ""},
                    std::vector<std::string>{"single", "--gif"},
                    std::vector<std::string>{"single", "--delay", "4"},
                    std::vector<std::string>{"bunch", "--steps", "10", "--delay", "4"},
                    std::vector<std::string>{"scan", "--from", "500", "--to", "600", "--gif",
                                             "%"}));

// Frames of `colours` distinct colours over 32 x 32 pixels, each colour at least once: then a
// 3 x 2 block recoloured, then the same again.
std::vector<QImage> FixtureFrames(int colours) {
    QImage first(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int k = (y * 32 + x) % colours;
            first.setPixel(x, y, qRgb((k % 32) * 8, (k / 32) * 8, 255 - (k % 32) * 8));
        }
    QImage second = first;
    for (int y = 20; y < 22; ++y)
        for (int x = 5; x < 8; ++x)
            second.setPixel(x, y, first.pixel(0, 0));
    return {first, second, second};
}

int LargestChannelError(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

struct TPaletteCase {
    int Colours;
    int LargestError; // of any channel of any pixel
};

void PrintTo(const TPaletteCase& c, std::ostream* os) {
    *os << c.Colours << " colours";
}

class GifPalette : public testing::TestWithParam<TPaletteCase> {};

// 255 colours still fit beside the transparent index; from 256 on the median cut stands in. The
// fixture's colours lie 8 apart on a grid; a box of up to five neighbours keeps each colour
// within two grid steps of the box's mean.
TEST_P(GifPalette, ExactUpTo255ColoursCloseBeyond) {
    velantor::material::TGifAnimation animation;
    const std::vector<QImage> frames = FixtureFrames(GetParam().Colours);
    for (const QImage& frame : frames)
        animation.AddFrame(velantor::FromImage(frame));
    const std::string bytes = animation.Encode(7);
    EXPECT_EQ(bytes, animation.Encode(7));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("fixture.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    const TGif decoded = DecodeGif(file.fileName().toStdString());
    ASSERT_EQ(decoded.Frames.size(), 3u);
    EXPECT_EQ(decoded.OpaqueColours, std::min(GetParam().Colours, 255));
    for (size_t k = 0; k < frames.size(); ++k)
        EXPECT_LE(LargestChannelError(decoded.Frames[k], frames[k]), GetParam().LargestError)
            << "frame " << k;
    EXPECT_EQ(decoded.Stored[1], QRect(5, 20, 3, 2));
    EXPECT_EQ(decoded.Stored[2].width() * decoded.Stored[2].height(), 1) << "nothing changed";
    EXPECT_EQ(decoded.DelaysCs, (std::vector<int>{7, 7, 300}));
}

INSTANTIATE_TEST_SUITE_P(Colours, GifPalette,
                         testing::Values(TPaletteCase{2, 0}, TPaletteCase{255, 0},
                                         TPaletteCase{256, 16}, TPaletteCase{1024, 16}),
                         [](const auto& info) {
                             return std::to_string(info.param.Colours) + "Colours";
                         });

// A noisy frame of 160 x 160 pixels needs more than the 4096 codes of one table: the encoder
// must start its table again where the decoder does, or every later pixel is wrong.
TEST(GifEncoder, FullCodeTableStartsAgain) {
    QImage frame(160, 160, QImage::Format_RGB32);
    uint32_t state = 12345;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            state = state * 1103515245u + 12345u;
            const int k = static_cast<int>(state >> 16) % 16;
            frame.setPixel(x, y, qRgb(k * 16, 255 - k * 16, 128));
        }
    velantor::material::TGifAnimation animation;
    animation.AddFrame(velantor::FromImage(frame));
    const std::string bytes = animation.Encode(5);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("noise.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    const TGif decoded = DecodeGif(file.fileName().toStdString());
    ASSERT_EQ(decoded.Frames.size(), 1u);
    EXPECT_EQ(LargestChannelError(decoded.Frames[0], frame), 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
