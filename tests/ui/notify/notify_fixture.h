#pragma once
// A Notifier on a fake main window, with the beep, the program starts and the
// wave players recorded, and a temporary directory of sound files.
#include <QApplication>
#include <QLabel>
#include <QString>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ports/translator.h"
#include "core/settings/settings_model.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/notify/recording_players.h"
#include "ui/notify/notifier.h"
#include "ui/notify/tfrm_notif.h"

// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace prv::test {

class FakeHost final : public NotificationHost {
public:
    void acknowledge() override { ++acknowledged; }
    void showHeadersWin() override { ++headersShown; }
    int acknowledged = 0;
    int headersShown = 0;
};

class NotifyFixture {
public:
    explicit NotifyFixture(WindowLanguage* language = nullptr) { makeNotifier(language); }
    ~NotifyFixture() { notifier.reset(); settle(); }

    void makeNotifier(WindowLanguage* language = nullptr) {
        notifier = std::make_unique<Notifier>(host, model, tr, language, nullptr);
        notifier->setWavePlayerFactory(players.factory());
        notifier->setBeep([this] { ++beeps; });
        notifier->setProgramStarter([this](std::string_view command) { started.emplace_back(command); });
    }

    // A file of that name in the temporary directory.
    std::string file(const std::string& name, const std::string& content = "RIFF") const {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }

    TempDir dir{"prv-notify"};
    FakeHost host;
    SettingsModel model;
    IdentityTranslator tr;
    RecordingPlayers players;
    int beeps = 0;
    std::vector<std::string> started;
    std::unique_ptr<Notifier> notifier;
};

// The message windows that exist (at most one is expected).
inline std::vector<TfrmNotif*> messageWindows() {
    std::vector<TfrmNotif*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<TfrmNotif*>(w)) found.push_back(m);
    }
    return found;
}

inline QLabel* messageLabel(TfrmNotif* window) {
    return window ? window->findChild<QLabel*>(QStringLiteral("Label1")) : nullptr;
}

}  // namespace prv::test
