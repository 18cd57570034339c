/*
 * Builds small wave and AVI files in memory and writes each in one go. Both are RIFF files, nested
 * chunks that carry their own sizes, so the content is put together from the inside out: a chunk's
 * body is complete before its header is made. Bytes collects the fields, chunk() and list() wrap
 * them, and riff() adds the outermost layer before writeFile() stores the result.
 */
#include "tests/ui/notify/media_files.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace prv::test {
namespace {

// A buffer that only grows. Numbers go in lowest byte first whatever the machine's own order, as
// RIFF requires.
class Bytes {
public:
    void fourcc(std::string_view code) { data_.insert(data_.end(), code.begin(), code.end()); }
    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void append(const Bytes& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
    void raw(const std::vector<char>& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
    std::size_t size() const { return data_.size(); }
    const std::vector<char>& data() const { return data_; }

    // A RIFF chunk: code, little-endian size, body, padded to an even length.
    static Bytes chunk(std::string_view code, const Bytes& body) {
        Bytes c;
        c.fourcc(code);
        // The size leaves out the 8 header bytes and the padding: a body of 3 bytes is stored with
        // size 3 but takes 12 bytes in all.
        c.u32(static_cast<std::uint32_t>(body.size()));
        c.append(body);
        if (body.size() % 2 != 0) c.data_.push_back(0);
        return c;
    }
    // The kind code is part of the body, so a list with 10 bytes of content has size 14.
    static Bytes list(std::string_view kind, const Bytes& body) {
        Bytes inner;
        inner.fourcc(kind);
        inner.append(body);
        return chunk("LIST", inner);
    }

private:
    void put(std::uint32_t v, int bytes) {
        // Takes the lowest byte first: 0x0102 as two bytes becomes 02 01. Bits above the given
        // width are dropped.
        for (int i = 0; i < bytes; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::vector<char> data_;
};

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data().data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, since writing to a failed stream leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes riff(std::string_view form, const Bytes& body) {
    Bytes inner;
    inner.fourcc(form);
    inner.append(body);
    return Bytes::chunk("RIFF", inner);
}

}  // namespace

void writePcmWave(const std::string& path, int milliseconds) {
    constexpr std::uint32_t rate = 8000;
    Bytes format;
    format.u16(1);  // PCM
    format.u16(1);  // mono
    format.u32(rate);
    // Bytes per second: 8000 samples of 2 bytes make 16000. It has to agree with the sample size
    // and width that follow.
    format.u32(rate * 2);
    format.u16(2);
    format.u16(16);
    Bytes samples;
    // Multiplies before dividing to keep parts of a second: 250 milliseconds give 2000 samples.
    // The product fits an int up to 268435 milliseconds.
    const int count = static_cast<int>(rate) * milliseconds / 1000;
    for (int i = 0; i < count; ++i) {
        const double value = 1000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate);
        // Goes through the signed type first, because converting a negative double straight to
        // unsigned is undefined. A sample of -1000 becomes 0xFC18.
        samples.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    Bytes body = Bytes::chunk("fmt ", format);
    body.append(Bytes::chunk("data", samples));
    writeFile(path, riff("WAVE", body));
}

void writeRawAvi(const std::string& path, int frames, int framesPerSecond) {
    constexpr std::uint32_t side = 16;
    constexpr std::uint32_t frameSize = side * side * 3;  // rows of 48 bytes need no padding
    const auto count = static_cast<std::uint32_t>(frames);

    Bytes avih;
    // Microseconds per frame, 40000 at 25 frames a second. The rate must not be 0.
    avih.u32(1000000 / static_cast<std::uint32_t>(framesPerSecond));
    avih.u32(frameSize * static_cast<std::uint32_t>(framesPerSecond));
    avih.u32(0);
    avih.u32(0x10);  // has an index
    avih.u32(count);
    avih.u32(0);
    avih.u32(1);  // streams
    avih.u32(frameSize);
    avih.u32(side);
    avih.u32(side);
    for (int i = 0; i < 4; ++i) avih.u32(0);

    Bytes strh;
    strh.fourcc("vids");
    strh.fourcc("DIB ");
    strh.u32(0);
    strh.u16(0);
    strh.u16(0);
    strh.u32(0);
    strh.u32(1);  // scale
    // Rate divided by scale is the frame rate, so a scale of 1 lets the number stand as given.
    strh.u32(static_cast<std::uint32_t>(framesPerSecond));  // rate
    strh.u32(0);
    strh.u32(count);
    strh.u32(frameSize);
    strh.u32(0xFFFFFFFF);
    strh.u32(0);
    strh.u16(0);
    strh.u16(0);
    strh.u16(side);
    strh.u16(side);

    Bytes strf;  // BITMAPINFOHEADER, uncompressed RGB
    strf.u32(40);
    strf.u32(side);
    strf.u32(side);
    strf.u16(1);
    strf.u16(24);
    strf.u32(0);
    strf.u32(frameSize);
    strf.u32(0);
    strf.u32(0);
    strf.u32(0);
    strf.u32(0);

    Bytes strl = Bytes::chunk("strh", strh);
    strl.append(Bytes::chunk("strf", strf));
    Bytes hdrl = Bytes::chunk("avih", avih);
    hdrl.append(Bytes::list("strl", strl));

    Bytes movi;
    Bytes index;
    for (std::uint32_t f = 0; f < count; ++f) {
        std::vector<char> pixels(frameSize);
        // Each frame starts the byte ramp 40 further on, so neighbouring frames differ; values
        // wrap at 256.
        for (std::uint32_t i = 0; i < frameSize; ++i) pixels[i] = static_cast<char>((f * 40 + i) & 0xFF);
        Bytes picture;
        picture.raw(pixels);
        index.fourcc("00db");
        index.u32(0x10);  // key frame
        // Must be read before the frame is appended, so that it points at the frame's own header.
        // Frame 0 is at 4 and frame 1 at 780, after 8 header bytes and 768 of pixels.
        index.u32(static_cast<std::uint32_t>(movi.size() + 4));  // from the "movi" code
        index.u32(frameSize);
        movi.append(Bytes::chunk("00db", picture));
    }

    Bytes body = Bytes::list("hdrl", hdrl);
    body.append(Bytes::list("movi", movi));
    body.append(Bytes::chunk("idx1", index));
    writeFile(path, riff("AVI ", body));
}

}  // namespace prv::test
