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

/// The text that a reader reads out of a marked control, line by line (a text interface).
void SetReadableText(QWidget* control, const QString& text);

/// For a marked scroll bar: its value is reported as position / divisor, so that the value is
/// the one the window shows (MHz for the frequency bar). The value text is its description.
void SetValueDivisor(QWidget* bar, int divisor);

/// A marked control that readers skip: it repeats what another control already says.
void HideFromReaders(QWidget* control);

} // namespace velantor
