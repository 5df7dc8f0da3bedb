/*
 * Turns a byte stream into UTF-16 code units on demand and counts the bytes it takes, from which
 * progress is worked out. Each read takes the lock, hands out a low surrogate left from the
 * previous call, then decodes one sequence after another until the buffer is full or the bytes
 * end. Closing takes the same lock, so a stream is not released in the middle of a read.
 */
#include "engine/xml/UTFReader.h"

#include <streambuf>

namespace xml {

namespace {

int64_t availableAtOnce(std::istream* stream) {
    if (stream == nullptr || stream->rdbuf() == nullptr) return -1;
    const std::streamsize n = stream->rdbuf()->in_avail();
    return n < 0 ? -1 : static_cast<int64_t>(n);
}

}  // namespace

// The size is measured through stream_, not through the moved-from parameter. This works because
// stream_ is declared before size_ in the class and so is initialised first; swapping those
// members would break it.
UTFReader::UTFReader(std::unique_ptr<std::istream> stream)
    : stream_(std::move(stream)), size_(availableAtOnce(stream_.get())) {}

UTFReader::UTFReader(std::unique_ptr<std::istream> stream, int64_t size)
    : stream_(std::move(stream)), size_(size) {}

// Callers must hold the lock and have checked that stream_ is set. Taking bytes straight from the
// buffer skips the istream's formatting and state flags, so white space comes through unchanged.
int UTFReader::nextByte() {
    std::streambuf* buf = stream_->rdbuf();
    if (buf == nullptr) return -1;
    const auto c = buf->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) return -1;
    // Counted only after a byte has really arrived, so hitting the end does not move the progress.
    // The counter is atomic because getProgress reads it without the lock.
    readed_.fetch_add(1, std::memory_order_relaxed);
    return static_cast<unsigned char>(std::streambuf::traits_type::to_char_type(c));
}

int UTFReader::read(char16_t* buffer, int offset, int length) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (length <= 0 || buffer == nullptr) return 0;
    char16_t* out = buffer + offset;
    int count = 0;
    if (hasPending_) {
        out[count++] = pending_;
        hasPending_ = false;
    }
    if (!stream_) return count;
    while (count < length) {
        const int lead = nextByte();
        if (lead < 0) break;
        int follow = 0;
        uint32_t value = 0;
        if (lead < 0x80) {
            value = static_cast<uint32_t>(lead);
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            value = static_cast<uint32_t>(lead & 0x1F);
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            value = static_cast<uint32_t>(lead & 0x0F);
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            value = static_cast<uint32_t>(lead & 0x07);
        } else {
            value = static_cast<uint32_t>(lead);
        }
        // Set when the bytes end inside a sequence; the partial value is then dropped for one
        // replacement unit and the loop stops.
        bool cut = false;
        for (int i = 0; i < follow; ++i) {
            const int next = nextByte();
            if (next < 0) {
                cut = true;
                break;
            }
            value = value << 6 | static_cast<uint32_t>(next & 0x3F);
        }
        if (cut || value > 0x10FFFF) {
            out[count++] = kReplacement;
        } else if (value > 0xFFFF) {
            // For example F0 9F 98 80 gives 0x1F600, so v is 0xF600 and the pair is 0xD83D,
            // 0xDE00.
            const uint32_t v = value - 0x10000;
            out[count++] = static_cast<char16_t>(0xD800 + (v >> 10));
            const auto low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            if (count < length) {
                out[count++] = low;
            } else {
                // With length 1 the high half fills the buffer, and the low half opens the next
                // call.
                pending_ = low;
                hasPending_ = true;
            }
        } else {
            out[count++] = static_cast<char16_t>(value);
        }
        if (cut) break;
    }
    return count;
}

void UTFReader::close() {
    std::lock_guard<std::mutex> guard(mutex_);
    stream_.reset();
    hasPending_ = false;
}

float UTFReader::getProgress() const {
    if (size_ <= 0) return 0.0f;
    return static_cast<float>(getReaded()) / static_cast<float>(size_);
}

}  // namespace xml
