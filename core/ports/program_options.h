#pragma once
// Settings of the program itself rather than of its user: the hosts it talks
// to on its own behalf. Read from "prvln32.ini" in the program directory
// (section "Program"), so that tests can point them at loopback.
#include <string>

namespace prv {

struct ProgramOptions {
    std::string newsHost = "news.parvolant.invalid";          // may carry ":port"
    std::string supportAddress = "support@parvolant.invalid";  // send-to-author mail
    std::string homePage = "http://www.parvolant.invalid/";
    std::string defaultSmtpHost = "mail.parvolant.invalid";    // offered when none is set
    std::string netAddressPop3Host = "pop.netaddress.invalid";  // kind "N" with no server
    std::string hotmailHost = "hotmail.invalid";
    std::string yahooHost = "login.yahoo.invalid";
    // PEM certificates the Exchange (IMAP) connections trust; empty for the
    // system's trust store.
    std::string imapTrustFile;
};

}  // namespace prv
