#include "core/pop3/header_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/settings/records.h"
#include "core/text/text_match.h"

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

// "\t" to "\t" from "\t" date "\t" subject, then a cell per body line.
bool readCells(std::string_view text, TopResponse& top) {
    if (!text.starts_with('\t')) return false;
    const std::vector<std::string_view> c = splitFields(text.substr(1), '\t');
    if (c.size() < 4 || !readField(c[0], top.to) || !readField(c[1], top.from) ||
        !readField(c[2], top.date) || !readField(c[3], top.subject)) {
        return false;
    }
    top.bodyLines.clear();
    for (std::size_t i = 4; i < c.size(); ++i) {
        std::string line;
        if (!unescape(c[i], line)) return false;
        top.bodyLines.push_back(std::move(line));
    }
    return true;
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

std::size_t HeaderCache::sizeOf(std::string_view uidl, std::string_view cells) {
    return uidl.size() + cells.size() + 96;  // with the index's own share
}

std::optional<HeaderCache::Entry> HeaderCache::entry(const std::string& mailbox, const std::string& uidl,
                                                     std::size_t bodyLines) const {
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return std::nullopt;
    const std::optional<Entry> e = m->second.find(uidl);
    if (!e || e->bodyLines != bodyLines) return std::nullopt;
    return e;
}

bool HeaderCache::contains(const std::string& mailbox, const std::string& uidl,
                           std::size_t bodyLines) const {
    return entry(mailbox, uidl, bodyLines).has_value();
}

std::optional<TopResponse> HeaderCache::find(const std::string& mailbox, const std::string& uidl,
                                             std::size_t bodyLines) const {
    const std::optional<Entry> e = entry(mailbox, uidl, bodyLines);
    if (!e) return std::nullopt;
    TopResponse top;
    if (!readCells(e->cells, top)) return std::nullopt;
    return top;
}

void HeaderCache::store(const std::string& mailbox, const std::string& uidl, std::size_t bodyLines,
                        const TopResponse& top) {
    if (uidl.empty()) return;
    std::string cells;
    putField(cells, top.to);
    putField(cells, top.from);
    putField(cells, top.date);
    putField(cells, top.subject);
    for (const std::string& line : top.bodyLines) {
        cells += '\t';
        putEscaped(cells, line);
    }
    storeCells(mailbox, uidl, bodyLines, cells);
}

void HeaderCache::storeCells(const std::string& mailbox, std::string_view uidl, std::size_t bodyLines,
                             std::string_view cells) {
    const std::size_t size = sizeOf(uidl, cells);
    HeaderCacheEntries& entries = mailboxes_[mailbox];
    const std::optional<Entry> old = entries.find(uidl);
    const std::size_t oldSize = old ? sizeOf(uidl, old->cells) : 0;
    if (bytes_ - oldSize + size > maxBytes_) return;
    bytes_ = bytes_ - oldSize + size;
    entries.put(uidl, bodyLines, cells);
}

void HeaderCache::keepOnly(const std::string& mailbox, const std::unordered_set<std::string_view>& listed) {
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return;
    m->second.keepOnly([&](const Entry& e) {
        if (listed.contains(e.uidl)) return true;
        bytes_ -= sizeOf(e.uidl, e.cells);
        return false;
    });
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
    std::string out;
    writeTo([&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

bool HeaderCache::writeTo(const std::function<bool(std::string_view piece)>& put) const {
    constexpr std::size_t kPiece = 64 * 1024;
    std::string out(kFileHeading);
    out += '\n';
    for (const auto& [key, entries] : mailboxes_) {
        out += "M\t";
        putEscaped(out, key);
        out += '\n';
        bool failed = false;
        entries.forEach([&](const Entry& e) {
            if (failed) return;
            out += "U\t";
            putEscaped(out, e.uidl);
            out += '\t';
            out += std::to_string(e.bodyLines);
            out += e.cells;
            out += '\n';
            if (out.size() < kPiece) return;
            failed = !put(out);
            out.clear();
        });
        if (failed) return false;
    }
    return put(out);
}

// Lines are taken as they complete; the part of a line still open is the
// only text held. A line holds one entry, and no entry the cache keeps is
// larger than its bound; escaping at most doubles the whole text.
class HeaderCache::TextReader {
public:
    explicit TextReader(HeaderCache& cache) : cache_(cache) {}

    bool take(std::string_view piece) {
        total_ += piece.size();
        if (total_ > cache_.maxBytes_ * 2) return false;
        for (;;) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) break;
            if (open_.empty()) {
                if (!takeLine(piece.substr(0, end))) return false;
            } else {
                open_.append(piece.substr(0, end));
                if (!takeLine(open_)) return false;
                open_.clear();
            }
            piece.remove_prefix(end + 1);
        }
        if (open_.size() + piece.size() > cache_.maxBytes_) return false;
        open_.append(piece);
        return true;
    }
    // A text cut short ends without its line end.
    bool finish() const { return headingRead_ && open_.empty(); }

private:
    bool takeLine(std::string_view line) {
        if (line.size() > cache_.maxBytes_) return false;
        if (headingRead_) return cache_.readLine(line, mailbox_);
        headingRead_ = true;
        return line == kFileHeading;
    }

    HeaderCache& cache_;
    std::size_t total_ = 0;
    std::string open_;
    bool headingRead_ = false;
    std::optional<std::string> mailbox_;
};

bool HeaderCache::read(std::string_view text) {
    clear();
    TextReader reader(*this);
    if (reader.take(text) && reader.finish()) return true;
    clear();
    return false;
}

bool HeaderCache::readFile(const std::string& path) {
    clear();
    // Not blocked by a pipe at the name; refused after the open unless a
    // regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uintmax_t>(st.st_size) <= maxBytes_ * 2;
    TextReader reader(*this);
    std::vector<char> buffer(ok ? 64 * 1024 : 0);
    while (ok) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0 && reader.finish();
            break;
        }
        ok = reader.take(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    if (!ok) clear();
    return ok;
}

bool HeaderCache::readLine(std::string_view line, std::optional<std::string>& mailbox) {
    const std::vector<std::string_view> c = splitFields(line, '\t');
    if (c[0] == "M" && c.size() == 2) {
        mailbox.emplace();
        return unescape(c[1], *mailbox);
    }
    if (c[0] != "U" || c.size() < 7 || !mailbox) return false;
    std::string uidl;
    std::size_t bodyLines = 0;
    const auto [ptr, ec] = std::from_chars(c[2].data(), c[2].data() + c[2].size(), bodyLines);
    const bool countRead = ec == std::errc() && ptr == c[2].data() + c[2].size();
    if (!countRead || c.size() - 7 > bodyLines || !unescape(c[1], uidl) || uidl.empty()) {
        return false;
    }
    const auto fieldsAt = static_cast<std::size_t>(c[3].data() - line.data()) - 1;
    const std::string_view cellText = line.substr(fieldsAt);
    TopResponse top;
    if (!readCells(cellText, top)) return false;
    storeCells(*mailbox, uidl, bodyLines, cellText);
    return true;
}

}  // namespace prv
