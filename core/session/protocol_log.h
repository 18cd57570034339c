#pragma once
// The protocol log "prvln32a.log": every line sent and received, when the
// program was started with "/logall".
#include <string>
#include <string_view>

#include "core/base/private_file.h"

namespace prv {

class Clock;

class ProtocolLog {
public:
    ProtocolLog() = default;  // off
    // `report` hears once when a line cannot be written (the log is a link
    // or not a regular file, the disk is full); the check goes on.
    ProtocolLog(std::string path, const Clock* clock, FileProblemReport report = {})
        : path_(std::move(path)), clock_(clock), report_(std::move(report)) {}

    bool enabled() const { return clock_ != nullptr && !path_.empty(); }
    // "hh:mm:ss TAG  nnnnn  text": the socket number right-aligned in 5 places.
    // What was sent ("SND") is logged with its form secrets masked.
    void log(std::string_view tag, int socketNumber, std::string_view text) const;

    static std::string formatLine(std::string_view time, std::string_view tag, int socketNumber,
                                  std::string_view text);
    // A form post as the log shows it: the value of each password field of
    // its body is "xxxxxx", as the secret of PASS and APOP is. Other texts
    // are returned as they are.
    static std::string maskedFormPost(std::string_view sent);

private:
    std::string path_;
    const Clock* clock_ = nullptr;
    FileProblemReport report_;
    mutable bool reported_ = false;
};

}  // namespace prv
