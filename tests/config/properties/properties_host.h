/*
 * Lets tests drive the real TfrmSettings without a user or a main window. RecordingHost owns the
 * model and the services the dialog works on, and OpenDialog builds the dialog over it with
 * ScriptedPrompts in the user's place. A test first prepares the host's settings, registry and
 * files, because the dialog reads them while it is constructed. It then acts on controls through
 * find and checks the model, the host's events or the prompts' log. The dialog keeps using the
 * host, so the host must be declared first and outlive it.
 */
#pragma once
// A properties host over a real settings model, a file-backed registry in a
// private directory, a real window language and a fixed list of dial-up
// entries; it records what the dialog asked of the program. The prompts
// answer in place of the user and record what was shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widgets/language/window_language.h"
#include "config/properties/properties_prompts.h"
#include "config/properties/tfrm_settings.h"
#include "platform/language/language_library.h"
#include "platform/registry/file_registry.h"
#include "tests/support/temp_dir.h"
#include "widgets/ports/properties_port.h"

namespace prv::test {

// Stands in for dialling: nothing is dialled, and the callbacks run inside connect and hangUp,
// before those return.
class ListedDialUp final : public DialUp {
public:
    bool load() override { return true; }
    void connect(const std::string&, const std::string&, DialDone done) override { done(""); }
    bool isOnline() override { return false; }
    bool dialledByUs() const override { return false; }
    void hangUp(HangUpDone done) override { done(" "); }
    // Returns a copy, so a test that wants other entries changes the member through listedDialUp()
    // before it opens the dialog.
    std::vector<std::string> listEntries() override { return entries; }
    std::vector<std::string> entries{"Office", "Home ISP"};
};

// The dialog owns this object, so what it records goes to a Log that the test keeps and can still
// read once the dialog is gone.
class ScriptedPrompts final : public PropertiesPrompts {
public:
    struct Log {
        std::vector<std::string> messages;
        std::vector<std::string> questions;
        std::deque<bool> answers;  // Yes when none is left
        // Used from the front, one for each call. An empty queue gives nullopt, as does a queued
        // nullopt.
        std::deque<std::optional<std::string>> chosenFiles;
        std::vector<std::string> chooserStarts;
        std::vector<int> helpContexts;
    };
    explicit ScriptedPrompts(Log& log) : log_(log) {}

    void inform(const std::string& text) override { log_.messages.push_back(text); }
    bool askYesNo(const std::string& caption, const std::string& text) override {
        // Caption and text are joined into one string, so a test compares both at once.
        log_.questions.push_back(caption + "|" + text);
        if (log_.answers.empty()) return true;
        const bool answer = log_.answers.front();
        log_.answers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseFile(BrowseFilter filter, const std::string& startFile) override {
        // Logs the filter's numeric value, a space and the start file; the entry is made even when
        // no file is then chosen.
        log_.chooserStarts.push_back(std::to_string(static_cast<int>(filter)) + " " + startFile);
        if (log_.chosenFiles.empty()) return std::nullopt;
        auto chosen = log_.chosenFiles.front();
        log_.chosenFiles.pop_front();
        return chosen;
    }
    void showHelp(int context) override { log_.helpContexts.push_back(context); }

private:
    // Only a reference, so the log must live longer than the prompts and the dialog that owns
    // them.
    Log& log_;
};

// Requests to the program become short strings in events, kept in call order so that tests can
// check sequence as well as content.
class RecordingHost final : public PropertiesHost {
public:
    // programDir: where language libraries and "defsett.ini" lie; a private
    // directory when empty.
    explicit RecordingHost(std::string programDir = {})
        : programDir_(programDir.empty() ? dir_.path().string() + "/program/" : std::move(programDir)),
          programPath_(programDir_ + "prvln32"),
          dataDir_(dir_.path().string() + "/"),
          library_(programDir_),
          language_(library_, programDir_),
          registry_(dir_.file("registry.ini")) {
        // Needed for the private directory, which does not exist yet; for a directory that is
        // already there the call changes nothing. A directory passed in must end with a slash,
        // since file names are appended directly.
        std::filesystem::create_directories(programDir_);
        options_.defaultSmtpHost = "smtp.default.example";
        // Starting values for all tests; one that needs others sets them before it creates the
        // dialog.
        model_.settings.iCheckTime = 5;
        model_.settings.iEndTime = 24;
        model_.rejectReplyText = "Subject: Go away\r\nLine one\r\n\r\n";
    }

    SettingsModel& model() override { return model_; }
    // Only counts the calls; nothing is written, so tests look at the model itself.
    void saveSettings() override { ++saves; }
    Translator& translator() override { return library_; }
    WindowLanguage& language() override { return language_; }
    Registry& registry() override { return registry_; }
    DialUp& dialUp() override { return dialUp_; }
    const ProgramOptions& options() const override { return options_; }
    const std::string& programDir() const override { return programDir_; }
    const std::string& programPath() const override { return programPath_; }
    const std::string& dataDir() const override { return dataDir_; }
    Clock& clock() override { return clock_; }
    void setPropertiesOpen(bool open) override { events.push_back(open ? "open" : "not open"); }
    void startProgram(const std::string& command) override { events.push_back("program " + command); }
    void playSoundOnce(const std::string& file) override { events.push_back("sound " + file); }
    void playVideo(const std::string& file) override { events.push_back("video " + file); }
    void showAboutModal() override { events.push_back("about"); }
    void setHeaderListUserDrawn(bool userDrawn) override {
        events.push_back(userDrawn ? "user drawn" : "standard drawn");
    }
    void setMainWindowSizable(bool sizable) override { events.push_back(sizable ? "sizable" : "fixed"); }
    void setPagerMenuVisible(bool visible) override { events.push_back(visible ? "pager menu" : "no pager menu"); }
    void endProgram() override { events.push_back("end program"); }
    QWidget* mainWindow() override { return nullptr; }

    LanguageLibrary& library() { return library_; }
    FileRegistry& fileRegistry() { return registry_; }
    ListedDialUp& listedDialUp() { return dialUp_; }
    // The dialog sees the options as const through the port; this gives tests a way to change
    // them.
    ProgramOptions& mutableOptions() { return options_; }

    int saves = 0;
    std::vector<std::string> events;

private:
    // Members are initialised in the order declared here, and the paths, library_ and registry_
    // are built from dir_ and programDir_. Being first, dir_ is also destroyed last, after
    // everything that uses its files.
    TempDir dir_{"prv-properties"};
    SettingsModel model_;
    std::string programDir_;
    std::string programPath_;
    std::string dataDir_;
    LanguageLibrary library_;
    WindowLanguage language_;
    FileRegistry registry_;
    ListedDialUp dialUp_;
    ProgramOptions options_;
    ManualClock clock_{45000.5};
};

// A dialog over a host, with its prompts and its closed callback counted.
struct OpenDialog {
    // The dialog gets a reference to prompts and a callback that captures this, so the object must
    // stay where it was built.
    explicit OpenDialog(RecordingHost& host)
        : dialog(std::make_unique<TfrmSettings>(host, [this] { ++closedCalls; },
                                                std::make_unique<ScriptedPrompts>(prompts))) {}
    // The callback is delivered from the event loop.
    void deliverClosed() { QCoreApplication::sendPostedEvents(); }

    // Searches children at every depth and matches type as well as name; a base class such as
    // QWidget finds a control of any kind. A miss is recorded as a failure and null is returned,
    // as ASSERT_NE cannot be used in a function that returns a value.
    template <class T>
    T* find(const char* name) const {
        T* child = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // This and closedCalls must stay above dialog: both are then ready while its constructor asks
    // questions, and both still exist while it is destroyed.
    ScriptedPrompts::Log prompts;
    int closedCalls = 0;
    std::unique_ptr<TfrmSettings> dialog;
};

}  // namespace prv::test
