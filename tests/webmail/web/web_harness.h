#pragma once
// One web mailbox "Box" (index 0) checked through a recording channel, as
// the check cycle hands it over: its "Logging in..." line is posted, then the
// session starts. The services' hosts are test names.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_line.h"
#include "tests/support/session_env_fixture.h"
#include "tests/webmail/web/web_transcript.h"
#include "webmail/mailboxes/web_mailboxes.h"

namespace prv::test {

inline ProgramOptions webTestOptions() {
    ProgramOptions o;
    o.hotmailHost = "home.example";
    o.hotmailMailDomain = "hotmail.example";
    o.yahooLoginHost = "login.yahoo.example";
    o.yahooEditHost = "edit.yahoo.example";
    o.yahooPortalHost = "www.yahoo.example";
    o.yahooMailStartHost = "mail.yahoo.example";
    o.yahooDefaultMailHost = "inbox.yahoo.example";
    o.yahooMailDomain = "yahoo.example";
    return o;
}

class WebHarness {
public:
    explicit WebHarness(char kindCode, std::string_view server = "") {
        MailboxRecord& box = f.addMailbox("Box", kindCode, "jo", "pw");
        box.sServer = server;
        SettingsRecord& s = f.model.settings;
        s.bGetHeaders = 1;
        s.bShowTo = s.bShowFrom = s.bShowDate = s.bShowSubject = 1;
        s.bShowDeleted = 1;
    }

    MailboxRecord& mailbox() { return f.model.mailboxes[0]; }

    void start() {
        f.lines.post("Box  ( Logging in... )", 10000);
        web.session().start(0, f.env, channel);
    }

    ::testing::AssertionResult replay(std::string_view transcript, Feeding feeding = Feeding::Whole) {
        return replayWebTranscript(transcript, channel, web.session(), feeding);
    }

    std::vector<Line> lines() const { return postedLines(f.lines); }
    std::vector<std::string> storeTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < f.currentStore.size(); ++i) out.push_back(f.currentStore.entryText(i));
        return out;
    }

    SessionEnvFixture f;
    ProgramOptions options = webTestOptions();
    WebFakeChannel channel;
    WebMailboxes web{options};
};

// Runs the check once per way of feeding the packets, each on a fresh harness.
inline void forEachFeeding(const std::function<void(Feeding)>& run) {
    for (Feeding feeding : {Feeding::Whole, Feeding::ByteByByte, Feeding::Split}) {
        SCOPED_TRACE(feedingName(feeding));
        run(feeding);
    }
}

// The form header block as the transcript shows a POST's lines, from
// "Accept" to "Host".
inline std::string formHeaderLines(std::string_view host) {
    return "P: Accept: application/msword, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
           "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\n"
           "P: Accept-Language: sv\n"
           "P: Content-Type: application/x-www-form-urlencoded\n"
           "P: Accept-Encoding: gzip, deflate\n"
           "P: User-Agent: Mozilla/4.0 (compatible; MSIE 4.01; Windows NT)\n"
           "P: Host: " + std::string(host) + "\n";
}

}  // namespace prv::test
