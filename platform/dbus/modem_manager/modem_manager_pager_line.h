#pragma once
// The pager's voice call through ModemManager on the system bus. The pager
// entry is a mobile-broadband profile of NetworkManager: its telephone
// number is the pager service's, and its modem (by the profile's device
// identifier or interface, else the first modem that has voice) places the
// call. The digits go as DTMF tones once the call is answered.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/ports/dial_up.h"

namespace prv {

class NetworkManagerDialUp;

class ModemManagerPagerLine final : public QObject, public PagerLine, protected QDBusContext {
    Q_OBJECT
public:
    // A call not answered by then is given up.
    static constexpr int kAnswerTimeoutMs = 60000;

    // profiles may be null (no NetworkManager): then no entry has a number.
    ModemManagerPagerLine(QDBusConnection bus, const NetworkManagerDialUp* profiles, QObject* parent = nullptr);

    void checkLine(const std::string& entry, LineChecked done) override;
    void call(const std::string& entry, const std::string& digits, CallDone done) override;
    void hangUp(std::function<void()> done) override;

private slots:
    void callStateSignal(int oldState, int newState, uint reason);

private:
    struct Modem {
        QString path;
        bool hasVoice = false;
        int state = 0;
        int calls = 0;
        QString deviceIdentifier;
        QString primaryPort;
    };
    struct Target {
        QString error;  // empty: number and modem found
        QString number;
        Modem modem;
    };
    // Finds the modem and number of the entry, then runs `then`.
    void findTarget(const std::string& entry, std::function<void(const Target&)> then);
    void callStateIs(int state);
    void callFinished(const std::string& errorText);

    QDBusConnection bus_;
    const NetworkManagerDialUp* profiles_;
    QString modem_;  // of the call under way
    QString call_;
    std::string digits_;
    CallDone callDone_;
    QTimer answerTimer_;
};

}  // namespace prv
