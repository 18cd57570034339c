#pragma once
// What the desktop notification says about new mail: the check's status
// text (the count) as its summary, and the first messages' senders and
// subjects, taken from the header-window lines, as its body.
#include <QString>
#include <string>

#include "core/ports/translator.h"
#include "core/session/header_lines.h"

namespace prv {

struct NewMailNotice {
    QString summary;
    QString body;  // one line per message: "sender: subject"
};

NewMailNotice newMailNotice(const std::string& statusText, const HeaderLines& lines, Translator& tr,
                            int messages = 3);

}  // namespace prv
