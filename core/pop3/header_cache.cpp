#include "core/pop3/header_cache.h"

#include <charconv>
#include <vector>

#include "core/settings/records.h"

namespace prv {
namespace {

constexpr std::string_view kFileHeading = "prvln32 header cache 1";

void putEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

void putField(std::string& out, const std::optional<std::string>& field) {
    out += '\t';
    if (!field) {
        out += '-';
        return;
    }
    out += '+';
    putEscaped(out, *field);
}

bool readField(std::string_view cell, std::optional<std::string>& field) {
    if (cell == "-") {
        field.reset();
        return true;
    }
    if (!cell.starts_with('+')) return false;
    std::string value;
    if (!unescape(cell.substr(1), value)) return false;
    field = std::move(value);
    return true;
}

std::vector<std::string_view> cells(std::string_view line) {
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

std::string HeaderCache::mailboxKey(const MailboxRecord& mailbox) {
    std::string key = mailbox.sMailboxId.str();
    key += '\n';
    key += mailbox.sServer.str();
    key += '\n';
    key += mailbox.sUser.str();
    return key;
}

std::size_t HeaderCache::sizeOf(const std::string& uidl, const Entry& e) {
    std::size_t n = uidl.size() + 64;
    for (const auto* f : {&e.top.to, &e.top.from, &e.top.date, &e.top.subject}) {
        if (*f) n += (*f)->size();
    }
    for (const std::string& line : e.top.bodyLines) n += line.size() + 8;
    return n;
}

const TopResponse* HeaderCache::find(const std::string& mailbox, const std::string& uidl,
                                     std::size_t bodyLines) const {
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return nullptr;
    const auto e = m->second.find(uidl);
    if (e == m->second.end() || e->second.bodyLines != bodyLines) return nullptr;
    return &e->second.top;
}

void HeaderCache::store(const std::string& mailbox, const std::string& uidl, std::size_t bodyLines,
                        const TopResponse& top) {
    if (uidl.empty()) return;
    Entry entry{bodyLines, top};
    const std::size_t size = sizeOf(uidl, entry);
    Entries& entries = mailboxes_[mailbox];
    const auto old = entries.find(uidl);
    const std::size_t oldSize = old != entries.end() ? sizeOf(uidl, old->second) : 0;
    if (bytes_ - oldSize + size > maxBytes_) return;
    bytes_ = bytes_ - oldSize + size;
    entries[uidl] = std::move(entry);
}

void HeaderCache::keepOnly(const std::string& mailbox, const std::unordered_set<std::string>& listed) {
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return;
    for (auto it = m->second.begin(); it != m->second.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        bytes_ -= sizeOf(it->first, it->second);
        it = m->second.erase(it);
    }
    if (m->second.empty()) mailboxes_.erase(m);
}

std::size_t HeaderCache::entries() const {
    std::size_t n = 0;
    for (const auto& [key, entries] : mailboxes_) n += entries.size();
    return n;
}

void HeaderCache::clear() {
    mailboxes_.clear();
    bytes_ = 0;
}

std::string HeaderCache::write() const {
    std::string out(kFileHeading);
    out += '\n';
    for (const auto& [key, entries] : mailboxes_) {
        out += "M\t";
        putEscaped(out, key);
        out += '\n';
        for (const auto& [uidl, e] : entries) {
            out += "U\t";
            putEscaped(out, uidl);
            out += '\t';
            out += std::to_string(e.bodyLines);
            putField(out, e.top.to);
            putField(out, e.top.from);
            putField(out, e.top.date);
            putField(out, e.top.subject);
            for (const std::string& line : e.top.bodyLines) {
                out += '\t';
                putEscaped(out, line);
            }
            out += '\n';
        }
    }
    return out;
}

bool HeaderCache::read(std::string_view text) {
    clear();
    const auto refuse = [this] {
        clear();
        return false;
    };
    if (text.size() > maxBytes_ * 2) return refuse();
    const std::size_t headingEnd = text.find('\n');
    if (headingEnd == std::string_view::npos || text.substr(0, headingEnd) != kFileHeading) {
        return refuse();
    }
    text.remove_prefix(headingEnd + 1);
    std::string mailbox;
    bool inMailbox = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return refuse();  // cut short
        const std::vector<std::string_view> c = cells(text.substr(0, end));
        text.remove_prefix(end + 1);
        if (c[0] == "M" && c.size() == 2) {
            if (!unescape(c[1], mailbox)) return refuse();
            inMailbox = true;
            continue;
        }
        if (c[0] != "U" || c.size() < 7 || !inMailbox) return refuse();
        std::string uidl;
        Entry e;
        const auto [ptr, ec] = std::from_chars(c[2].data(), c[2].data() + c[2].size(), e.bodyLines);
        const bool countRead = ec == std::errc() && ptr == c[2].data() + c[2].size();
        if (!countRead || c.size() - 7 > e.bodyLines || !unescape(c[1], uidl) || uidl.empty()) {
            return refuse();
        }
        if (!readField(c[3], e.top.to) || !readField(c[4], e.top.from) ||
            !readField(c[5], e.top.date) || !readField(c[6], e.top.subject)) {
            return refuse();
        }
        for (std::size_t i = 7; i < c.size(); ++i) {
            std::string line;
            if (!unescape(c[i], line)) return refuse();
            e.top.bodyLines.push_back(std::move(line));
        }
        store(mailbox, uidl, e.bodyLines, e.top);
    }
    return true;
}

}  // namespace prv
