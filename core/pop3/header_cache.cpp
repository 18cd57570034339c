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

bool unescape(std::string_view text, std::string& out) {
    out.clear();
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

// The same test without the text.
bool escapedWell(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2)) {
        if (at + 1 == text.size() || unescaped(text[at + 1]) == 0) return false;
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
    field.emplace();
    return unescape(cell.substr(1), *field);
}

// The next cell of a text of cells, each after its tab; false at the end.
bool nextCell(std::string_view& rest, std::string_view& cell) {
    if (!rest.starts_with('\t')) return false;
    const std::size_t end = rest.find('\t', 1);
    cell = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return true;
}

bool fieldWell(std::string_view cell) {
    return cell == "-" || (cell.starts_with('+') && escapedWell(cell.substr(1)));
}

// A cell per field ("\t" to "\t" from ...), then a cell per body line.
bool readCells(std::string_view text, TopResponse& top) {
    std::string_view cell;
    for (const auto field : kFields) {
        if (!nextCell(text, cell) || !readField(cell, top.*field)) return false;
    }
    top.bodyLines.clear();
    while (nextCell(text, cell)) {
        if (!unescape(cell, top.bodyLines.emplace_back())) return false;
    }
    return true;
}

// Whether readCells() would take the cells of an entry with `bodyLines`
// body lines, without making the fields.
bool cellsWell(std::string_view text, std::size_t bodyLines) {
    std::string_view cell;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!nextCell(text, cell) || !fieldWell(cell)) return false;
    }
    for (std::size_t lines = 0; nextCell(text, cell); ++lines) {
        if (lines == bodyLines || !escapedWell(cell)) return false;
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
    return uidl.size() + cells.size() + HeaderCacheEntries::kBytesPerEntry;
}

std::size_t HeaderCache::maxLineBytes() const {
    // "U", the UIDL, the count and the cells, the UIDL escaped.
    return std::min(maxBytes_, 2 * kMaxEntryBytes + 32);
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
    const auto listed = listed_.find(mailbox);
    if (uidl.empty() || listed == listed_.end() || top.bodyLines.size() > bodyLines) return;
    const auto m = mailboxes_.find(mailbox);
    const std::optional<Entry> old = m == mailboxes_.end() ? std::nullopt : m->second.find(uidl);
    const std::size_t held = m == mailboxes_.end() ? 0 : m->second.size();
    // No more entries than the server listed messages.
    if (!old && held >= listed->second) return;
    std::string cells;
    for (const auto field : kFields) putField(cells, top.*field);
    for (const std::string& line : top.bodyLines) {
        cells += '\t';
        putEscaped(cells, line);
    }
    if (uidl.size() + cells.size() > kMaxEntryBytes) return;
    if (old && old->bodyLines == bodyLines && old->cells == cells) return;
    if (storeCells(mailbox, uidl, bodyLines, cells)) changed_ = true;
}

bool HeaderCache::storeCells(const std::string& mailbox, std::string_view uidl, std::size_t bodyLines,
                             std::string_view cells) {
    const std::size_t size = sizeOf(uidl, cells);
    HeaderCacheEntries& entries = mailboxes_[mailbox];
    const std::optional<Entry> old = entries.find(uidl);
    const std::size_t oldSize = old ? sizeOf(uidl, old->cells) : 0;
    if (bytes_ - oldSize + size > maxBytes_) {
        if (entries.empty()) mailboxes_.erase(mailbox);
        return false;
    }
    bytes_ = bytes_ - oldSize + size;
    entries.put(uidl, bodyLines, cells);
    return true;
}

void HeaderCache::keepOnly(const std::string& mailbox, const std::unordered_set<std::string_view>& listed) {
    listed_[mailbox] = listed.size();
    const auto m = mailboxes_.find(mailbox);
    if (m == mailboxes_.end()) return;
    m->second.keepOnly([&](const Entry& e) {
        if (listed.contains(e.uidl)) return true;
        bytes_ -= sizeOf(e.uidl, e.cells);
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
        m->second.forEach([&](const Entry& e) { bytes_ -= sizeOf(e.uidl, e.cells); });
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
// larger than an entry may be; escaping at most doubles the whole text.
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
bool HeaderCache::readLine(std::string_view line, std::optional<std::string>& mailbox) {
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
    std::string uidl;
    if (ec != std::errc() || ptr != countCell.data() + countCell.size() || !unescape(uidlCell, uidl) ||
        uidl.empty() || !cellsWell(rest, bodyLines)) {
        return false;
    }
    storeCells(*mailbox, uidl, bodyLines, rest);
    return true;
}

}  // namespace prv
