#include "core/pop3/header_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/settings/records.h"
#include "core/text/ascii_scan.h"

namespace prv {
namespace {

// 2: the fields an automatic reply is decided by came in.
constexpr std::string_view kFileHeading = "prvln32 header cache 2";

// The fields of an entry, in their order in the file form.
constexpr std::optional<std::string> TopResponse::*kFields[] = {
    &TopResponse::to,         &TopResponse::from,          &TopResponse::date,
    &TopResponse::subject,    &TopResponse::replyTo,       &TopResponse::returnPath,
    &TopResponse::messageId,  &TopResponse::references,    &TopResponse::autoSubmitted,
    &TopResponse::precedence, &TopResponse::listId,        &TopResponse::listUnsubscribe,
};
constexpr std::size_t kFieldCount = std::size(kFields);

// -- the file form: tab-separated cells, escaped --------------------------

void putEscaped(std::string& out, std::string_view text) {
    // Header text seldom holds any of them.
    if (!hasControl(text) && text.find('\\') == std::string_view::npos) {
        out.append(text);
        return;
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
            case '\\': escape = "\\\\"; break;
            case '\t': escape = "\\t"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            default: continue;
        }
        out.append(text.substr(run, i - run));
        out.append(escape, 2);
        run = i + 1;
    }
    out.append(text.substr(run));
}

// What an escape stands for; 0 for none of ours.
char unescaped(char c) {
    switch (c) {
        case '\\': return '\\';
        case 't': return '\t';
        case 'n': return '\n';
        case 'r': return '\r';
        default: return 0;
    }
}

// Appends the text an escaped cell stands for.
bool appendUnescaped(std::string& out, std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\')) {
        if (at + 1 == text.size()) return false;
        const char c = unescaped(text[at + 1]);
        if (c == 0) return false;
        out.append(text.substr(0, at));
        out += c;
        text.remove_prefix(at + 2);
    }
    out.append(text);
    return true;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    return appendUnescaped(out, text);
}

// The next cell of a text of cells, each after its tab; false at the end.
bool nextCell(std::string_view& rest, std::string_view& cell) {
    if (!rest.starts_with('\t')) return false;
    const std::size_t end = rest.find('\t', 1);
    cell = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return true;
}

// -- in memory: packed, so that handing an entry out takes no parsing -----
// The number of body lines, each field's length + 1 (0: absent) and each
// body line's length in 7-bit groups, then the texts one after another.

void putLength(std::string& out, std::size_t n) {
    for (; n >= 0x80; n >>= 7) out += static_cast<char>((n & 0x7F) | 0x80);
    out += static_cast<char>(n);
}

bool takeLength(std::string_view& in, std::size_t& n) {
    n = 0;
    for (unsigned shift = 0; shift < 32 && !in.empty(); shift += 7) {
        const auto c = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        n |= static_cast<std::size_t>(c & 0x7F) << shift;
        if ((c & 0x80) == 0) return true;
    }
    return false;
}

std::string packFields(const TopResponse& top) {
    std::string packed;
    putLength(packed, top.bodyLines.size());
    for (const auto field : kFields) putLength(packed, top.*field ? (top.*field)->size() + 1 : 0);
    for (const std::string& line : top.bodyLines) putLength(packed, line.size());
    for (const auto field : kFields) {
        if (top.*field) packed += *(top.*field);
    }
    for (const std::string& line : top.bodyLines) packed += line;
    return packed;
}

// Hands each field (its index and its value, if present) and then each body
// line to the visitors.
template <class OnField, class OnLine>
void visitPacked(std::string_view packed, OnField onField, OnLine onLine) {
    std::size_t lines = 0;
    takeLength(packed, lines);
    std::string_view texts = packed;
    for (std::size_t i = 0, n = 0; i < kFieldCount + lines; ++i) takeLength(texts, n);
    for (std::size_t i = 0; i < kFieldCount + lines; ++i) {
        std::size_t n = 0;
        takeLength(packed, n);
        if (i >= kFieldCount) {
            onLine(texts.substr(0, n));
        } else if (n == 0) {
            onField(i, std::optional<std::string_view>());
        } else {
            onField(i, std::optional<std::string_view>(texts.substr(0, --n)));
        }
        texts.remove_prefix(n);
    }
}

// The cells of the file form: "\t-" for an absent field, "\t+" and the
// escaped value for one that is there, "\t" and the escaped line for each
// body line.
void putCells(std::string& out, std::string_view packed) {
    visitPacked(
        packed,
        [&out](std::size_t, std::optional<std::string_view> value) {
            out += '\t';
            if (!value) {
                out += '-';
                return;
            }
            out += '+';
            putEscaped(out, *value);
        },
        [&out](std::string_view line) {
            out += '\t';
            putEscaped(out, line);
        });
}

// The packed fields of a file line's cells, for an entry of `bodyLines`
// body lines; false for cells not of the file form. `lengths` and `texts`
// are room to work in, kept from line to line.
bool packCells(std::string_view cells, std::size_t bodyLines, std::string& packed, std::string& lengths,
               std::string& texts) {
    lengths.clear();
    texts.clear();
    std::string_view cell;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!nextCell(cells, cell)) return false;
        if (cell == "-") {
            putLength(lengths, 0);
            continue;
        }
        const std::size_t before = texts.size();
        if (!cell.starts_with('+') || !appendUnescaped(texts, cell.substr(1))) return false;
        putLength(lengths, texts.size() - before + 1);
    }
    std::size_t lines = 0;
    for (; nextCell(cells, cell); ++lines) {
        const std::size_t before = texts.size();
        if (lines == bodyLines || !appendUnescaped(texts, cell)) return false;
        putLength(lengths, texts.size() - before);
    }
    packed.clear();
    putLength(packed, lines);
    packed += lengths;
    packed += texts;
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

std::size_t HeaderCache::sizeOf(std::string_view uidl, std::string_view fields) {
    return uidl.size() + fields.size() + HeaderCacheEntries::kBytesPerEntry;
}

std::size_t HeaderCache::maxLineBytes() const {
    // "U", the UIDL, the count and the cells (a tab and a mark for each
    // field or line, its text escaped), the UIDL escaped.
    return std::min(maxBytes_, 3 * kMaxEntryBytes + 64);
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
    visitPacked(
        e->fields,
        [&top](std::size_t i, std::optional<std::string_view> value) {
            if (value) (top.*kFields[i]).emplace(*value);
        },
        [&top](std::string_view line) { top.bodyLines.emplace_back(line); });
    return top;
}

void HeaderCache::store(const std::string& mailbox, const std::string& uidl, std::size_t bodyLines,
                        const TopResponse& top) {
    const auto listed = listed_.find(mailbox);
    if (uidl.empty() || listed == listed_.end() || top.bodyLines.size() > bodyLines) return;
    const auto m = mailboxes_.find(mailbox);
    const std::optional<Entry> old = m == mailboxes_.end() ? std::nullopt : m->second.find(uidl);
    const std::size_t held = m == mailboxes_.end() ? 0 : m->second.size();
    // No more entries than the server listed messages.
    if (!old && held >= listed->second) return;
    const std::string fields = packFields(top);
    if (uidl.size() + fields.size() > kMaxEntryBytes) return;
    if (old && old->bodyLines == bodyLines && old->fields == fields) return;
    if (storeFields(mailbox, uidl, bodyLines, fields)) changed_ = true;
}

bool HeaderCache::storeFields(const std::string& mailbox, std::string_view uidl, std::size_t bodyLines,
                              std::string_view fields) {
    const std::size_t size = sizeOf(uidl, fields);
    HeaderCacheEntries& entries = mailboxes_[mailbox];
    const std::optional<Entry> old = entries.find(uidl);
    const std::size_t oldSize = old ? sizeOf(uidl, old->fields) : 0;
    if (bytes_ - oldSize + size > maxBytes_) {
        if (entries.empty()) mailboxes_.erase(mailbox);
        return false;
    }
    bytes_ = bytes_ - oldSize + size;
    entries.put(uidl, bodyLines, fields);
    return true;
}

void HeaderCache::keepOnly(const std::string& mailbox, const std::unordered_set<std::string_view>& listed) {
    listed_[mailbox] = listed.size();
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return;
    m->second.keepOnly([&](const Entry& e) {
        if (listed.contains(e.uidl)) return true;
        bytes_ -= sizeOf(e.uidl, e.fields);
        changed_ = true;
        return false;
    });
    if (m->second.empty()) mailboxes_.erase(m);
}

void HeaderCache::keepMailboxes(const std::unordered_set<std::string>& keys) {
    for (auto m = mailboxes_.begin(); m != mailboxes_.end();) {
        if (keys.contains(m->first)) {
            ++m;
            continue;
        }
        m->second.forEach([&](const Entry& e) { bytes_ -= sizeOf(e.uidl, e.fields); });
        m = mailboxes_.erase(m);
        changed_ = true;
    }
    std::erase_if(listed_, [&keys](const auto& entry) { return !keys.contains(entry.first); });
}

std::size_t HeaderCache::entries() const {
    std::size_t n = 0;
    for (const auto& [key, entries] : mailboxes_) n += entries.size();
    return n;
}

void HeaderCache::clear() {
    mailboxes_.clear();
    listed_.clear();
    bytes_ = 0;
    changed_ = true;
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
            putCells(out, e.fields);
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
// larger than an entry may be; the file form at most doubles an entry's
// texts and adds less than the entry's own share of the bound.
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
        if (open_.size() + piece.size() > cache_.maxLineBytes()) return false;
        open_.append(piece);
        return true;
    }
    // A text cut short ends without its line end.
    bool finish() const { return headingRead_ && open_.empty(); }

private:
    bool takeLine(std::string_view line) {
        if (line.size() > cache_.maxLineBytes()) return false;
        if (headingRead_) return cache_.readLine(line, mailbox_, room_);
        headingRead_ = true;
        return line == kFileHeading;
    }

    HeaderCache& cache_;
    std::size_t total_ = 0;
    std::string open_;
    bool headingRead_ = false;
    std::optional<std::string> mailbox_;
    LineRoom room_;
};

bool HeaderCache::read(std::string_view text) {
    clear();
    TextReader reader(*this);
    if (reader.take(text) && reader.finish()) {
        changed_ = false;
        return true;
    }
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
    changed_ = !ok;
    return ok;
}

// "M" and the mailbox's key, or "U", the UIDL, the body line count and the cells.
bool HeaderCache::readLine(std::string_view line, std::optional<std::string>& mailbox, LineRoom& room) {
    if (line.empty()) return false;
    std::string_view rest = line.substr(1);
    std::string_view cell;
    if (line.starts_with('M') && nextCell(rest, cell) && rest.empty()) {
        mailbox.emplace();
        return unescape(cell, *mailbox);
    }
    std::string_view uidlCell;
    std::string_view countCell;
    if (!line.starts_with('U') || !mailbox || !nextCell(rest, uidlCell) || !nextCell(rest, countCell)) {
        return false;
    }
    std::size_t bodyLines = 0;
    const auto [ptr, ec] = std::from_chars(countCell.data(), countCell.data() + countCell.size(), bodyLines);
    if (ec != std::errc() || ptr != countCell.data() + countCell.size() || !unescape(uidlCell, room.uidl) ||
        room.uidl.empty() || !packCells(rest, bodyLines, room.fields, room.lengths, room.texts)) {
        return false;
    }
    storeFields(*mailbox, room.uidl, bodyLines, room.fields);
    return true;
}

}  // namespace prv
