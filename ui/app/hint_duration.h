#pragma once
// Hints stay shown for 30 seconds, long enough to read the longer ones.
#include <QObject>

namespace prv {

class HintDuration : public QObject {
    Q_OBJECT
public:
    static constexpr int kMilliseconds = 30000;
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace prv
