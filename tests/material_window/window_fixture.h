// A material window on the offscreen platform with the real runner, its controls found by name,
// and the processes of the runner's job read from /proc.
#pragma once

#include "material_window.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/types.h>
#include <vector>

class QListWidget;

namespace velantor::material_window::test {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public: // for the rows of case tables too
    /// A new window with the given runner; the last folder is Folder.
    void Open(const QString& runner = VELANTOR_CLI);
    /// Clicks "Erstellen" and waits until the job has ended.
    bool Make();

    template <typename T> T* Find(const char* name) const {
        T* widget = Window->findChild<T*>(name);
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    /// Clicks the page's entry in the list.
    void ChoosePage(const QString& title);
    /// Selects the field's text and types the value as a user would, in the field's locale.
    void Type(const char* field, const QString& text);
    /// Presses a key on the widget that has the keyboard focus.
    void Press(Qt::Key key);
    /// Waits until the job has ended: "Erstellen" is enabled again.
    bool WaitForJob(int timeoutMs = 60000);
    /// Answers the next save dialog with path, typed into its name field, and replaces what is
    /// there.
    void AnswerSaveDialog(const QString& path);
    /// Answers the next notice before a job with "Erstellen" or "Abbrechen"; its text lands in
    /// text.
    void AnswerNotice(bool make, QString* text);
    QString MessageText() const;

    QTemporaryDir Folder; ///< the user's folder
    std::unique_ptr<TMaterialWindow> Window;
};

/// A small tmpfs mounted on a new folder and filled up, unmounted again when it goes; it needs
/// root, and says why it could not be mounted otherwise.
class TFullFileSystem {
public:
    explicit TFullFileSystem(const QString& path);
    ~TFullFileSystem();
    TFullFileSystem(const TFullFileSystem&) = delete;
    TFullFileSystem& operator=(const TFullFileSystem&) = delete;

    QString Path;
    bool Mounted = false;
    QString Reason; ///< why it is not mounted
};

/// The entries of a folder, hidden ones too.
QStringList Entries(const QString& folder);

/// The velantor-cli processes whose parent is this test, also after handing on to draw.
std::vector<pid_t> RunnerChildren();
/// Processes of the group that have not ended (zombies are ended).
std::vector<pid_t> LiveInGroup(pid_t group);
/// The temporary folders of results made by any window of this test process.
QStringList ResultFolders();

/// The picture velantor-cli itself writes for arguments, with "OUT" as the file.
QImage RunnerPicture(const QStringList& arguments, const QString& file);

} // namespace velantor::material_window::test
