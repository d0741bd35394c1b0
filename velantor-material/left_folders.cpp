// A window is the process id with the start time the kernel gives in /proc/PID/stat: an id alone
// may belong to another process by the next start. A zombie has ended.
#include "left_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace velantor::material_window {

namespace {

const char* const kSaveFolders = "saveFolders"; ///< the settings' group of noted folders

struct TProcessMark {
    QByteArray StartTime;
    bool Zombie = false;
};

// Fields 3 on of /proc/PID/stat follow the name in parentheses, which may itself hold spaces.
std::optional<TProcessMark> MarkOf(qint64 pid) {
    QFile file(QString("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    return TProcessMark{fields[19], fields[0] == "Z"};
}

const QRegularExpression kOwnName("^\\.?velantor-material-(\\d+)-(\\d+)-[A-Za-z0-9]{6}$");

bool WindowRuns(const QRegularExpressionMatch& name) {
    const std::optional<TProcessMark> mark = MarkOf(name.captured(1).toLongLong());
    return mark && !mark->Zombie && mark->StartTime == name.captured(2).toLatin1();
}

// Only a real folder of this user whose window has ended; a link is not followed.
bool RemoveIfLeft(const QString& path) {
    const QRegularExpressionMatch name = kOwnName.match(QFileInfo(path).fileName());
    struct stat status;
    if (!name.hasMatch() || lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || WindowRuns(name))
        return false;
    return QDir(path).removeRecursively();
}

QString NoteKey(const QString& folder) {
    return QString(kSaveFolders) + "/" + QFileInfo(folder).fileName();
}

} // namespace

std::unique_ptr<QTemporaryDir> NewOwnFolder(const QString& parent, bool hidden) {
    const qint64 pid = getpid();
    const std::optional<TProcessMark> mark = MarkOf(pid);
    return std::make_unique<QTemporaryDir>(
        QString("%1/%2velantor-material-%3-%4-XXXXXX")
            .arg(parent, hidden ? "." : "", QString::number(pid),
                 QString::fromLatin1(mark ? mark->StartTime : "0")));
}

void NoteSaveFolder(const QString& folder) {
    QSettings().setValue(NoteKey(folder), folder);
}

void ForgetSaveFolder(const QString& folder) {
    QSettings().remove(NoteKey(folder));
}

void RemoveFoldersOfEndedWindows() {
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList({"velantor-material-*"}, QDir::Dirs))
        RemoveIfLeft(temporary.filePath(name));
    QSettings settings;
    settings.beginGroup(kSaveFolders);
    for (const QString& key : settings.childKeys()) {
        const QString folder = settings.value(key).toString();
        const QRegularExpressionMatch name = kOwnName.match(QFileInfo(folder).fileName());
        if (name.hasMatch() && WindowRuns(name))
            continue;
        RemoveIfLeft(folder);
        settings.remove(key);
    }
}

} // namespace velantor::material_window
