#pragma once
// A file opened for reading its expanded content: an SZDD-compressed file is
// expanded, any other file passes through unchanged. The installer's copy loop
// opens, seeks to the end to learn the expanded size, rewinds and reads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/szdd/szdd_format.h"

namespace prv::szdd {

enum class LzError {
    None,
    CannotOpen,
    CannotRead,
    Damaged,  // compressed, but not expandable; expandError() tells why
};

enum class SeekOrigin { Begin, Current, End };

class LzFile {
public:
    // A compressed file is expanded whole here, so that a damaged one fails
    // before anything is written.
    static LzFile open(const std::string& path);
    // The same for a file's content already in memory.
    static LzFile fromBytes(std::vector<std::uint8_t> content);

    bool isOpen() const { return open_; }
    LzError error() const { return error_; }
    ExpandError expandError() const { return expandError_; }

    // The new position in the expanded content, or -1 (position kept) when it
    // would fall before the start. Positions past the end read nothing.
    std::int64_t seek(std::int64_t offset, SeekOrigin origin);
    // Bytes read into buffer, 0 at the end, -1 on a read error or a closed file.
    std::int64_t read(std::uint8_t* buffer, std::size_t count);
    void close();

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    LzFile() = default;
    void takeContent(std::vector<std::uint8_t> content);

    LzError error_ = LzError::None;
    ExpandError expandError_ = ExpandError::None;
    bool open_ = false;
    std::unique_ptr<std::FILE, FileCloser> plain_;  // a pass-through file on disk
    std::vector<std::uint8_t> content_;              // everything else, expanded
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace prv::szdd
