#pragma once
// Facts about the machine that mail sent by the program mentions.
#include <string>

namespace prv {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Name given in the SMTP greeting.
    virtual std::string localHostName() const = 0;
    // Operating-system text sent with mail to the author.
    virtual std::string versionText() const = 0;
    // Minutes the local time is ahead of UTC now, for the "Date:" of mail.
    virtual int utcOffsetMinutes() const;
    // A text no other mail from here has, for the left part of a Message-ID:
    // random, and the time.
    virtual std::string uniqueToken() const;
};

}  // namespace prv
