// The command line as a user would type it into a POSIX shell, for the window's command field.
#pragma once

#include <QString>
#include <QStringList>

namespace velantor::material_window {

/// One word as the shell reads it back unchanged: plain words as they stand, anything else in
/// single quotes, a single quote inside as '\''.
QString ShellQuoted(const QString& word);

/// The words quoted and joined by blanks.
QString ShellCommand(const QStringList& words);

} // namespace velantor::material_window
