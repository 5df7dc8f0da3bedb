#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vo/VOString.h"

namespace kq::vo {

// An integer shown from one reused buffer of UTF-16 digits: a change rewrites the digits in
// place and marks the cached image, so no text is built per change. The buffer holds every
// int, "-2147483648" included, and its terminating 0.
class VOInt : public VOString {
public:
    // Characters of the longest int ("-2147483648") and the terminating 0.
    static constexpr std::size_t kBufferSize = 12;

    VOInt();
    VOInt(int32_t px, int32_t py, int32_t pz);
    ~VOInt() override = default;

    using VOString::set;

    virtual int32_t getInt() const { return ivalue; }
    // The decimal text of the value.
    Text getString() const override;
    // Adds `delta` (wrapping in 32 bits) and answers the new value.
    virtual int32_t inc(int32_t delta);
    // The same value again (once the buffer exists) changes nothing; otherwise the digits are
    // rewritten and the object measured to them.
    virtual void set(int32_t value);
    // Nothing gives 0; otherwise a decimal int (optional "-"). Anything else, or a number
    // beyond 32 bits, fails with kq::core::NumberFormatException.
    void set(const Text& text) override;
    // Measures the digits again.
    void update() override;
    void draw(core::Render& render, int x, int y) override;

    // The digits in use (no terminating 0); empty before the first set.
    std::u16string_view getChars() const;
    int32_t getCount() const { return count; }

protected:
    bool hasContent() const override;
    void paintContent(core::Render& render) override;

    int32_t ivalue = 0;
    std::array<char16_t, kBufferSize> chars{};
    bool hasChars = false;
    int32_t count = 0;
};

using VOIntPtr = std::shared_ptr<VOInt>;

}  // namespace kq::vo
