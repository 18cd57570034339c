#include "config/properties/render_pages.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include "config/language/window_language.h"
#include "config/properties/tfrm_settings.h"
#include "platform/language/language_library.h"
#include "platform/registry/file_registry.h"

namespace prv {

namespace {

class SampleDialUp final : public DialUp {
public:
    bool load() override { return true; }
    DialResult connect(const std::string&, const std::string&) override { return {}; }
    bool isOnline() override { return false; }
    void hangUp() override {}
    std::vector<std::string> listEntries() override { return {"Office", "Home ISP"}; }
};

// A program around the dialog that does nothing but hold sample settings.
class SampleHost final : public PropertiesHost {
public:
    explicit SampleHost(const std::string& scratch)
        : programDir_(scratch + "/"),
          programPath_(programDir_ + "prvln32"),
          library_(programDir_),
          language_(library_, programDir_),
          registry_(programDir_ + "registry.ini") {
        SettingsRecord& s = model_.settings;
        s.iCheckTime = 5;
        s.iEndTime = 24;
        s.iTimeOut = 30;
        s.iLoopWav = 30;
        s.iDialTime = 120;
        s.iReDialTime = 120;
        s.bBeep = 1;
        s.bGetHeaders = 1;
        s.bShowFrom = 1;
        s.bShowSubject = 1;
        s.bAnimatedIcons = 1;
        s.sEmailAddress = "ann@example.org";
        s.sSMTPServer = "smtp.example.org";
        s.sEmailProg = "/usr/bin/mail-client";
        s.sDialUpEntry = "Office";
        for (int day = 0; day < 7; ++day) s.abScheduleDays[day] = day < 5;
        s.adScheduleTimes[0][0] = 1.0 + 8.0 / 24.0;
        model_.rejectFromList = {"offers@spam.example", "news@spam.example"};
        model_.rejectReplyText = "Subject: Mail has bounced\r\nThis is an automatic response.\r\n";
        MailboxRecord box{};
        box.sName = "Work";
        box.sMailboxId = "sample1";
        box.cKind = kind::Pop3;
        box.sUser = "ann";
        box.sServer = "pop.example.org";
        box.sWave = " ";
        box.sAVI = " ";
        box.sEmailProg = " ";
        model_.mailboxes.push_back(box);
    }

    SettingsModel& model() override { return model_; }
    void saveSettings() override {}
    Translator& translator() override { return library_; }
    WindowLanguage& language() override { return language_; }
    Registry& registry() override { return registry_; }
    DialUp& dialUp() override { return dialUp_; }
    const ProgramOptions& options() const override { return options_; }
    const std::string& programDir() const override { return programDir_; }
    const std::string& programPath() const override { return programPath_; }
    const std::string& dataDir() const override { return programDir_; }
    Clock& clock() override { return clock_; }
    void setPropertiesOpen(bool) override {}
    void startProgram(const std::string&) override {}
    void playSoundOnce(const std::string&) override {}
    void playVideo(const std::string&) override {}
    void showAboutModal() override {}
    void setHeaderListUserDrawn(bool) override {}
    void setMainWindowSizable(bool) override {}
    void setPagerMenuVisible(bool) override {}
    void endProgram() override {}
    QWidget* mainWindow() override { return nullptr; }

private:
    SettingsModel model_;
    std::string programDir_;
    std::string programPath_;
    LanguageLibrary library_;
    WindowLanguage language_;
    FileRegistry registry_;
    SampleDialUp dialUp_;
    ProgramOptions options_;
    ManualClock clock_{45000.5};
};

class SilentPrompts final : public PropertiesPrompts {
public:
    void inform(const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> chooseFile(BrowseFilter, const std::string&) override { return std::nullopt; }
    void showHelp(int) override {}
};

const char* const kPageNames[] = {"mailboxes", "notifications", "checking", "addresses", "misc",
                                  "display",   "reject",        "important", "dialup",   "pager"};

}  // namespace

std::vector<std::string> renderPropertiesPages(const std::string& dir) {
    std::vector<std::string> written;
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir().mkpath(QString::fromStdString(dir))) return written;
    SampleHost host(scratch.path().toStdString());
    TfrmSettings dialog(host, {}, std::make_unique<SilentPrompts>());
    dialog.showDialog();
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = 0; tabs && page < tabs->count() && page < 10; ++page) {
        tabs->setCurrentIndex(page);
        const std::string file = dir + "/properties-" + std::to_string(page + 1) + "-" + kPageNames[page] + ".png";
        if (dialog.grab().save(QString::fromStdString(file))) written.push_back(file);
    }
    dialog.hide();
    return written;
}

}  // namespace prv
