#include "platform/szdd/lz_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace prv::szdd {
namespace {

bool readAll(std::FILE* f, std::vector<std::uint8_t>& out) {
    std::array<std::uint8_t, 65536> chunk;
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) {
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return !std::ferror(f);
}

}  // namespace

LzFile LzFile::open(const std::string& path) {
    LzFile file;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        file.error_ = LzError::CannotOpen;
        return file;
    }
    std::array<std::uint8_t, 8> head{};
    const std::size_t got = std::fread(head.data(), 1, head.size(), f.get());
    if (std::ferror(f.get())) {
        file.error_ = LzError::CannotRead;
        return file;
    }
    if (szdd::hasMagic(std::span(head.data(), got))) {
        std::vector<std::uint8_t> content(head.begin(), head.end());
        if (!readAll(f.get(), content)) {
            file.error_ = LzError::CannotRead;
            return file;
        }
        file.takeContent(std::move(content));
        return file;
    }
    if (::fseeko(f.get(), 0, SEEK_END) != 0) {
        file.error_ = LzError::CannotRead;
        return file;
    }
    file.size_ = ::ftello(f.get());
    if (file.size_ < 0 || ::fseeko(f.get(), 0, SEEK_SET) != 0) {
        file.error_ = LzError::CannotRead;
        return file;
    }
    file.plain_ = std::move(f);
    file.open_ = true;
    return file;
}

LzFile LzFile::fromBytes(std::vector<std::uint8_t> content) {
    LzFile file;
    file.takeContent(std::move(content));
    return file;
}

void LzFile::takeContent(std::vector<std::uint8_t> content) {
    if (szdd::hasMagic(content)) {
        Expansion expansion = szdd::expand(content);
        if (expansion.error != ExpandError::None) {
            error_ = LzError::Damaged;
            expandError_ = expansion.error;
            return;
        }
        content_ = std::move(expansion.bytes);
    } else {
        content_ = std::move(content);
    }
    size_ = static_cast<std::int64_t>(content_.size());
    open_ = true;
}

std::int64_t LzFile::seek(std::int64_t offset, SeekOrigin origin) {
    if (!isOpen()) return -1;
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) base = position_;
    if (origin == SeekOrigin::End) base = size_;
    if (offset < -base) return -1;
    if (offset > 0 && base > INT64_MAX - offset) return -1;
    const std::int64_t target = base + offset;
    if (plain_ && ::fseeko(plain_.get(), static_cast<off_t>(target), SEEK_SET) != 0) return -1;
    position_ = target;
    return position_;
}

std::int64_t LzFile::read(std::uint8_t* buffer, std::size_t count) {
    if (!isOpen()) return -1;
    if (plain_) {
        const std::size_t n = std::fread(buffer, 1, count, plain_.get());
        if (std::ferror(plain_.get())) return -1;
        position_ += static_cast<std::int64_t>(n);
        return static_cast<std::int64_t>(n);
    }
    if (position_ >= size_) return 0;
    const std::size_t available = static_cast<std::size_t>(size_ - position_);
    const std::size_t n = std::min(count, available);
    if (n > 0) std::memcpy(buffer, content_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return static_cast<std::int64_t>(n);
}

void LzFile::close() {
    plain_.reset();
    content_.clear();
    content_.shrink_to_fit();
    open_ = false;
    size_ = 0;
    position_ = 0;
}

}  // namespace prv::szdd
