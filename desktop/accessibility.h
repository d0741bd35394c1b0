// What a screen reader is told about the window's controls beyond what Qt says by itself: roles,
// the whole text of the two pictures, values in the units the window shows, and what it should
// not read at all.
#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace velantor {

/// Installs, once per process, the factory that builds the interfaces of the marked controls. It
/// must be in place before the first control is created.
void InstallAccessibleFactory();

/// Marks a control for the factory with the role it reports.
void SetAccessibleRole(QWidget* control, QAccessible::Role role);

/// Qt builds a control's interface at its first change and keeps it; this drops the interfaces
/// of the marked controls in the window (and the window's own) that Qt built before they were
/// marked, so that the factory builds them anew. Call it once every control is marked.
void RebuildMarkedInterfaces(QWidget* window);

/// The text that a reader reads out of a marked control (a text interface). Its lines are its
/// sentences, so that a reader's line keys go sentence by sentence; a paragraph ends a line.
void SetReadableText(QWidget* control, const QString& text);

/// Lets the keys move the reading caret through a control's readable text as a reader follows it:
/// Up and Down by line, Left and Right by character (with Ctrl by word), Home and End to the
/// first and the last line. A scroll area scrolls with the caret, and its Page keys scroll a page
/// and take the caret along.
void InstallReadingKeys(QWidget* control);

/// A marked control that a panel covers, or no longer covers: while covered it is not showing
/// and has no children for a reader. Readers are told of the change for it and everything in it.
void SetCovered(QWidget* control, bool covered);

/// Tells readers that a shown or hidden control's children changed with it: Qt tells of the
/// control only, and a reader would keep them as they were.
void TellShownWithChildren(QWidget* control);

/// Says a short text through the window's live line, without moving the focus, once the event
/// loop begins its next pass; what is announced before then is said with it, in order.
void Announce(QWidget* window, const QString& text);

/// A marked control that readers skip: it repeats what another control already says.
void HideFromReaders(QWidget* control);

} // namespace velantor
