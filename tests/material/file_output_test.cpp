// The one writer of files: what it leaves where it succeeds, and the reason it gives, with nothing
// left, where it cannot write.
#include "material/file_output.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <ostream>
#include <string>

namespace {

using velantor::material::CheckWritable;
using velantor::material::TFailure;
using velantor::material::WriteFileAtomically;

// Lists every entry, hidden and system ones included, without "." and "..", so a leftover
// temporary file of any name shows up when two listings are compared.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing target fails the content check
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileOutput, ReplacesTheFileThroughALinkAndKeepsItsMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("sheet.pdf");
    // An empty result means success, so ASSERT_FALSE here and EXPECT_FALSE below assert that the
    // write worked.
    ASSERT_FALSE(WriteFileAtomically(file.toStdString(), "first"));
    // Mode 0640 gives read and write to the user and read to the group; the mode check below
    // expects exactly these bits after the replace.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(file, dir.filePath("link.pdf")));

    EXPECT_FALSE(WriteFileAtomically(dir.filePath("link.pdf").toStdString(), "second"));
    EXPECT_EQ(Contents(file), "second");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.pdf")).isSymLink());
    // The mask keeps the user, group and other bits and drops Qt's owner bits, which would
    // otherwise also be set.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // Only the link and its target remain, so the replace left no temporary file behind.
    EXPECT_EQ(Entries(dir.path()), (QStringList{"link.pdf", "sheet.pdf"}));
}

struct TRefusedTarget {
    const char* Name;
    std::string Target; ///< "%": the test's folder
    TFailure Failure;
    const char* Reason;
};

// GoogleTest uses this to print a parameter in failure output, so each case shows only its name.
void PrintTo(const TRefusedTarget& c, std::ostream* os) {
    *os << c.Name;
}

class FileOutputRefuses : public testing::TestWithParam<TRefusedTarget> {};

// Each refusal names its reason in the system's words, leaves no temporary file, and leaves a
// device, a FIFO or a folder as it was, also through a link.
TEST_P(FileOutputRefuses, WithTheReasonAndLeavesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null.png")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600), 0);
    const QStringList before = Entries(dir.path());
    const std::string target =
        QString::fromStdString(GetParam().Target).replace("%", dir.path()).toStdString();
    // The check and the write are each held to the same failure kind and the same message.
    for (const auto& error : {CheckWritable(target), WriteFileAtomically(target, "data")}) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Failure, GetParam().Failure);
        EXPECT_EQ(error->Message(), "cannot write " + target + ": " + GetParam().Reason);
    }
    // An unchanged listing shows that no temporary file was left and that the folder, link and
    // FIFO were not replaced.
    EXPECT_EQ(Entries(dir.path()), before);
    EXPECT_EQ(QFileInfo(dir.filePath("null.png")).symLinkTarget(), "/dev/null");
    EXPECT_TRUE(QFileInfo("/dev/null").exists());
}

// The name generator uses each case's Name, so every Name must be a valid test name and differ
// from the others.
INSTANTIATE_TEST_SUITE_P(
    Targets, FileOutputRefuses,
    testing::Values(
        TRefusedTarget{"FolderMissing", "%/missing/p.png", TFailure::NoFolder,
                       "No such file or directory"},
        TRefusedTarget{"FolderIsAFile", "%/fifo.png/p.png", TFailure::NoFolder, "Not a directory"},
        TRefusedTarget{"NameTooLong", "%/" + std::string(300, 'n') + ".png", TFailure::NameTooLong,
                       "File name too long"},
        TRefusedTarget{"AFolder", "%/folder.png", TFailure::NotAFile, "it is a folder"},
        TRefusedTarget{"ALinkToADevice", "%/null.png", TFailure::NotAFile,
                       "it is not a regular file"},
        TRefusedTarget{"AFifo", "%/fifo.png", TFailure::NotAFile, "it is not a regular file"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
