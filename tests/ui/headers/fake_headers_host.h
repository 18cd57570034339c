/*
 * Answers the view from public fields and turns its requests into counters and lists. A test fills
 * the settings, lines and store, sets the two state flags, lets the view act and then reads what
 * was recorded. Nothing resets the records, so counts add up over the host's whole life. The codes
 * made at the end tie a posted line to its mailbox and message.
 */
#pragma once
// A headers host over real settings, lines and header store that records
// what the view asked of the program.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/headers/headers_host.h"

namespace prv::test {

// Translates a few label words, so that tests see which words the view
// looks for; every other text stays English.
class LabelTranslator final : public Translator {
public:
    std::unordered_map<std::string, std::string> words;
    // The match is exact: with "From" listed, "From:" with its colon comes back unchanged.
    std::string translate(std::string_view english) override {
        const auto it = words.find(std::string(english));
        return it != words.end() ? it->second : std::string(english);
    }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

// The accessors return references to the fields themselves, so a change made by the test is seen
// at the view's next call, and what the view writes can be read straight from the fields.
class FakeHeadersHost : public HeadersHost {
public:
    SettingsModel settingsModel;
    HeaderLines headerLines;
    HeaderStore store;
    LabelTranslator tr;
    ProgramOptions programOptions;
    bool running = false;
    bool propertiesAreOpen = false;

    int acknowledged = 0;
    int hidden = 0;
    int videoStops = 0;
    int saves = 0;
    int updateCaptions = 0;
    std::vector<std::string> started;
    std::vector<std::pair<int, std::string>> endedSessions;
    std::vector<std::pair<std::string, std::string>> clientUpdates;  // mailbox name, program

    SettingsModel& model() override { return settingsModel; }
    const HeaderLines& lines() const override { return headerLines; }
    HeaderStore& headerStore() override { return store; }
    Translator& translator() override { return tr; }
    const ProgramOptions& options() const override { return programOptions; }
    bool checkRunning() const override { return running; }
    bool propertiesOpen() const override { return propertiesAreOpen; }
    // Only noted: no session ends and no line changes.
    void endMailboxSession(int m, const std::string& reason) override {
        endedSessions.emplace_back(m, reason);
    }
    void acknowledge() override { ++acknowledged; }
    void hideHeadersWin() override { ++hidden; }
    void stopVideo() override { ++videoStops; }
    void startProgram(const std::string& command) override { started.push_back(command); }
    void saveSettings() override { ++saves; }
    void showUpdateCaptions() override { ++updateCaptions; }
    void updateMailClientAccount(const MailboxRecord& mailbox, const std::string& program) override {
        clientUpdates.emplace_back(mailbox.sName.str(), program);
    }

    // A mailbox's place in the list is its index, so the first one added is 0. Use the returned
    // reference before adding another mailbox, as the list may move its records when it grows.
    MailboxRecord& addMailbox(const std::string& name, char kindLetter = kind::Pop3) {
        MailboxRecord record{};
        record.sName.assign(name);
        record.cKind = kindLetter;
        settingsModel.mailboxes.push_back(record);
        return settingsModel.mailboxes.back();
    }
};

// Mailbox 0, message 0 gives 10001, and mailbox 3, message 0 gives 40001. A heading uses the bare
// 10000, 20000 and so on. Message indexes must stay below 9999: in mailbox 0 that one would give
// 20000, the heading code of mailbox 1.
inline int messageCode(int mailbox, int message) { return (mailbox + 1) * 10000 + message + 1; }

}  // namespace prv::test
