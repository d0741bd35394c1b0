// The window's temporary folders carry the window's name, so that a later start can remove what
// a killed window left and keep what a running one still uses.
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace velantor::material_window {

/// A new folder in parent, "velantor-material-PID-START-XXXXXX" (hidden with a leading dot):
/// the process id with its start time names this window, whatever process gets the id later.
std::unique_ptr<QTemporaryDir> NewOwnFolder(const QString& parent, bool hidden);

/// Keeps a note, before the hidden folder of a save is made in parent and until it is gone, of
/// where the next start looks for it should this window be killed in between.
void NoteSaveFolders(const QString& parent);
void ForgetSaveFolders(const QString& parent);

/// Removes the folders of windows that no longer run, in TMPDIR and those noted beside saves;
/// folders of a window still running, this one included, stay.
void RemoveFoldersOfEndedWindows();

} // namespace velantor::material_window
