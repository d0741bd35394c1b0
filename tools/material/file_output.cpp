// A temporary file beside the target, renamed over it once every byte is written.
#include "file_output.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

namespace velantor::material {

namespace {

// Opens the temporary file beside the target; a folder as the target is refused at once, since
// only the final rename would find it.
bool OpenBeside(QSaveFile& file, std::string& message) {
    const std::string path = file.fileName().toStdString();
    if (QFileInfo(file.fileName()).isDir()) {
        message = "cannot write " + path + ": it is a folder";
        return false;
    }
    if (file.open(QIODevice::WriteOnly))
        return true;
    message = "cannot write " + path + ": " + file.errorString().toStdString();
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const QByteArray& data, std::string& message) {
    QSaveFile file(QString::fromStdString(path));
    if (OpenBeside(file, message)) {
        if (file.write(data) == data.size() && file.commit())
            return true;
        message = "cannot write " + path + ": " + file.errorString().toStdString();
    }
    file.cancelWriting();
    return false;
}

bool CanWriteFile(const std::string& path, std::string& message) {
    QSaveFile file(QString::fromStdString(path));
    const bool opened = OpenBeside(file, message);
    file.cancelWriting(); // the temporary file goes with the object
    return opened;
}

} // namespace velantor::material
