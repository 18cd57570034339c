#pragma once
// Settings of the program itself rather than of its user: the hosts it talks
// to on its own behalf. Read from "prvln32.ini" in the program directory
// (section "Program"), then from the one in the settings directory, so that
// tests and users can point them elsewhere. Hosts may carry ":port".
#include <string>

namespace prv {

struct ProgramOptions {
    std::string newsHost = "news.parvolant.invalid";
    std::string supportAddress;  // send-to-author mail; empty: the menu offers none
    std::string homePage = "http://www.parvolant.invalid/";
    std::string defaultSmtpHost = "mail.parvolant.invalid";    // offered when none is set
    std::string netAddressPop3Host = "pop.netaddress.invalid";  // kind "N" with no server

    // Hotmail: the home web host serves the log-in page (also to the browser);
    // the mail domain completes the users' addresses.
    std::string hotmailHost = "www.hotmail.invalid";
    std::string hotmailMailDomain = "hotmail.invalid";

    // Yahoo: the log-in form is posted to the log-in host; its "done" address
    // names the edit host; a redirect to the portal host goes to the mail
    // start host instead (which the browser opens too); an inbox link without
    // a host goes to the default mail host.
    std::string yahooLoginHost = "login.yahoo.invalid";
    std::string yahooEditHost = "edit.yahoo.invalid";
    std::string yahooPortalHost = "www.yahoo.invalid";
    std::string yahooMailStartHost = "mail.yahoo.invalid";
    std::string yahooDefaultMailHost = "inbox.mail.yahoo.invalid";
    std::string yahooMailDomain = "yahoo.invalid";
    // Once the PEM certificates the Exchange (IMAP) connections trusted. Still
    // read, so that files that have it load, but no longer used: IMAP trusts
    // as POP3 does (the system's authorities, SSL_CERT_FILE's, and the
    // certificates the user accepted).
    std::string imapTrustFile;
};

}  // namespace prv
