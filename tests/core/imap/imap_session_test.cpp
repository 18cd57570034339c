/*
 * Runs whole IMAP sessions against scripted servers and checks what the session sends, what it
 * tells its owner and how it ends. In a transcript the S: lines are what the server sends and the
 * C: lines what the session must have sent by then; consecutive C: lines are commands sent without
 * waiting for an answer. A test sets the owner's folders and verdict, starts the session, replays
 * the transcript, and then reads the recorded events and the channel's counters. Where a script
 * would be too long, a small server class makes up the answers and counts round trips. The last
 * tests keep a folder open with IDLE.
 */
#include "core/imap/imap_session.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/imap/imap_harness.h"

namespace prv {
namespace {

using test::Feeding;
using test::FolderChecked;
using test::ImapHarness;
using test::kAllFeedings;

// STARTTLS, the capabilities asked again under TLS, AUTHENTICATE PLAIN with
// its initial response, the listing, two folders checked, one message
// removed with UID EXPUNGE.
constexpr const char* kCheck = R"(
    S: * OK [CAPABILITY IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE IDLE LITERAL+ STARTTLS AUTH=PLAIN] ready
    C: a1 STARTTLS
    S: a1 OK Begin TLS negotiation now.
    C: a2 CAPABILITY
    S: * CAPABILITY IMAP4rev1 SASL-IR ID ENABLE IDLE AUTH=PLAIN
    S: a2 OK Pre-login capabilities listed, post-login capabilities have more.
    C: a3 AUTHENTICATE PLAIN AGJvYgBzZWNyZXQ=
    S: a3 OK [CAPABILITY IMAP4rev1 SASL-IR ID ENABLE IDLE SORT UIDPLUS LIST-EXTENDED] Logged in
    C: a4 LIST "" "*"
    S: * LIST (\HasChildren \Noselect) "/" Archive
    S: * LIST (\HasNoChildren) "/" "Archive/2024"
    S: * LIST (\HasNoChildren \Sent) "/" Sent
    S: * LIST (\HasNoChildren) "/" inbox
    S: a4 OK List completed (0.001 + 0.000 secs).
    C: a5 EXAMINE "INBOX"
    C: a6 UID SEARCH UNSEEN UNDELETED
    S: * FLAGS (\Answered \Flagged \Deleted \Seen \Draft)
    S: * OK [PERMANENTFLAGS ()] Read-only mailbox.
    S: * 3 EXISTS
    S: * 0 RECENT
    S: * OK [UIDVALIDITY 1700000000] UIDs valid
    S: * OK [UIDNEXT 9] Predicted next UID
    S: a5 OK [READ-ONLY] Examine completed (0.001 + 0.000 secs).
    S: * SEARCH 7 4
    S: a6 OK Search completed (0.001 + 0.000 secs).
    C: a7 UID FETCH 4,7 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS ($FIELDS)]<0.65536> BODY.PEEK[TEXT]<0.40>)
    S: * 2 FETCH (UID 4 RFC822.SIZE 321 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> {51}
    S: From: Alice <alice@example.org>
    S: Subject: Hello
    S:
    S:  BODY[TEXT]<0> {30}
    S: first body line
    S: second line
    S: )
    S: * 3 FETCH (UID 7 RFC822.SIZE 99 INTERNALDATE " 2-Feb-2024 08:30:00 +0100" BODY[HEADER.FIELDS ($FIELDS)]<0> {26}
    S: From: spam@example.net
    S:
    S:  BODY[TEXT]<0> "")
    S: a7 OK Fetch completed (0.001 + 0.000 secs).
    C: a8 SELECT "INBOX"
    C: a9 UID STORE 7 +FLAGS.SILENT (\Deleted)
    C: a10 UID EXPUNGE 7
    S: * OK [UIDVALIDITY 1700000000] UIDs valid
    S: a8 OK [READ-WRITE] Select completed.
    S: a9 OK Store completed.
    S: * 3 EXPUNGE
    S: a10 OK Expunge completed.
    C: a11 EXAMINE "Archive/2024"
    C: a12 UID SEARCH UNSEEN UNDELETED
    S: a11 OK [READ-ONLY] Examine completed.
    S: * SEARCH
    S: a12 OK Search completed.
    C: a13 LOGOUT
    S: * BYE Logging out
    S: a13 OK Logout completed.
)";

// The outcome kCheck must have however its bytes were cut. An ASSERT that fails here leaves this
// function but not the test that called it, so a caller that loops has to look at HasFailure()
// itself.
void expectCheck(const ImapHarness& h, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(h.events.listed.size(), 4u);
    EXPECT_EQ(h.events.listed[0].name, "Archive");
    EXPECT_FALSE(h.events.listed[0].selectable);
    EXPECT_EQ(h.events.listed[1].delimiter, '/');
    EXPECT_EQ(h.events.listed[2].specialUse, "\\Sent");
    EXPECT_EQ(h.events.listed[3].name, "INBOX");  // any case of INBOX is INBOX

    // The server found "7 4", yet the session asks for 4,7, so UID 4 comes first.
    ASSERT_EQ(h.events.messages.size(), 2u);
    const ImapMessageFacts& first = h.events.messages[0];
    EXPECT_EQ(first.uid, 4u);
    EXPECT_EQ(first.uidValidity, 1700000000u);
    EXPECT_EQ(first.size, 321u);
    EXPECT_EQ(first.internalDate, "01-Jan-2024 10:00:00 +0000");
    // The announced 51 bytes are 33 and 16 for the two lines with their CR LF and 2 for the blank
    // line, which stays part of the header.
    EXPECT_EQ(first.header, "From: Alice <alice@example.org>\r\nSubject: Hello\r\n\r\n");
    EXPECT_EQ(first.textStart, "first body line\r\nsecond line\r\n");
    EXPECT_EQ(h.events.messages[1].uid, 7u);
    // The date is kept as the server wrote it, with the space before a one-digit day.
    EXPECT_EQ(h.events.messages[1].internalDate, " 2-Feb-2024 08:30:00 +0100");
    EXPECT_EQ(h.events.messages[1].textStart, "");

    // Each entry holds the folder's index in the listing, the number of messages found, the UIDs
    // removed and those that should have gone but did not. INBOX was listed last, at 3, and still
    // comes before Archive/2024 at 1: the order is that of events.check.
    EXPECT_EQ(h.events.checked, (std::vector<FolderChecked>{{3, 2, {7}, {}}, {1, 0, {}, {}}}));
    EXPECT_EQ(h.events.ends, 1);
    EXPECT_EQ(h.events.end->reason, ImapEndReason::Done);
    EXPECT_EQ(h.channel.tlsStarts, 1);
    EXPECT_EQ(h.channel.closedOrderly, 1);
    EXPECT_EQ(h.channel.closedNow, 0);
}

// Sets up the owner that kCheck was written for: two folders, a verdict that rejects UID 7 by its
// sender and keeps UID 4, STARTTLS, and the first 40 bytes of each text, seen in the transcript as
// BODY.PEEK[TEXT]<0.40>. Changing one of them means changing kCheck too.
ImapHarness& checking(ImapHarness& h) {
    h.events.check = {"INBOX", "Archive/2024"};
    h.events.verdict = [](const ImapMessageFacts& m) {
        return m.header.find("spam@") != std::string::npos ? ImapVerdict::Remove : ImapVerdict::Keep;
    };
    h.start(ConnectionSecurity::StartTls, 40);
    return h;
}

TEST(ImapSession, ChecksTheChosenFoldersAndRemovesWhatTheOwnerRejects) {
    for (Feeding feeding : kAllFeedings) {
        ImapHarness h;
        checking(h);
        ASSERT_TRUE(h.replay(kCheck, feeding));
        expectCheck(h, test::feedingName(feeding));
    }
}

// A link may cut the server's bytes anywhere: inside a literal, between its
// "{n}" and the CR LF, between CR and LF. Every cut gives the same check.
TEST(ImapSession, EveryPacketSizeGivesTheSameCheck) {
    // At the size of the longest packet nothing is cut any more, so larger sizes would add
    // nothing. The $FIELDS placeholder is expanded first, because the lengths that count are those
    // really sent.
    std::size_t longest = 0;
    for (const test::TranscriptTurn& turn : test::parseTranscript(test::expandFields(kCheck))) {
        longest = std::max(longest, turn.serverPacket.size());
    }
    for (std::size_t size = 1; size <= longest; ++size) {
        ImapHarness h;
        checking(h);
        ASSERT_TRUE(h.replayInPieces(kCheck, size)) << size << "-byte packets";
        expectCheck(h, std::to_string(size) + "-byte packets");
        // Stops at the first size that fails; the same fault would otherwise be reported again for
        // size after size.
        if (HasFailure()) return;
    }
}

// Without UIDPLUS an EXPUNGE removes every message marked \Deleted, also
// those another client marked: it is sent only when no other is marked.
TEST(ImapSession, WithoutUidPlusExpungesOnlyWhenNoOtherMessageIsMarkedDeleted) {
    // deletedSearch is the answer to UID SEARCH DELETED, rest the conversation that must follow
    // from it.
    struct Case {
        const char* name;
        const char* deletedSearch;
        const char* rest;
        FolderChecked checked;
    };
    // The message to remove is UID 5. If it is marked already, or nothing is, EXPUNGE can hit
    // nothing else and goes out together with the STORE. If UID 2 is marked, neither command is
    // sent and 5 is reported as not removed. The tagged answer decides what counts as removed: in
    // the second case no untagged EXPUNGE comes and 5 still counts, while in the last one the
    // STORE went through but the NO leaves 5 among those not removed.
    const Case cases[] = {
        {"only ours", "* SEARCH 5",
         R"(C: a8 UID STORE 5 +FLAGS.SILENT (\Deleted)
            C: a9 EXPUNGE
            S: a8 OK Store completed.
            S: * 1 EXPUNGE
            S: a9 OK Expunge completed.
            C: a10 LOGOUT
            S: a10 OK bye)",
         {0, 1, {5}, {}}},
        {"none marked yet", "* SEARCH",
         R"(C: a8 UID STORE 5 +FLAGS.SILENT (\Deleted)
            C: a9 EXPUNGE
            S: a8 OK Store completed.
            S: a9 OK Expunge completed.
            C: a10 LOGOUT
            S: a10 OK bye)",
         {0, 1, {5}, {}}},
        {"another one marked", "* SEARCH 2",
         R"(C: a8 LOGOUT
            S: a8 OK bye)",
         {0, 1, {}, {5}}},
        {"expunge refused", "* SEARCH",
         R"(C: a8 UID STORE 5 +FLAGS.SILENT (\Deleted)
            C: a9 EXPUNGE
            S: a8 OK Store completed.
            S: a9 NO Expunge failed.
            C: a10 LOGOUT
            S: a10 OK bye)",
         {0, 1, {}, {5}}},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            ImapHarness h;
            h.events.verdict = [](const ImapMessageFacts&) { return ImapVerdict::Remove; };
            h.start();
            // The capabilities after log-in name no UIDPLUS. SELECT and UID SEARCH DELETED go out
            // together, but STORE has to wait for the search result, unlike in kCheck, where
            // SELECT, STORE and UID EXPUNGE are sent in one go.
            const std::string transcript = std::string(R"(
                S: * OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready
                C: a1 AUTHENTICATE PLAIN AGJvYgBzZWNyZXQ=
                S: a1 OK [CAPABILITY IMAP4rev1] Logged in
                C: a2 LIST "" "*"
                S: * LIST () "." INBOX
                S: a2 OK done
                C: a3 EXAMINE "INBOX"
                C: a4 UID SEARCH UNSEEN UNDELETED
                S: a3 OK done
                S: * SEARCH 5
                S: a4 OK done
                C: a5 UID FETCH 5 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS ($FIELDS)]<0.65536>)
                S: * 1 FETCH (UID 5 RFC822.SIZE 10 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> {2}
                S:
                S: )
                S: a5 OK done
                C: a6 SELECT "INBOX"
                C: a7 UID SEARCH DELETED
                S: a6 OK [READ-WRITE] done
                S: )") + c.deletedSearch + R"(
                S: a7 OK done
                )" + c.rest;
            ASSERT_TRUE(h.replay(transcript, feeding));
            EXPECT_EQ(h.events.checked, std::vector<FolderChecked>{c.checked});
            EXPECT_EQ(h.reason(), ImapEndReason::Done);
        }
    }
}

TEST(ImapSession, LogsInByLoginOrPlainAsTheServerOffers) {
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        const char* transcript;
    };
    // PLAIN is taken when offered, with its response on the command line under SASL-IR and
    // otherwise after the server's "+"; LOGIN is used when PLAIN is not offered. An OK that
    // carries no CAPABILITY code makes the session ask for the capabilities. The third user name
    // is written as two literals because a "b" straight after \xB6 would be read as a further hex
    // digit. In the last case the late PREAUTH arrives while CAPABILITY is under way, and no
    // log-in follows.
    const Case cases[] = {
        {"PLAIN without SASL-IR waits for the server's go-ahead", "bob", "secret", R"(
            S: * OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready
            C: a1 AUTHENTICATE PLAIN
            S: +
            C: AGJvYgBzZWNyZXQ=
            S: a1 OK done
            C: a2 CAPABILITY
            S: * CAPABILITY IMAP4rev1
            S: a2 OK done
            C: a3 LIST "" "*"
        )"},
        {"LOGIN quotes what needs it", "b\"ob", "se\\cret", R"(
            S: * OK ready
            C: a1 CAPABILITY
            S: * CAPABILITY IMAP4rev1
            S: a1 OK done
            C: a2 LOGIN "b\"ob" "se\\cret"
            S: a2 OK [CAPABILITY IMAP4rev1] Logged in
            C: a3 LIST "" "*"
        )"},
        {"PLAIN carries what LOGIN cannot", "b\xC3\xB6" "b", "x\ny", R"(
            S: * OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready
            C: a1 AUTHENTICATE PLAIN AGLDtmIAeAp5
            S: a1 OK [CAPABILITY IMAP4rev1] done
            C: a2 LIST "" "*"
        )"},
        {"PREAUTH needs no log-in", "bob", "secret", R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1] welcome back
            C: a1 LIST "" "*"
        )"},
        {"PREAUTH after an untagged OK is still the greeting", "bob", "secret", R"(
            S: * OK [ALERT] Filesystem notification initialization error
            C: a1 CAPABILITY
            S: * PREAUTH Ready.
            S: * CAPABILITY IMAP4rev1 ENABLE UTF8=ACCEPT
            S: a1 OK CAPABILITY completed
            C: a2 LIST "" "*"
        )"},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            ImapHarness h;
            // begin() is called directly because each case brings its own user and password.
            h.session.begin({ConnectionSecurity::None, c.user, c.password});
            ASSERT_TRUE(h.replay(c.transcript, feeding));
            // The transcripts stop with LIST or an earlier step's last command just sent, so a
            // session that ended here would have given up by itself.
            EXPECT_TRUE(h.session.running());
        }
    }
}

// Each way a check cannot go on ends it with its reason and the server's
// words; where the connection is still sound the session logs out.
TEST(ImapSession, EveryFailureEndsWithItsReason) {
    // response is the text the owner must be given with the reason. loggedOut tells an orderly
    // close after LOGOUT from closing at once.
    struct Case {
        const char* name;
        ConnectionSecurity security;
        const char* transcript;
        ImapEndReason reason;
        const char* response;
        bool loggedOut;
    };
    // A tagged refusal is passed on with its NO or BAD, a BYE by its text alone. STARTTLS is sent
    // even when the greeting does not offer it, and once it is refused no log-in is tried in the
    // clear. In "folder gone" EXAMINE and the search went out together, so the BAD for a3 arrives
    // after LOGOUT was sent; it must not replace the reason set by a2.
    const Case cases[] = {
        {"wrong password", ConnectionSecurity::None, R"(
            S: * OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready
            C: a1 AUTHENTICATE PLAIN AGJvYgBzZWNyZXQ=
            S: a1 NO [AUTHENTICATIONFAILED] Authentication failed.
            C: a2 LOGOUT
            S: * BYE
            S: a2 OK bye
        )", ImapEndReason::Refused, "NO [AUTHENTICATIONFAILED] Authentication failed.", true},
        {"log-in disabled without PLAIN", ConnectionSecurity::None, R"(
            S: * OK [CAPABILITY IMAP4rev1 LOGINDISABLED] ready
            C: a1 LOGOUT
            S: a1 OK bye
        )", ImapEndReason::Refused, "LOGINDISABLED", true},
        {"greeting BYE", ConnectionSecurity::None, R"(
            S: * BYE Too many connections
        )", ImapEndReason::Unavailable, "Too many connections", false},
        {"STARTTLS not offered", ConnectionSecurity::StartTls, R"(
            S: * OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready
            C: a1 STARTTLS
            S: a1 BAD Unknown command
            C: a2 LOGOUT
            S: a2 OK bye
        )", ImapEndReason::TlsUnavailable, "BAD Unknown command", true},
        {"STARTTLS refused", ConnectionSecurity::StartTls, R"(
            S: * OK [CAPABILITY IMAP4rev1 STARTTLS] ready
            C: a1 STARTTLS
            S: a1 BAD not now
            C: a2 LOGOUT
            S: a2 OK bye
        )", ImapEndReason::TlsUnavailable, "BAD not now", true},
        {"PREAUTH in the clear when TLS is required", ConnectionSecurity::StartTls, R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1 STARTTLS] hi
        )", ImapEndReason::TlsUnavailable, "PREAUTH", false},
        {"folder gone", ConnectionSecurity::None, R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1] hi
            C: a1 LIST "" "*"
            S: * LIST () "/" INBOX
            S: a1 OK done
            C: a2 EXAMINE "INBOX"
            C: a3 UID SEARCH UNSEEN UNDELETED
            S: a2 NO [NONEXISTENT] Mailbox doesn't exist: INBOX
            C: a4 LOGOUT
            S: a3 BAD No mailbox selected
            S: a4 OK bye
        )", ImapEndReason::FolderFailed, "NO [NONEXISTENT] Mailbox doesn't exist: INBOX", true},
        {"listing refused", ConnectionSecurity::None, R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1] hi
            C: a1 LIST "" "*"
            S: a1 NO busy
            C: a2 LOGOUT
            S: a2 OK bye
        )", ImapEndReason::CommandFailed, "NO busy", true},
        {"a tag never sent", ConnectionSecurity::None, R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1] hi
            C: a1 LIST "" "*"
            S: a9 OK done
        )", ImapEndReason::ProtocolError, "a9 OK done", false},
        {"data before the greeting", ConnectionSecurity::None, R"(
            S: * 3 EXISTS
        )", ImapEndReason::ProtocolError, "* 3 EXISTS", false},
        {"not IMAP at all", ConnectionSecurity::None, R"(
            S: +OK POP3 ready
        )", ImapEndReason::ProtocolError, "", false},
    };
    for (const Case& c : cases) {
        for (Feeding feeding : kAllFeedings) {
            SCOPED_TRACE(std::string(c.name) + ", " + test::feedingName(feeding));
            ImapHarness h;
            h.start(c.security);
            ASSERT_TRUE(h.replay(c.transcript, feeding));
            ASSERT_EQ(h.events.ends, 1);
            EXPECT_EQ(h.events.end->reason, c.reason);
            // An empty response in a ProtocolError case means that the words are not checked. For
            // other reasons an empty one would still be compared.
            if (c.reason != ImapEndReason::ProtocolError || *c.response) {
                EXPECT_EQ(h.events.end->response, c.response);
            }
            // Each case must close the connection exactly once, in one way or the other.
            EXPECT_EQ(h.channel.closedOrderly, c.loggedOut ? 1 : 0);
            EXPECT_EQ(h.channel.closedNow, c.loggedOut ? 0 : 1);
            EXPECT_FALSE(h.session.running());
        }
    }
}

// "* OK" responses without a tag can come at any time; a BYE before the end
// is told by the close that follows it.
TEST(ImapSession, ServerClosingEarlyEndsWithItsByeText) {
    ImapHarness h;
    h.start();
    ASSERT_TRUE(h.replay(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1] hi
        C: a1 LIST "" "*"
        S: * OK [ALERT] maintenance soon
        S: * BYE shutting down
    )", Feeding::Whole));
    // The BYE alone does not end the session; its text is kept until the connection is reported
    // closed.
    EXPECT_TRUE(h.session.running());
    h.session.closed();
    EXPECT_EQ(h.reason(), ImapEndReason::Closed);
    EXPECT_EQ(h.events.end->response, "shutting down");
    // The session is over, so there is nothing to abort and the answer is false.
    EXPECT_FALSE(h.session.abort());
}

TEST(ImapSession, AConnectionClosedWhileClosingEndsTheSessionOnce) {
    ImapHarness h;
    // closed() comes back into the session while it is itself closing the connection after LOGOUT.
    // The end must be told once and stay Done; handling the inner call as a new event would report
    // a second end, or Closed.
    h.channel.whenClosing = [&h] { h.session.closed(); };
    h.start();
    ASSERT_TRUE(h.replay(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1] hi
        C: a1 LIST "" "*"
        S: a1 OK done
        C: a2 LOGOUT
        S: * BYE
        S: a2 OK bye
    )", Feeding::Whole));
    EXPECT_EQ(h.events.ends, 1);
    EXPECT_EQ(h.reason(), ImapEndReason::Done);
}

TEST(ImapSession, AbortClosesAtOnceAndSaysNothingMore) {
    ImapHarness h;
    h.start();
    ASSERT_TRUE(h.replay(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1] hi
        C: a1 LIST "" "*"
    )", Feeding::Whole));
    EXPECT_TRUE(h.session.abort());
    EXPECT_EQ(h.reason(), ImapEndReason::Aborted);
    EXPECT_EQ(h.channel.closedNow, 1);
    // The answer to the LIST still under way when abort() was called. In a running session it
    // would lead to the next command; here nothing may be sent and no second end told.
    h.feed("* LIST () \"/\" INBOX\r\na1 OK done\r\n");
    EXPECT_TRUE(h.channel.takeSent().empty());
    EXPECT_EQ(h.events.ends, 1);
}

// LIST-STATUS gives each folder's unseen count and id with the listing: a
// folder with nothing unseen is not opened at all.
TEST(ImapSession, ListStatusSkipsFoldersWithNothingUnseen) {
    for (Feeding feeding : kAllFeedings) {
        ImapHarness h;
        // Both folders are asked for, and INBOX, with nothing unseen, is still reported as checked
        // with a count of 0 though it is never opened.
        h.events.check = {"INBOX", "Lists/rust"};
        h.start(ConnectionSecurity::None, 0, false);
        // The items of a STATUS may come in either order, and the folder name may be quoted or
        // not; each answer still has to find its folder.
        ASSERT_TRUE(h.replay(R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1 LIST-STATUS OBJECTID] hi
            C: a1 LIST "" "*" RETURN (STATUS (UNSEEN MAILBOXID))
            S: * LIST (\HasNoChildren) "/" INBOX
            S: * STATUS INBOX (UNSEEN 0 MAILBOXID (F6352ae03))
            S: * LIST (\HasNoChildren) "/" "Lists/rust"
            S: * STATUS "Lists/rust" (MAILBOXID (Fe3b1c0a9) UNSEEN 2)
            S: a1 OK done
            C: a2 EXAMINE "Lists/rust"
            C: a3 UID SEARCH UNSEEN UNDELETED
            S: a2 OK done
            S: * SEARCH 11 12
            S: a3 OK done
            C: a4 LOGOUT
            S: a4 OK bye
        )", feeding));
        ASSERT_EQ(h.events.listed.size(), 2u);
        EXPECT_EQ(h.events.listed[0].mailboxId, "F6352ae03");
        EXPECT_EQ(h.events.listed[0].unseen, 0);
        EXPECT_EQ(h.events.listed[1].mailboxId, "Fe3b1c0a9");
        EXPECT_EQ(h.events.listed[1].unseen, 2);
        // Headers not wanted: counted, not fetched.
        EXPECT_EQ(h.events.checked, (std::vector<FolderChecked>{{0, 0, {}, {}}, {1, 2, {}, {}}}));
        EXPECT_TRUE(h.events.messages.empty());
    }
}

// OBJECTID without LIST-STATUS: every folder's STATUS goes out at once, so
// the ids cost one round trip however many folders there are.
TEST(ImapSession, MailboxIdsComeFromStatusSentTogether) {
    ImapHarness h;
    // With no folder to check, the session lists, completes the ids and logs out.
    h.events.check = {};
    h.start();
    // Shared cannot be selected and is not asked for its id. The answers come in the opposite
    // order, so a tag has to be matched to its own command. The NO to a2 leaves INBOX without an
    // id and the session still ends as Done, whereas a NO to LIST would end it as failed.
    ASSERT_TRUE(h.replay(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1 OBJECTID] hi
        C: a1 LIST "" "*"
        S: * LIST () "/" INBOX
        S: * LIST (\Noselect) "/" Shared
        S: * LIST () "/" "Shared/a b"
        S: a1 OK done
        C: a2 STATUS "INBOX" (MAILBOXID)
        C: a3 STATUS "Shared/a b" (MAILBOXID)
        S: * STATUS "Shared/a b" (MAILBOXID (M2))
        S: a3 OK done
        S: a2 NO no status for you
        C: a4 LOGOUT
        S: a4 OK bye
    )", Feeding::Whole));
    ASSERT_EQ(h.events.listed.size(), 3u);
    EXPECT_EQ(h.events.listed[0].mailboxId, "");
    EXPECT_EQ(h.events.listed[2].mailboxId, "M2");
    EXPECT_EQ(h.reason(), ImapEndReason::Done);
}

// A MAILBOXID that is no id (a server has sent raw bytes there when asked
// for UNSEEN with it) is not kept: each folder's id is asked for alone.
TEST(ImapSession, IdsThatAreNotIdsAreAskedForAgain) {
    ImapHarness h;
    h.events.check = {};
    h.start();
    // Kept apart and joined in below because a raw string literal would take \x81 as four plain
    // characters.
    const std::string garbage = "k\x81L\xbbTV";
    // Just the id is dropped from the bad STATUS: its UNSEEN 2 stays. Work has a usable id, so
    // INBOX is the one folder asked about again.
    ASSERT_TRUE(h.replay(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1 LIST-STATUS OBJECTID] hi
        C: a1 LIST "" "*" RETURN (STATUS (UNSEEN MAILBOXID))
        S: * LIST (\HasNoChildren) "/" INBOX
        S: * STATUS INBOX (MAILBOXID ()" + garbage + R"() UNSEEN 2)
        S: * LIST (\HasNoChildren) "/" Work
        S: * STATUS Work (MAILBOXID (yjhda2biqucoo634q1fwz8rg) UNSEEN 1)
        S: a1 OK done
        C: a2 STATUS "INBOX" (MAILBOXID)
        S: * STATUS INBOX (MAILBOXID (otgber5yso3uieeez4yb6idf))
        S: a2 OK done
        C: a3 LOGOUT
        S: a3 OK bye
    )", Feeding::Whole));
    ASSERT_EQ(h.events.listed.size(), 2u);
    EXPECT_EQ(h.events.listed[0].mailboxId, "otgber5yso3uieeez4yb6idf");
    EXPECT_EQ(h.events.listed[0].unseen, 2);
    EXPECT_EQ(h.events.listed[1].mailboxId, "yjhda2biqucoo634q1fwz8rg");
}

// Every code of every response is read: a MAILBOXID among others, in the
// untagged OKs of EXAMINE, is the folder's id.
TEST(ImapSession, MailboxIdIsReadWhereverItStandsAmongTheCodes) {
    ImapHarness h;
    h.start();
    ASSERT_TRUE(h.replay(std::string(test::kInboxOpening) + R"(
        S: * OK [UIDVALIDITY 42] Ok
        S: * OK [MAILBOXID (F0a1b2c3)] Ok
        S: * OK [UIDNEXT 3] Ok
        S: * OK [HIGHESTMODSEQ 9] Ok
        S: * OK [URLMECH INTERNAL] Ok
        S: a2 OK [READ-ONLY] Ok
        S: * SEARCH
        S: a3 OK done
        C: a4 LOGOUT
        S: a4 OK bye
    )", Feeding::Whole));
    // The id arrives with EXAMINE, after the listing, so it is read from the session's own
    // folders.
    EXPECT_EQ(h.session.folders()[0].mailboxId, "F0a1b2c3");
}

// The owner's Stop ends the walk: nothing is removed, the session logs out.
TEST(ImapSession, StopEndsTheWalkAndLogsOut) {
    ImapHarness h;
    h.events.verdict = [](const ImapMessageFacts&) { return ImapVerdict::Stop; };
    h.start();
    ASSERT_TRUE(h.replay(std::string(test::kInboxOpening) + R"(
        S: a2 OK done
        S: * SEARCH 1 2
        S: a3 OK done
        C: a4 UID FETCH 1:2 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS ($FIELDS)]<0.65536>)
        S: * 1 FETCH (UID 1 RFC822.SIZE 1 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> "")
        S: * 2 FETCH (UID 2 RFC822.SIZE 1 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> "")
        S: a4 OK done
        C: a5 LOGOUT
        S: a5 OK bye
    )", Feeding::Whole));
    // The data of UID 2 still arrives after the verdict on UID 1, but the owner is not shown it.
    // The folder was not finished, so it is not reported as checked either.
    EXPECT_EQ(h.events.messages.size(), 1u);
    EXPECT_TRUE(h.events.checked.empty());
    EXPECT_EQ(h.reason(), ImapEndReason::Stopped);
}

// A server may split one message's data over several FETCH responses, send
// flag changes between them, and leave out a message expunged meanwhile.
TEST(ImapSession, FetchDataInPiecesIsJoinedAndMissingMessagesAreNotCounted) {
    ImapHarness h;
    h.start();
    // UID 3 first comes with its size alone and waits for its date and header, so UID 5, complete
    // in one response, is told before it. The FLAGS response has no UID and belongs to no message
    // asked for. A header given as NIL counts as received. UID 9 never comes, and the NO at the
    // end does not fail the folder: 2 of the 3 are counted.
    ASSERT_TRUE(h.replay(std::string(test::kInboxOpening) + R"(
        S: a2 OK done
        S: * SEARCH 3 5 9
        S: a3 OK done
        C: a4 UID FETCH 3,5,9 (UID RFC822.SIZE INTERNALDATE BODY.PEEK[HEADER.FIELDS ($FIELDS)]<0.65536>)
        S: * 1 FETCH (UID 3 RFC822.SIZE 30)
        S: * 2 FETCH (FLAGS (\Seen))
        S: * 2 FETCH (UID 5 RFC822.SIZE 50 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> NIL FLAGS ())
        S: * 1 FETCH (UID 3 INTERNALDATE "01-Jan-2024 10:00:00 +0000" BODY[HEADER.FIELDS ($FIELDS)]<0> "Subject: x")
        S: * 3 EXPUNGE
        S: a4 NO Some messages could not be fetched
        C: a5 LOGOUT
        S: a5 OK bye
    )", Feeding::Whole));
    ASSERT_EQ(h.events.messages.size(), 2u);
    EXPECT_EQ(h.events.messages[0].uid, 5u);
    EXPECT_EQ(h.events.messages[1].uid, 3u);
    EXPECT_EQ(h.events.messages[1].size, 30u);
    EXPECT_EQ(h.events.messages[1].header, "Subject: x");
    EXPECT_EQ(h.events.checked, (std::vector<FolderChecked>{{0, 2, {}, {}}}));
}

// A server that answers whatever the session sent in one packet: each packet
// is one round trip.
class AnsweringServer {
public:
    AnsweringServer(int folders, int unreadPerFolder, std::string capabilities)
        : folders_(folders), unread_(unreadPerFolder), capabilities_(std::move(capabilities)) {}

    // Takes a line of the form "tag command". A continuation line has no tag and would not fit,
    // which is why both tests offer SASL-IR: the PLAIN response then travels on the AUTHENTICATE
    // line. Commands without a branch of their own, such as EXAMINE, get just the tagged OK.
    std::string answer(const std::string& line) {
        const std::string tag = line.substr(0, line.find(' '));
        const std::string command = line.substr(tag.size() + 1);
        std::string out;
        if (command.starts_with("LIST")) {
            for (int f = 0; f < folders_; ++f) out += "* LIST (\\HasNoChildren) \"/\" \"Folder " + std::to_string(f) + "\"\r\n";
        } else if (command.starts_with("STATUS")) {
            // Sends the folder name back as it was quoted: 7 is the length of "STATUS ", and the
            // name runs up to the " (" before the items. The id is built from the tag, so each
            // folder gets a different one.
            out += "* STATUS " + command.substr(7, command.find(" (") - 7) + " (MAILBOXID (F" + tag + "))\r\n";
        } else if (command.starts_with("UID SEARCH")) {
            out += "* SEARCH";
            for (int u = 1; u <= unread_; ++u) out += " " + std::to_string(u);
            out += "\r\n";
        } else if (command.starts_with("UID FETCH")) {
            // Answers with all unread messages without looking at the UIDs asked for, which fits
            // as long as the session fetches a folder in one command. The literal sizes are taken
            // from the strings, so the texts can be changed freely.
            for (int u = 1; u <= unread_; ++u) {
                const std::string header = "From: sender" + std::to_string(u) + "@example.org\r\nSubject: note\r\n\r\n";
                const std::string text = "Hello,\r\nthis is message " + std::to_string(u) + ".\r\n";
                out += "* " + std::to_string(u) + " FETCH (UID " + std::to_string(u) +
                       " RFC822.SIZE 500 INTERNALDATE \"01-Jan-2024 10:00:00 +0000\" BODY[HEADER.FIELDS (FROM)]<0> {" +
                       std::to_string(header.size()) + "}\r\n" + header + " BODY[TEXT]<0> {" +
                       std::to_string(text.size()) + "}\r\n" + text + ")\r\n";
            }
        } else if (command.starts_with("LOGOUT")) {
            out += "* BYE\r\n";
        }
        // The CAPABILITY code in the answer to the log-in spares the session a CAPABILITY command,
        // which would cost one more round trip.
        return out + tag + " OK [CAPABILITY " + capabilities_ + "] done\r\n";
    }

    // Runs the session to its end; the number of round trips.
    int run(ImapHarness& h) {
        // The greeting is not counted, as it answers nothing.
        h.feed("* OK [CAPABILITY " + capabilities_ + "] ready\r\n");
        int trips = 0;
        while (h.session.running()) {
            const std::vector<std::string> sent = h.channel.takeSent();
            // A session that runs but has sent nothing would wait forever; leaving the loop lets
            // the test fail on the reason instead of hanging.
            if (sent.empty()) break;
            std::string packet;
            // All lines sent since the last packet are answered in one, so commands sent together
            // cost a single trip.
            for (const std::string& line : sent) packet += answer(line);
            ++trips;
            h.feed(packet);
        }
        return trips;
    }

private:
    int folders_;
    int unread_;
    std::string capabilities_;
};

// 1,000 unread messages in 20 folders, with their first lines: two round
// trips a folder (EXAMINE with SEARCH, then FETCH), plus log-in, listing and
// logout.
TEST(ImapSession, RoundTripsAreTwoPerFolderPlusAConstant) {
    ImapHarness h;
    // The names must be those AnsweringServer lists.
    for (int f = 0; f < 20; ++f) h.events.check.push_back("Folder " + std::to_string(f));
    h.start(ConnectionSecurity::None, 2048);
    AnsweringServer server(20, 50, "IMAP4rev1 AUTH=PLAIN SASL-IR UIDPLUS");
    const int trips = server.run(h);
    EXPECT_EQ(h.reason(), ImapEndReason::Done);
    EXPECT_EQ(h.events.messages.size(), 1000u);
    EXPECT_EQ(h.events.checked.size(), 20u);
    EXPECT_EQ(h.events.messages.back().textStart, "Hello,\r\nthis is message 50.\r\n");
    // AUTHENTICATE, LIST and LOGOUT take one trip each and the 20 folders two each, 43 in all.
    // Fewer would be fine.
    EXPECT_LE(trips, 2 * 20 + 3);
}

// 100,000 folders with OBJECTID: the ids cost one round trip, and no folder
// is opened to learn its id.
TEST(ImapSession, IdsOfManyFoldersCostOneRoundTrip) {
    ImapHarness h;
    h.events.check = {};
    h.start();
    // Without LIST-STATUS the ids cannot come with the listing, so each folder needs a STATUS of
    // its own.
    AnsweringServer server(100000, 0, "IMAP4rev1 AUTH=PLAIN SASL-IR OBJECTID");
    const int trips = server.run(h);
    EXPECT_EQ(h.reason(), ImapEndReason::Done);
    ASSERT_EQ(h.events.listed.size(), 100000u);
    EXPECT_FALSE(h.events.listed.back().mailboxId.empty());
    EXPECT_EQ(trips, 4);  // log-in, LIST, every STATUS, LOGOUT
}

}  // namespace
}  // namespace prv

namespace prv {
namespace {

using test::Feeding;
using test::ImapHarness;

// A harness whose session asks for a watch instead of a check. The session has begun once the
// object exists, so the tests go straight to the greeting without start().
struct IdleHarness : ImapHarness {
    IdleHarness() {
        session.begin({ConnectionSecurity::None, "bob", "secret", true, 0, true});
    }
};

// RFC 2177: INBOX opened and watched; new mail is told as it comes, the
// watch is renewed with DONE and IDLE, and ends with DONE and LOGOUT.
TEST(ImapIdle, WatchesTheFolderAndTellsOfNewMail) {
    for (Feeding feeding : test::kAllFeedings) {
        SCOPED_TRACE(test::feedingName(feeding));
        IdleHarness h;
        // Sent is listed first, but INBOX is the one opened, and no search follows EXAMINE as it
        // would in a check. The counts include one that is no news: after 4 EXISTS and an EXPUNGE,
        // 3 EXISTS only confirms what is left.
        ASSERT_TRUE(h.replay(R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1 IDLE] hi
            C: a1 LIST "" "*"
            S: * LIST () "/" Sent
            S: * LIST () "/" INBOX
            S: a1 OK done
            C: a2 EXAMINE "INBOX"
            S: * 3 EXISTS
            S: a2 OK [READ-ONLY] done
            C: a3 IDLE
            S: + idling
            S: * 4 EXISTS
            S: * 1 EXPUNGE
            S: * 3 EXISTS
            S: * 5 EXISTS
        )", feeding));
        EXPECT_EQ(h.events.checked.size(), 0u);
        EXPECT_TRUE(h.session.idling());
        // DONE carries no tag and ends the running IDLE. The new IDLE may go out only after the
        // tagged OK for the old one, so it appears in the next transcript and not together with
        // DONE.
        h.session.renewIdle();
        EXPECT_EQ(h.channel.takeSent(), std::vector<std::string>{"DONE"});
        ASSERT_TRUE(h.replay(R"(
            S: a3 OK Idle completed.
            C: a4 IDLE
            S: + idling
        )", feeding));
        // The same DONE as for a renewal, but now the tagged OK is followed by LOGOUT.
        h.session.stopIdle();
        EXPECT_EQ(h.channel.takeSent(), std::vector<std::string>{"DONE"});
        ASSERT_TRUE(h.replay(R"(
            S: a4 OK Idle completed.
            C: a5 LOGOUT
            S: a5 OK bye
        )", feeding));
        EXPECT_EQ(h.reason(), ImapEndReason::Done);
    }
}

TEST(ImapIdle, NewMailIsToldOnlyWhileIdling) {
    // Counts how often the watch is told to be running and notes the folder index of each piece of
    // news, so both number and place can be compared.
    struct Watch : test::RecordingEvents {
        int idled = 0;
        std::vector<std::size_t> news;
        void idling() override { ++idled; }
        void newMail(std::size_t folder) override { news.push_back(folder); }
    };
    Watch events;
    test::ImapChannel channel;
    ImapSession session(channel, events);
    session.begin({ConnectionSecurity::None, "bob", "secret", true, 0, true});
    // The message count goes 7, 8, 7, 8, 9, 10, and each of the four rises is told once. The OK
    // for a3 comes without a DONE from the session, which answers it with a new IDLE.
    ASSERT_TRUE(test::replayTranscript(R"(
        S: * PREAUTH [CAPABILITY IMAP4rev1 IDLE] hi
        C: a1 LIST "" "*"
        S: * LIST () "/" INBOX
        S: a1 OK done
        C: a2 EXAMINE "INBOX"
        S: * 7 EXISTS
        S: a2 OK done
        C: a3 IDLE
        S: + idling
        S: * 8 EXISTS
        S: * 1 EXPUNGE
        S: * 8 EXISTS
        S: a3 OK the server ends it itself
        C: a4 IDLE
        S: * 9 EXISTS
        S: + idling
        S: * 10 EXISTS
    )", channel, [&](std::string_view d) { session.receive(d); }, Feeding::Whole));
    // One for each "+" of the server; sending IDLE does not count yet.
    EXPECT_EQ(events.idled, 2);
    // 7 were there when the folder opened; 8 after an expunge is new again,
    // and so is 9 before the renewed IDLE was taken.
    EXPECT_EQ(events.news, (std::vector<std::size_t>{0, 0, 0, 0}));
}

TEST(ImapIdle, WithoutIdleOrWhenTheConnectionDropsTheWatchEnds) {
    {
        IdleHarness h;
        // Without the capability INBOX is not even opened. The session logs out in order, yet the
        // reason tells the owner that no watch is possible.
        ASSERT_TRUE(h.replay(R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1] hi
            C: a1 LIST "" "*"
            S: * LIST () "/" INBOX
            S: a1 OK done
            C: a2 LOGOUT
            S: a2 OK bye
        )", Feeding::Whole));
        EXPECT_EQ(h.reason(), ImapEndReason::IdleUnavailable);
    }
    {
        IdleHarness h;
        ASSERT_TRUE(h.replay(R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1 IDLE] hi
            C: a1 LIST "" "*"
            S: * LIST () "/" INBOX
            S: a1 OK done
            C: a2 EXAMINE "INBOX"
            S: a2 OK done
            C: a3 IDLE
            S: + idling
            S: * BYE Server shutting down
        )", Feeding::Whole));
        h.session.closed();
        EXPECT_EQ(h.reason(), ImapEndReason::Closed);
        EXPECT_EQ(h.events.end->response, "Server shutting down");
    }
    {
        // Stopped before the server took the IDLE: DONE follows its "+".
        IdleHarness h;
        ASSERT_TRUE(h.replay(R"(
            S: * PREAUTH [CAPABILITY IMAP4rev1 IDLE] hi
            C: a1 LIST "" "*"
            S: * LIST () "/" INBOX
            S: a1 OK done
            C: a2 EXAMINE "INBOX"
            S: a2 OK done
            C: a3 IDLE
        )", Feeding::Whole));
        h.session.stopIdle();
        // The stop is remembered, not lost: the "+" below brings out the DONE, and the tagged OK
        // then brings LOGOUT instead of another IDLE.
        EXPECT_TRUE(h.channel.takeSent().empty());
        ASSERT_TRUE(h.replay(R"(
            S: + idling
            C: DONE
            S: a3 OK done
            C: a4 LOGOUT
        )", Feeding::Whole));
    }
}

}  // namespace
}  // namespace prv
