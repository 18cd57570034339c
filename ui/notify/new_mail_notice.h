#pragma once
// What the desktop notification says about new mail: the check's status
// text (the count) as its summary; as its body, how many of the messages are
// new and the first of those, newest first, by sender and subject, taken
// from their header-window lines.
#include <QString>
#include <string>
#include <vector>

#include "core/ports/translator.h"
#include "core/session/header_lines.h"

namespace prv {

struct NewMailNotice {
    QString summary;
    QString body;  // "2 new messages", then one line per message: "sender: subject"
};

// `newMessages` as NewMessages found them; at most `named` are named.
NewMailNotice newMailNotice(const std::string& statusText, const HeaderLines& lines,
                            const std::vector<LineOwner>& newMessages, Translator& tr, int named = 3);

}  // namespace prv
