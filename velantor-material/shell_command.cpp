// Quoting for sh, bash and zsh alike: inside single quotes nothing is special but the quote.
#include "shell_command.h"

#include <algorithm>

namespace velantor::material_window {

namespace {

bool IsPlain(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QStringLiteral("_-+=,./:@%").contains(c);
}

} // namespace

QString ShellQuoted(const QString& word) {
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), IsPlain))
        return word;
    QString quoted = word;
    quoted.replace('\'', QStringLiteral("'\\''"));
    return '\'' + quoted + '\'';
}

QString ShellCommand(const QStringList& words) {
    QStringList quoted;
    for (const QString& word : words)
        quoted << ShellQuoted(word);
    return quoted.join(' ');
}

} // namespace velantor::material_window
