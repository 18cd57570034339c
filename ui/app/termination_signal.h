#pragma once
// SIGTERM and SIGINT end the program as the Close command does: through the
// event loop, so that the windows are destroyed in order.
#include <QObject>

class QSocketNotifier;

namespace prv {

class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received();

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace prv
