/*
 * Checks the expansion of SZDD files against the real mscompress program and against bytes built
 * by hand. Sample data is written to a temporary directory, compressed there, and then expanded
 * both by expand() in memory and through LzFile, which must agree. Files without the magic have to
 * pass through LzFile unchanged, while damaged ones must give a particular error and no bytes. The
 * helpers at the top make the sample data, the headers and the read loop that the tests share.
 */
#include "platform/szdd/lz_file.h"
#include "platform/szdd/szdd_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/mscompress.h"

namespace prv::szdd {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Owns a fresh directory and removes it with its contents. When it could not be made, path() is
// empty and nothing is removed.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so pattern must be a writable string and
        // holds the real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "szdd-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not leave a destructor.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Runs the real compressor, which writes "<name>_" beside the input.
Bytes compressWithMscompress(const fs::path& input) {
    if (!prv::test::runMscompress(input.string())) {
        ADD_FAILURE() << "mscompress failed or is missing (Debian package mscompress)";
        return {};
    }
    return readFile(input.string() + "_");
}

Bytes textOfSize(std::size_t size) {
    const std::string words = "Mail arrived for postmaster, 3 new messages on pop.example\r\n";
    Bytes out;
    for (std::size_t i = 0; out.size() < size; ++i) {
        // Repeats the 60-byte sentence but raises its bytes by 0, 1 or 2, changing every 997
        // bytes. Bytes 0 to 996 are plain and 997 to 1993 are one higher, so the data has long
        // matches that break off now and then.
        out.push_back(static_cast<std::uint8_t>(words[i % words.size()] + (i / 997) % 3));
    }
    return out;
}

Bytes randomBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1999);
    Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// Reads everything in the installer's way: size from the end, rewind, 100-byte chunks.
Bytes readThroughLzFile(LzFile& file) {
    Bytes out;
    const std::int64_t size = file.seek(0, SeekOrigin::End);
    EXPECT_EQ(file.seek(0, SeekOrigin::Begin), 0);
    std::uint8_t chunk[100];
    std::int64_t n;
    while ((n = file.read(chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
    // The loop also stops on -1, so this tells a proper end of file from a read error.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(static_cast<std::int64_t>(out.size()), size);
    return out;
}

// Builds the 14-byte header: eight magic bytes, the mode, a zero byte, and the declared size with
// its lowest byte first. A size of 5000 (0x1388) becomes 88 13 00 00.
Bytes header(std::uint32_t declared, char mode = 'A') {
    Bytes h = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, static_cast<std::uint8_t>(mode), 0};
    for (int shift = 0; shift < 32; shift += 8) h.push_back(static_cast<std::uint8_t>(declared >> shift));
    return h;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Szdd, FilesFromMscompressExpandByteForByte) {
    // The sizes 4096 and 4097 sit on both sides of the window length, where positions wrap around.
    // Repeated bytes and blanks give long matches, and random data gives hardly any.
    struct Case {
        const char* name;
        Bytes original;
    } cases[] = {
        // mscompress 0.4 writes wrong bodies for inputs under 16 bytes (zeros,
        // and a stray literal for an empty file); an empty body is made by hand below.
        {"shortest the compressor handles", textOfSize(16)},
        {"one match and a literal", textOfSize(19)},
        {"below the window start", textOfSize(4079)},
        {"one window", textOfSize(4096)},
        {"past one window", textOfSize(4097)},
        {"many windows", textOfSize(300000)},
        {"one repeated byte", Bytes(50000, 'x')},
        {"blanks like the initial window", Bytes(3 * 4096 + 1, ' ')},
        {"random data", randomBytes(100000)},
    };
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path original = dir.path() / ("file" + std::to_string(index++) + ".txt");
        writeFile(original, c.original);
        const Bytes compressed = compressWithMscompress(original);
        // Needed before the LzFile check: a file without the magic would be passed through as it
        // is and prove nothing about expansion.
        ASSERT_TRUE(hasMagic(compressed));

        const Expansion expansion = expand(compressed);
        ASSERT_EQ(expansion.error, ExpandError::None) << describe(expansion.error);
        // Compared as a plain truth value, so a failure does not print up to 300000 bytes.
        EXPECT_TRUE(expansion.bytes == c.original);

        LzFile file = LzFile::open(original.string() + "_");
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(readThroughLzFile(file) == c.original);
    }
}

TEST(Szdd, UncompressedFilesPassThrough) {
    TempDir dir;
    // The third case has only seven of the eight magic bytes, so it must count as an ordinary file
    // and not as a damaged one.
    struct Case {
        const char* name;
        Bytes content;
    } cases[] = {
        {"text", textOfSize(1234)},
        {"empty", {}},
        {"begins like the magic", Bytes{'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27}},
        {"random", randomBytes(5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir.path() / "plain.bin";
        writeFile(path, c.content);
        LzFile onDisk = LzFile::open(path.string());
        ASSERT_TRUE(onDisk.isOpen());
        EXPECT_TRUE(readThroughLzFile(onDisk) == c.content);
        LzFile inMemory = LzFile::fromBytes(c.content);
        EXPECT_TRUE(readThroughLzFile(inMemory) == c.content);
    }
}

TEST(Szdd, DamagedFilesFailCleanly) {
    TempDir dir;
    const fs::path original = dir.path() / "prvln32.hlp";
    // The declared sizes 5001 and 4999 below are one off from this 5000.
    writeFile(original, textOfSize(5000));
    const Bytes good = compressWithMscompress(original);
    // Guarantees that the cuts below stay inside the compressed data.
    ASSERT_GT(good.size(), kHeaderSize + 10);
    auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
    // Puts a new header with another size before the unchanged body, so only the declared size is
    // wrong.
    auto withDeclared = [&](std::uint32_t declared) {
        return concat(header(declared), Bytes(good.begin() + kHeaderSize, good.end()));
    };

    // The last four bodies are made by hand. In "match past the size" the flag byte 0x00 announces
    // a match, and the low half of 0x0F asks for 15 + 3 = 18 bytes where 2 are declared. In
    // "literals past the size" the second literal already exceeds the declared 1.
    struct Case {
        const char* name;
        Bytes input;
        ExpandError expected;
    } cases[] = {
        {"magic only", cut(8), ExpandError::ShortHeader},
        {"size field cut", cut(12), ExpandError::ShortHeader},
        {"header without body", cut(kHeaderSize), ExpandError::Truncated},
        {"body cut in half", cut(kHeaderSize + (good.size() - kHeaderSize) / 2), ExpandError::Truncated},
        {"last byte missing", cut(good.size() - 1), ExpandError::Truncated},
        {"unknown mode", concat(header(5000, 'B'), Bytes(good.begin() + kHeaderSize, good.end())),
         ExpandError::UnknownMode},
        {"declared one more", withDeclared(5001), ExpandError::Truncated},
        {"declared one less", withDeclared(4999), ExpandError::LongerThanDeclared},
        {"declared empty", withDeclared(0), ExpandError::LongerThanDeclared},
        {"declared 4 GiB", withDeclared(0xFFFFFFFFu), ExpandError::Truncated},
        {"match without its second byte", concat(header(3), Bytes{0x00, 0xF0}), ExpandError::Truncated},
        {"match after a literal cut", concat(header(4), Bytes{0x01, 'a', 0xF0}), ExpandError::Truncated},
        {"literals past the size", concat(header(1), Bytes{0xFF, 'a', 'b'}), ExpandError::LongerThanDeclared},
        {"match past the size", concat(header(2), Bytes{0x00, 0x00, 0x0F}), ExpandError::LongerThanDeclared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Expansion expansion = expand(c.input);
        EXPECT_EQ(expansion.error, c.expected) << describe(expansion.error);
        // Bytes expanded before the damage was found must not be handed out.
        EXPECT_TRUE(expansion.bytes.empty());

        const fs::path path = dir.path() / "damaged._";
        writeFile(path, c.input);
        LzFile file = LzFile::open(path.string());
        // Damage is found while opening, so a caller never reads part of a file before learning of
        // it. Reads and seeks then give -1.
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.error(), LzError::Damaged);
        EXPECT_EQ(file.expandError(), c.expected);
        std::uint8_t chunk[100];
        EXPECT_EQ(file.read(chunk, sizeof chunk), -1);
        EXPECT_EQ(file.seek(0, SeekOrigin::End), -1);
    }
}

TEST(Szdd, HandMadeTokens) {
    // Flag bits are taken from the lowest up, 1 for a literal and 0 for a two-byte match. The
    // match F0 F0 has position 0xFF0, where output starts in the window, and length 0 + 3, so
    // "abcd" is followed by "abc". F0 F2 copies 5 bytes from the same place after a single z,
    // reading bytes it has just written, which makes six z. Position 0 has not been written yet
    // and still holds blanks.
    struct Case {
        const char* name;
        Bytes input;
        std::string expected;
    } cases[] = {
        {"literal", concat(header(1), Bytes{0x01, 'x'}), "x"},
        {"match reads the blank window", concat(header(5), Bytes{0x00, 0x00, 0x02}), "     "},
        {"match of the written start", concat(header(7), Bytes{0x0F, 'a', 'b', 'c', 'd', 0xF0, 0xF0}), "abcdabc"},
        {"overlapping match", concat(header(6), Bytes{0x01, 'z', 0xF0, 0xF2}), "zzzzzz"},
        {"empty", header(0), ""},
        {"flag byte with nothing after",
         concat(header(8), Bytes{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00}), "abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Expansion expansion = expand(c.input);
        ASSERT_EQ(expansion.error, ExpandError::None) << describe(expansion.error);
        EXPECT_EQ(std::string(expansion.bytes.begin(), expansion.bytes.end()), c.expected);
    }
}

TEST(LzFile, SeekAndOpenErrors) {
    LzFile missing = LzFile::open("/nonexistent/dir/prvln32._");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.error(), LzError::CannotOpen);

    TempDir dir;
    // A directory exists and may even be opened for reading on POSIX systems, so it has to be
    // refused explicitly.
    LzFile directory = LzFile::open(dir.path().string());
    EXPECT_FALSE(directory.isOpen());

    LzFile file = LzFile::fromBytes(concat(header(4), Bytes{0x0F, 'a', 'b', 'c', 'd'}));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.seek(-1, SeekOrigin::Begin), -1);
    // The file expands to 4 bytes, so two before the end is position 2 and the next read returns
    // "cd".
    EXPECT_EQ(file.seek(-2, SeekOrigin::End), 2);
    std::uint8_t buffer[8];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, buffer + 2), "cd");
    // Position 4 plus 10 is 14. Seeking past the end is allowed, and a read there returns 0 like
    // any end of file, not -1.
    EXPECT_EQ(file.seek(10, SeekOrigin::Current), 14);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);
    file.close();
    EXPECT_FALSE(file.isOpen());
    // After close a read is an error, unlike the 0 at the end of an open file.
    EXPECT_EQ(file.read(buffer, sizeof buffer), -1);
}

}  // namespace
}  // namespace prv::szdd
