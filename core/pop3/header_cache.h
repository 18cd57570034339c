#pragma once
// What TOP told about each message, kept by (mailbox, UIDL) so that a
// re-check asks TOP only for messages it has not seen (RFC 1939 section 7:
// a message's unique id never names another message of that maildrop). It
// only saves the fetching: what is done with a message is decided in the
// session, as for a fetched one, so an entry keeps every field the session
// reads (the shown ones and those an automatic reply is decided by).
//
// The cache is bounded by what the header window shows: entries are kept
// only for the messages a mailbox's server listed in its last session, and
// only for the mailboxes of the settings. So an unchanged mailbox is never
// fetched again, whatever its size. An entry larger than kMaxEntryBytes is
// not kept, and the whole stays within a ceiling that only a listing far
// beyond any header window reaches.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/pop3/header_cache_entries.h"
#include "core/pop3/top_response.h"

namespace prv {

struct MailboxRecord;

class HeaderCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 256 * 1024 * 1024;
    static constexpr std::size_t kMaxEntryBytes = 64 * 1024;
    explicit HeaderCache(std::size_t maxBytes = kDefaultMaxBytes) : maxBytes_(maxBytes) {}

    // The mailbox's identity for the cache: its id, server and user, so that
    // an edited mailbox starts afresh.
    static std::string mailboxKey(const MailboxRecord& mailbox);

    // The entry read with `bodyLines` body lines, if there is one.
    std::optional<TopResponse> find(const std::string& mailbox, const std::string& uidl,
                                    std::size_t bodyLines) const;
    bool contains(const std::string& mailbox, const std::string& uidl, std::size_t bodyLines) const;
    // Kept for a message of the mailbox's last listing, unless it is larger
    // than an entry may be or the ceiling is reached.
    void store(const std::string& mailbox, const std::string& uidl, std::size_t bodyLines,
               const TopResponse& top);
    // The server listed these UIDLs: the mailbox's other entries go, and
    // until the next listing it keeps entries for these messages only.
    void keepOnly(const std::string& mailbox, const std::unordered_set<std::string_view>& listed);
    // Forgets the mailboxes whose keys are not among these (gone or edited).
    void keepMailboxes(const std::unordered_set<std::string>& keys);

    std::size_t bytes() const { return bytes_; }
    std::size_t entries() const;
    void clear();
    // Whether it holds other than what it was last read from (true for a
    // cache never read), so that an unchanged cache need not be written.
    bool changed() const { return changed_; }

    // A text form for a file: read() takes what write() gave, and refuses
    // anything else (false, the cache left empty).
    std::string write() const;
    bool read(std::string_view text);
    // The same from a regular file, read in pieces and bounded as it is read
    // (each line, and the whole text), so that neither a file without line
    // ends nor an endless device holds more than the bound.
    bool readFile(const std::string& path);
    // write()'s text in pieces of some kilobytes, for a file written as it
    // is made; false when put gave up.
    bool writeTo(const std::function<bool(std::string_view piece)>& put) const;

private:
    // An entry's fields are packed into one text (see header_cache.cpp):
    // tens of thousands of entries take a third of the memory they would as
    // separate strings, and one is handed out without parsing.
    using Entry = HeaderCacheEntries::Entry;
    // The share of the bound an entry takes.
    static std::size_t sizeOf(std::string_view uidl, std::string_view fields);
    std::optional<Entry> entry(const std::string& mailbox, const std::string& uidl,
                               std::size_t bodyLines) const;
    bool storeFields(const std::string& mailbox, std::string_view uidl, std::size_t bodyLines,
                     std::string_view fields);
    // Texts a line is read into, kept from line to line.
    struct LineRoom {
        std::string uidl, fields, lengths, texts;
    };
    // A line after the heading, without its line end; false for one that is
    // not of the file form. `mailbox` is that of the last "M" line, if any.
    bool readLine(std::string_view line, std::optional<std::string>& mailbox, LineRoom& room);
    // The longest line of the file form: an entry with its UIDL, escaped.
    std::size_t maxLineBytes() const;
    class TextReader;  // the file form taken piece by piece

    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    bool changed_ = true;
    std::unordered_map<std::string, HeaderCacheEntries> mailboxes_;
    // The number of messages each mailbox's server listed last, for the
    // mailboxes listed since the cache was made.
    std::unordered_map<std::string, std::size_t> listed_;
};

}  // namespace prv
