/*
 * Decides whether a message gets an automatic reply, finds the address for it and puts the reply
 * in the queue. queueAutoReply takes the address from autoReplyRecipient and the extra header
 * lines from autoReplyHeaders, then hands both to the queue. An address field goes through fixed
 * steps: comments are removed, the first mailbox is cut out, its address is taken from the
 * brackets or the bare text, and the result must pass a syntax check. The order matters, because
 * the later steps no longer know about comments. No state is kept between calls.
 */
#include "core/session/auto_reply.h"

#include <cctype>

#include "core/session/check_tally.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

bool isAtext(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isDotAtom(std::string_view s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Reading s[i + 1] stays in range because the last character is known not to be a dot.
        // "a.b" passes; "a..b" fails at the first of its two dots.
        if (s[i] == '.' ? s[i + 1] == '.' : !isAtext(s[i])) return false;
    }
    return true;
}

bool isQuotedLocalPart(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F || c == ' ' || c == '<' || c == '>') return false;
        // A backslash must have a character to escape before the closing quote. In "\" the only
        // character left is that quote, so the text is refused. Otherwise the index moves past the
        // escaped character.
        if (c == '\\' && ++i + 1 >= s.size()) return false;
    }
    return true;
}

// A host name (RFC 5321 "Domain") or an address literal "[...]".
bool isMailDomain(std::string_view s) {
    if (s.size() > 2 && s.front() == '[' && s.back() == ']') {
        for (const char c : s.substr(1, s.size() - 2)) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ':') return false;
        }
        return true;
    }
    if (s.empty() || s.size() > 253) return false;
    std::size_t labelStart = 0;
    // The loop runs one step past the end, so that the end closes a label just as a dot does.
    // "mail.example" is checked as "mail" and "example"; "example." ends in an empty label and is
    // refused. A single label such as "localhost" is accepted.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != '.') {
            if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '-') return false;
            continue;
        }
        const std::string_view label = s.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        labelStart = i + 1;
    }
    return true;
}

std::optional<std::string> checkedAddrSpec(std::string_view spec) {
    // The last "@" divides the address, since a quoted local part may hold one itself:
    // "a@b"@example.org has the domain example.org.
    const std::size_t at = spec.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view local = spec.substr(0, at);
    const std::string_view domain = spec.substr(at + 1);
    if (!(isDotAtom(local) || isQuotedLocalPart(local)) || !isMailDomain(domain)) return std::nullopt;
    return std::string(spec);
}

// The field with comments removed and runs of white space (folding
// included) made one blank, quoted strings kept as they are.
std::string withoutComments(std::string_view field) {
    std::string out;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escaped character must not act as a quote or a parenthesis. Within quotes the pair is
        // copied unchanged; within a comment both characters are dropped, so "\)" does not end the
        // comment.
        if (c == '\\' && (quoted || depth > 0) && i + 1 < field.size()) {
            if (quoted) out.append(field.substr(i, 2));
            ++i;
            continue;
        }
        if (depth > 0) {
            // Comments nest, so the depth is counted: "(a (b) c)" ends only at the second closing
            // parenthesis. One that is never closed swallows the rest of the field.
            if (c == '(') ++depth;
            if (c == ')') --depth;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') {
            ++depth;
            // A comment still separates words: "a(x)b" becomes "a b", not "ab".
            out.push_back(' ');
            continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank && !quoted) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// The first mailbox of a list: up to the first comma outside quotes and
// angle brackets; a group's display name ("name:") is skipped.
std::string_view firstMailbox(std::string_view field) {
    bool quoted = false;
    bool angled = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && quoted) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '<') {
            angled = true;
        } else if (!quoted && c == '>') {
            angled = false;
        } else if (!quoted && !angled && c == ':' &&
                   field.substr(0, i).find_first_of("@<>") == std::string_view::npos) {
            return firstMailbox(field.substr(i + 1));
        } else if (!quoted && !angled && (c == ',' || c == ';')) {
            return field.substr(0, i);
        }
    }
    return field;
}

std::string trimmed(std::string_view s) { return trimBlanks(s); }

// The field's first token, lower case: "auto-replied; x" gives "auto-replied".
std::string firstToken(std::string_view field) {
    std::string value = trimmed(withoutComments(field));
    // The comments are already blanks here, so "no (by hand)" is cut to "no".
    const std::size_t end = value.find_first_of("; ");
    if (end != std::string::npos) value.resize(end);
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

// Expects an address that addrSpecOf has accepted, so there is an "@" to cut at. The host does not
// matter, nor does the case of the letters.
bool isServiceSender(std::string_view address) {
    const std::string_view local = address.substr(0, address.rfind('@'));
    return equalsNoCase(local, "mailer-daemon") || equalsNoCase(local, "postmaster");
}

}  // namespace

std::optional<std::string> addrSpecOf(std::string_view field) {
    // This string must live as long as the function uses the mailbox, which is only a view into
    // it.
    const std::string clean = withoutComments(field);
    const std::string_view mailbox = firstMailbox(clean);
    // One angle-addr outside quotes (a quoted display name may hold "<"),
    // ending the mailbox.
    bool quoted = false;
    int brackets = 0;
    std::size_t open = std::string_view::npos;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = 0; i < mailbox.size(); ++i) {
        const char c = mailbox[i];
        if (c == '\\' && quoted) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '<' || c == '>')) {
            ++brackets;
            (c == '<' ? open : close) = i;
        }
    }
    std::string spec;
    if (brackets > 0) {
        if (brackets != 2 || open == std::string_view::npos || close == std::string_view::npos ||
            close < open || !trimmed(mailbox.substr(close + 1)).empty()) {
            return std::nullopt;
        }
        spec = trimmed(mailbox.substr(open + 1, close - open - 1));
        // An obsolete route ("<@relay:user@host>") leads to the address.
        if (spec.starts_with('@') && spec.find(':') != std::string::npos) spec.erase(0, spec.find(':') + 1);
    } else {
        spec = trimmed(mailbox);
    }
    // White space inside an addr-spec is obsolete folding; none is kept.
    std::string joined;
    bool inQuotes = false;
    for (const char c : spec) {
        if (c == '"') inQuotes = !inQuotes;
        if (c == ' ' && !inQuotes) continue;
        joined.push_back(c);
    }
    return checkedAddrSpec(joined);
}

std::optional<std::string> autoReplyRecipient(const RepliedMessage& m) {
    // A missing field and the value "no" both let the message through; each other value, even an
    // empty one, stops the reply.
    if (m.autoSubmitted && firstToken(*m.autoSubmitted) != "no") return std::nullopt;
    if (m.precedence) {
        const std::string p = firstToken(*m.precedence);
        if (p == "bulk" || p == "list" || p == "junk") return std::nullopt;
    }
    if (m.listId || m.listUnsubscribe) return std::nullopt;
    if (m.returnPath) {
        const std::string path = trimmed(withoutComments(*m.returnPath));
        if (path == "<>" || path.empty()) return std::nullopt;
        const std::optional<std::string> envelope = addrSpecOf(path);
        // A return path that is not empty but cannot be read as an address does not stop the
        // reply; the decision then rests on From.
        if (envelope && isServiceSender(*envelope)) return std::nullopt;
    }
    // From must be usable even when Reply-To will get the answer: without a readable sender that
    // is no service address, nobody is answered.
    if (!m.from) return std::nullopt;
    const std::optional<std::string> from = addrSpecOf(*m.from);
    if (!from || isServiceSender(*from)) return std::nullopt;
    if (m.replyTo) {
        const std::optional<std::string> replyTo = addrSpecOf(*m.replyTo);
        // An unreadable Reply-To, or one naming a service address, is passed over and From is
        // used.
        if (replyTo && !isServiceSender(*replyTo)) return replyTo;
    }
    return from;
}

std::string autoReplyHeaders(const RepliedMessage& m) {
    std::string headers = "Auto-Submitted: auto-replied\r\n";
    // Without a usable identifier there is nothing to refer to, but the reply is still marked as
    // automatic.
    if (!m.messageId) return headers;
    const std::string id = trimmed(withoutComments(*m.messageId));
    // A message identifier is "<...>" without blanks or line breaks.
    if (id.size() < 3 || id.front() != '<' || id.back() != '>' ||
        id.find_first_of(" \t\r\n", 0) != std::string::npos) {
        return headers;
    }
    headers += "In-Reply-To: " + id + "\r\n";
    // Removing the comments also unfolds the field: a line break with its indent becomes one
    // blank, so a list spread over several lines can be written as a single one.
    std::string references = m.references ? trimmed(withoutComments(*m.references)) : std::string();
    // Kept within one line of a mail (RFC 5322: 998 characters).
    if (references.find_first_of("\r\n\t") != std::string::npos || references.size() > 900) {
        // The old list is dropped whole rather than cut, which could leave half an identifier. The
        // message's own identifier then stands alone.
        references.clear();
    }
    // The answered message comes last: "<a@x>" with the identifier "<b@x>" gives "<a@x> <b@x>".
    headers += "References: " + (references.empty() ? id : references + " " + id) + "\r\n";
    return headers;
}

// False has two causes: the message must not be answered, or the queue refuses the mail. The
// queue's autoRepliedOn is neither read nor updated here, so a caller that wants one reply a
// sender a day has to see to it.
bool queueAutoReply(ReplyQueue& queue, const RepliedMessage& message, std::string text) {
    const std::optional<std::string> recipient = autoReplyRecipient(message);
    return recipient && queue.add(*recipient, std::move(text), autoReplyHeaders(message));
}

}  // namespace prv
