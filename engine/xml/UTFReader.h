#pragma once

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>

namespace xml {

// The engine's UTF-8 decoder: turns the bytes of a data file into UTF-16 code units and
// counts the bytes it has taken, which is how far the file has been read.
//
// Decoding is by the lead byte alone; the bytes that follow a lead byte are taken as its
// continuation whatever they hold (only their low six bits count):
//   0xxxxxxx                  the byte itself
//   110xxxxx + 1 byte         (lead & 0x1F) << 6 | (b2 & 0x3F)
//   1110xxxx + 2 bytes        (lead & 0x0F) << 12 | (b2 & 0x3F) << 6 | (b3 & 0x3F)
//   11110xxx + 3 bytes        (lead & 0x07) << 18 | ... ; above 0xFFFF as a surrogate pair
//   any other byte            the code unit of the same value (a stray 0x80..0xBF, 0xF8..0xFF)
// A four-byte value above U+10FFFF has no UTF-16 form and gives U+FFFD, and so does a
// sequence cut off by the end of the stream. The encoding named by an XML declaration is
// never looked at: data files are UTF-8.
//
// The reader owns its stream; `read` and `close` hold the reader's lock.
class UTFReader {
public:
    // The size is the number of bytes the stream can deliver at once at construction
    // (-1 when it cannot tell).
    explicit UTFReader(std::unique_ptr<std::istream> stream);
    // `size` in bytes; 0 or less when unknown.
    UTFReader(std::unique_ptr<std::istream> stream, int64_t size);

    UTFReader(const UTFReader&) = delete;
    UTFReader& operator=(const UTFReader&) = delete;

    // Decodes up to `length` code units into buffer[offset..]; answers the number stored,
    // 0 at the end of the stream, after close, and when `length` is 0 or less. The second
    // half of a surrogate pair that does not fit is kept for the next call.
    int read(char16_t* buffer, int offset, int length);

    // Releases the stream; later reads answer 0.
    void close();

    // Bytes taken so far divided by the size; 0.0 when the size is 0 or less.
    float getProgress() const;
    int64_t getReaded() const { return readed_.load(std::memory_order_relaxed); }
    int64_t getSize() const { return size_; }

    static constexpr char16_t kReplacement = 0xFFFD;

private:
    // The next byte, or -1 at the end of the stream.
    int nextByte();

    mutable std::mutex mutex_;
    std::unique_ptr<std::istream> stream_;
    int64_t size_;
    std::atomic<int64_t> readed_{0};
    char16_t pending_ = 0;
    bool hasPending_ = false;
};

}  // namespace xml
