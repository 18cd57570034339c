#pragma once
// The real desktop program on the offscreen platform: a private program
// directory with small tray pictures, a private settings directory and
// registry file, and the program's modal dialogs answered by the test.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/clock.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/registry/file_registry.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "ui/main_window/desktop_program.h"
#include "ui/main_window/task_icon.h"
#include "ui/main_window/tfrm_head.h"

namespace prv::test {

// Answers the modal dialogs the program runs, in order; a dialog nobody
// expected is recorded and rejected, so a test never hangs on one.
class ModalAnswerer {
public:
    using Answer = std::function<void(QDialog&)>;

    ModalAnswerer() {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerOne(); });
        poll_.start();
    }
    void expect(Answer answer) { answers_.push_back(std::move(answer)); }
    int answered() const { return answered_; }
    bool allAnswered() const { return answers_.empty(); }
    const std::vector<QString>& unexpected() const { return unexpected_; }

private:
    void answerOne() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (answers_.empty()) {
            unexpected_.push_back(dialog->windowTitle());
            dialog->reject();
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        ++answered_;
        answer(*dialog);
    }

    QTimer poll_;
    std::deque<Answer> answers_;
    std::vector<QString> unexpected_;
    int answered_ = 0;
};

// A stand-in for the properties dialog: a plain window the test closes.
// Like the real dialog it tells the host while it is open, which keeps the
// schedule from starting a check meanwhile.
class StandInProperties final : public PropertiesDialog {
public:
    StandInProperties(PropertiesHost& h, std::function<void()> c)
        : host(h), closed([this, c = std::move(c)] {
              host.setPropertiesOpen(false);
              c();
          }) {
        window.setObjectName(QStringLiteral("frmSettings"));
        host.setPropertiesOpen(true);
    }
    void showDialog() override {
        window.show();
        ++shows;
    }
    QWidget* widget() override { return &window; }

    PropertiesHost& host;
    std::function<void()> closed;
    QWidget window;
    int shows = 0;
};

inline void writeIcon(const std::string& path, QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "ICO")) << path;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"nomail.ico", "gotmail.ico", "disabled.ico", "nonet.ico",
                                 "prvlant0.ico", "prvlant1.ico", "prvlant2.ico", "prvlant3.ico",
                                 "gotmail1.ico", "gotmail2.ico"}) {
            writeIcon(programFile(name), QColor(40, 90, 160));
        }
        SettingsRecord& s = model.settings;
        s.iCheckTime = 60;
        s.iTimeOut = 60;
        s.iEndTime = 24;
        s.bWeekends = 1;
        s.bGetHeaders = 1;
        s.bShowFrom = s.bShowTo = s.bShowSubject = s.bShowDate = 1;
        s.bUserDrawn = 1;
        s.iWaitMinutes = 60;  // no check of its own during a test
        s.bWinSizable = 1;
        s.iHeadWidth = 500;
        s.iHeadHeight = 320;
        s.iHeadLeft = 20;
        s.iHeadTop = 30;
        s.bHeadersHidden = 1;
        for (auto& day : s.abScheduleDays) day = 1;
    }

    void TearDown() override {
        program.reset();
        EXPECT_TRUE(modals.unexpected().empty())
            << "unexpected dialog: " << modals.unexpected().front().toStdString();
    }

    std::string programFile(const std::string& name) const { return programDir.file(name); }
    std::string dir(const TempDir& d) const { return d.path().string() + "/"; }

    // Builds the program over the model as the test left it and starts it.
    void startProgram() {
        DesktopContext context{dir(programDir), dir(programDir) + "prvln32", dir(dataDir), model, store,
                               library, registry, clock, options, false, factory, accounts,
                               [this] { return trayPresent; }, kTrayRecheckMs};
        program = std::make_unique<DesktopProgram>(std::move(context));
        QObject::connect(&tray(), &TaskIcon::iconChanged,
                         [this](const QString& path) { shown.push_back(QFileInfo(path).fileName().toStdString()); });
        program->start();
    }

    // A factory that records the stand-in dialogs it makes.
    void useStandInProperties() {
        factory = [this](PropertiesHost& host, std::function<void()> closed) {
            auto dialog = std::make_unique<StandInProperties>(host, std::move(closed));
            made.push_back(dialog.get());
            if (onPropertiesMade) onPropertiesMade(*dialog);
            return dialog;
        };
    }

    TfrmHead& head() { return program->window(); }
    TaskIcon& tray() { return head().taskIcon(); }
    CheckCycle& cycle() { return head().cycle(); }
    std::string iconName() { return QFileInfo(QString::fromStdString(tray().iconFile())).fileName().toStdString(); }
    void trayEvent(QSystemTrayIcon::ActivationReason reason) { emit tray().trayIcon().activated(reason); }

    QAction& item(const char* name) {
        auto* action = head().trayMenu().menu->findChild<QAction*>(QLatin1String(name));
        if (!action) throw std::runtime_error(std::string("no menu item ") + name);
        return *action;
    }
    template <class T>
    T& control(const char* name) {
        auto* found = head().findChild<T*>(QLatin1String(name));
        if (!found) throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }

    MailboxRecord& addMailbox(const std::string& name, const std::string& user, const std::string& password,
                              int port) {
        MailboxRecord box{};
        box.sName = name;
        box.cKind = 'P';
        box.sUser = user;
        box.sPass = password;
        box.sServer = "127.0.0.1:" + std::to_string(port);
        model.mailboxes.push_back(box);
        return model.mailboxes.back();
    }

    bool waitForCheckToEnd() {
        return waitUntil([this] { return !cycle().running() && cycle().socketMode() == SocketMode::Idle; });
    }

    TempDir programDir{"prv-head-program"};
    TempDir dataDir{"prv-head-data"};
    TempDir settingsDir{"prv-head-settings"};
    SystemClock clock;
    LanguageLibrary library{dir(programDir)};
    FileRegistry registry{settingsDir.file("registry.ini")};
    SettingsModel model;
    ProgramOptions options = [] {
        ProgramOptions o;
        o.supportAddress = "author@maker.example";
        return o;
    }();
    bool trayPresent = true;  // what the program finds when it asks for a system tray
    static constexpr int kTrayRecheckMs = 200;  // the tests flip trayPresent, which raises no event
    SettingsStore store{dir(settingsDir), library};
    PropertiesDialogFactory factory;
    std::vector<StandInProperties*> made;
    std::function<void(StandInProperties&)> onPropertiesMade;
    MailClientAccounts* accounts = nullptr;
    ModalAnswerer modals;
    std::vector<std::string> shown;  // tray pictures in the order shown
    std::unique_ptr<DesktopProgram> program;
};

}  // namespace prv::test
