// SIGTERM, SIGINT and SIGHUP, as at logout or Ctrl+C in the terminal, close the window as its
// close button does, so that its job ends and its temporary folders go with it.
#pragma once

#include <QObject>

class QWidget;

namespace velantor::material_window {

class TTerminationWatch : public QObject {
    Q_OBJECT
public:
    /// Closes window on the signals for as long as this object lives; a child of window.
    explicit TTerminationWatch(QWidget* window);
    ~TTerminationWatch() override; ///< the signals' default actions again
};

} // namespace velantor::material_window
