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

// "PARENT/[.]velantor-material-PID-START-": the folder's name without its random end.
QString OwnPrefix(const QString& parent, bool hidden) {
    const qint64 pid = getpid();
    const std::optional<TProcessMark> mark = MarkOf(pid);
    return QString("%1/%2velantor-material-%3-%4-")
        .arg(parent, hidden ? "." : "", QString::number(pid),
             QString::fromLatin1(mark ? mark->StartTime : "0"));
}

QString NoteKey(const QString& parent) {
    return QString(kSaveFolders) + "/" + QFileInfo(OwnPrefix(parent, true)).fileName() +
           QString::number(qHash(parent), 16);
}

} // namespace

std::unique_ptr<QTemporaryDir> NewOwnFolder(const QString& parent, bool hidden) {
    return std::make_unique<QTemporaryDir>(OwnPrefix(parent, hidden) + "XXXXXX");
}

void NoteSaveFolders(const QString& parent) {
    QSettings().setValue(NoteKey(parent), OwnPrefix(parent, true));
}

void ForgetSaveFolders(const QString& parent) {
    QSettings().remove(NoteKey(parent));
}

void RemoveFoldersOfEndedWindows() {
    const QDir temporary(QDir::tempPath());
    for (const QString& name : temporary.entryList({"velantor-material-*"}, QDir::Dirs))
        RemoveIfLeft(temporary.filePath(name));
    QSettings settings;
    settings.beginGroup(kSaveFolders);
    for (const QString& key : settings.childKeys()) {
        const QFileInfo prefix(settings.value(key).toString());
        const QRegularExpressionMatch name = kOwnName.match(prefix.fileName() + "XXXXXX");
        if (name.hasMatch() && WindowRuns(name))
            continue;
        const QDir parent = prefix.dir();
        if (name.hasMatch())
            for (const QString& entry :
                 parent.entryList({prefix.fileName() + "??????"}, QDir::Dirs | QDir::Hidden))
                RemoveIfLeft(parent.filePath(entry));
        settings.remove(key);
    }
}

} // namespace velantor::material_window
