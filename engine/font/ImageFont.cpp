/*
 * Implements a bitmap font made of chunks, each pairing a list of characters with a strip image. A
 * chunk finds its glyphs by reading a marker row in the strip, where lit runs give the glyph
 * columns, and the n-th run belongs to the n-th character. Drawing and measuring walk the text by
 * UTF-16 unit, look each unit up in the chunks in the order they were added, and add up advances
 * and spacing. Chunks must therefore be added before text that needs them is drawn or measured.
 */
#include "engine/font/ImageFont.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/engine/DataRes.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"

namespace kq::font {

namespace {

using util::Numbers;

// (int)(n * f + 0.5): the product in single precision, the half added as the system adds it.
int roundScaled(int n, float f) {
    // For example, 5 scaled by 1.5 is 7.5, plus 0.5 is 8.
    return Numbers::toInt(static_cast<double>(static_cast<float>(n) * f) + 0.5);
}

// Text widths are summed in 64 bits and clamped here, so a very long text gives the largest int
// and not a wrapped, negative width.
int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

// The UTF-16 units of one character (U+FFFD for a value beyond U+10FFFF).
std::u16string unitsOf(char32_t ch) {
    if (ch <= 0xFFFF) {
        return std::u16string(1, static_cast<char16_t>(ch));
    }
    if (ch > 0x10FFFF) {
        return std::u16string(1, static_cast<char16_t>(util::Utf16::kReplacement));
    }
    // Splits the offset from 0x10000 into two 10-bit halves. U+1F600 gives 0xF600, whose halves
    // 0x3D and 0x200 make the surrogates 0xD83D and 0xDE00.
    const char32_t v = ch - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

std::string charText(char16_t ch) { return util::Utf16::toUtf8(std::u16string_view(&ch, 1)); }

}  // namespace

// ---- Chunk ----

ImageFont::Chunk::Chunk(const xml::Attributes& record, const DataResPtr& scope) {
    init(record, scope);
}

void ImageFont::Chunk::init(const xml::Attributes& record, const DataResPtr& scope) {
    // The order of these characters matters: a character's position here is the index of its frame
    // in the strip.
    if (const auto chars = record.getValue("chars")) {
        chars_ = util::Utf16::toUtf16(*chars);
    }
    if (const auto image = record.getValue("image")) {
        if (!scope) {
            throw core::Exception("ImageFont : no resource scope for glyph image " + *image);
        }
        src_ = scope->getImage(*image, true);
        if (!src_) {
            throw core::Exception("ImageFont : glyph image " + *image + " not found");
        }
    }
    if (!src_) {
        throw core::Exception("ImageFont : no glyph image");
    }
    const int lines = record.get("lines", int32_t{1});
    // Glyph lines under one pixel would divide by zero or never advance the search.
    if (lines < 1 || src_->getHeight() / lines < 1) {
        throw core::Exception("Invalid font data : lines : " + std::to_string(lines) +
                              " image height : " + std::to_string(src_->getHeight()));
    }
    // For now this is the height of one strip row, marker included: a 64 pixel image with 2 lines
    // gives 32, one marker row and 31 glyph rows. The cutting step reads it, then replaces it.
    fheight_ = src_->getHeight() / lines;
    aligny_ = record.get("aligny", aligny_);
    const float scale = record.get("scale", scale_);
    // A negative scale would give negative widths, a huge one a copy of gigabytes.
    if (!(scale >= MIN_SCALE && scale <= MAX_SCALE)) {
        // The test is written as a negated range so that NaN, which fails both comparisons, is
        // refused too.
        throw core::Exception("Invalid font data : scale " + util::Numbers::floatToText(scale) + " outside " +
                              util::Numbers::floatToText(MIN_SCALE) + ".." + util::Numbers::floatToText(MAX_SCALE));
    }
    // The size is worked out in double before any pixels are allocated, so the limit check itself
    // cannot overflow an int.
    const double scaledW = std::ceil(static_cast<double>(src_->getWidth()) * scale);
    const double scaledH = std::ceil(static_cast<double>(src_->getHeight()) * scale);
    if (scaledW * scaledH > static_cast<double>(MAX_SCALED_PIXELS)) {
        throw core::Exception("Invalid font data : scale " + util::Numbers::floatToText(scale) + " makes a strip of " +
                              std::to_string(static_cast<int64_t>(scaledW)) + "x" +
                              std::to_string(static_cast<int64_t>(scaledH)) + " pixels");
    }
    scale_ = scale;
    coloroverlay_ =
        static_cast<uint32_t>(record.get("coloroverlay", static_cast<int32_t>(coloroverlay_)));
    if (const auto mask = record.getValue("mask")) {
        mask_ = scope ? scope->getImage(*mask) : nullptr;
    }
    // Has to come last: it reads the row height, scale, overlay and mask set above.
    init(src_);
}

uint32_t ImageFont::Chunk::getMaxColorRGBA(uint32_t argb) {
    // Takes the brightest colour channel, capped by alpha, so a marker pixel must be both bright
    // and opaque. Opaque red 200 gives 200; fully transparent white gives 0.
    return std::min(getAlpha(argb), std::max({getRed(argb), getGreen(argb), getBlue(argb)}));
}

void ImageFont::Chunk::init(const std::shared_ptr<core::Image>& image) {
    const int w = image->getWidth();
    const int h = image->getHeight();
    const int lineH = fheight_;
    frames_.clear();
    maxCharW_ = 0;
    // Each pass reads one marker row and takes the glyphs from the rows below it. An open run does
    // not carry over into the next row.
    for (int y = 0; y < h; y += lineH) {
        const std::vector<uint32_t> marker = image->getRGB(0, y, w, 1);
        int start = -1;
        for (int x = 0; x < w; ++x) {
            const uint32_t v = getMaxColorRGBA(marker[static_cast<std::size_t>(x)]);
            // A value of exactly 128 neither opens nor closes a run. Columns 3 to 9 lit and 10
            // dark give start 3 and width 7. In a 12 pixel strip lit from 8 to the edge, the run
            // closes at 11 with width 3; one that first lights in the last column gives no frame.
            if (v > 128 && start < 0) {
                start = x;
            } else if (start >= 0 && (v < 128 || x == w - 1)) {
                // The closing column is not part of the glyph, also at the strip's edge.
                const int width = x - start;
                geom::Rectangle r(start, y + 1, width, lineH - 1);
                // Markers are read from the unscaled image but glyphs are drawn from the scaled
                // strip, so the frame is scaled to match: (3, 1, 7, 15) at scale 2 becomes (6, 2,
                // 14, 30).
                if (scale_ != 1.0f) {
                    r = geom::Rectangle(roundScaled(r.x, scale_), roundScaled(r.y, scale_),
                                        roundScaled(r.width, scale_),
                                        roundScaled(r.height, scale_));
                }
                frames_.add(r);
                maxCharW_ = std::max(maxCharW_, width);
                start = -1;
            }
        }
    }
    // A mismatch is logged and the chunk stays in use, so a character's index may lie past the
    // last frame. That is why drawW and widthOf check it before fetching one.
    if (static_cast<std::size_t>(frames_.size()) != chars_.size()) {
        core::Log::error(this, "Invalid font data : chars : " + std::to_string(chars_.size()) +
                                   " frames found : " + std::to_string(frames_.size()));
    }
    if (scale_ != 1.0f || coloroverlay_ != 0 || mask_) {
        // The strip is the scope's shared image: work on a copy of its pixels.
        src_ = image->copy(true);
        // Scaling comes first, so the overlay and the mask act on pixels of the final size. The
        // frames were cut before this, so recolouring cannot disturb the markers.
        if (scale_ != 1.0f) {
            src_->scale(scale_, true);
        }
        if (coloroverlay_ != 0) {
            src_->overlay(coloroverlay_);
        }
        if (mask_) {
            src_->mask(*mask_);
        }
    } else {
        src_ = image;
    }
    fheight_ = src_->getHeight() - 1;
}

// ---- ImageFont ----

ImageFont::ImageFont(const xml::Attributes& record, const DataResPtr& scope) {
    init(record, scope);
}

void ImageFont::init(const xml::Attributes& record, const DataResPtr& scope) {
    // A record without chars makes a font with no chunks yet; they can come later through
    // addChunk.
    if (record.hasValue("chars")) {
        addChunk(std::make_shared<Chunk>(record, scope));
    }
    spacing_ = record.get("spacingx", spacing_);
    monospaced_ = record.get("monospace", monospaced_);
    spacew_ = record.get("space", spacew_);
}

void ImageFont::addChunk(ChunkPtr chunk) {
    if (!chunk) {
        return;
    }
    // Line height and widest character only grow, so a new chunk can also shift where shorter
    // chunks sit on the line. Both are read before the pointer is moved into the list.
    fheight_ = std::max(fheight_, chunk->getHeight());
    maxCharW_ = std::max(maxCharW_, chunk->getMaxCharW());
    chunks_.add(std::move(chunk));
}

ImageFont::ChunkPtr ImageFont::getChunk(char16_t ch, std::size_t& index) const {
    for (int32_t i = 0; i < chunks_.size(); ++i) {
        auto chunk = chunks_.get(i);
        // The first chunk that lists the character wins, and within it the first position, so a
        // later duplicate is never reached. The index is written only on a hit.
        const std::size_t at = chunk->getChars().find(ch);
        if (at != std::u16string::npos) {
            index = at;
            return chunk;
        }
    }
    return nullptr;
}

std::string ImageFont::getChars() const {
    std::u16string all;
    for (int32_t i = 0; i < chunks_.size(); ++i) {
        all += chunks_.get(i)->getChars();
    }
    return util::Utf16::toUtf8(all);
}

// With a widest character of 12 and a space factor of 0.5, a blank is 6 pixels.
int ImageFont::blankWidth() const { return roundScaled(maxCharW_, spacew_); }

void ImageFont::invalidChar(char16_t ch) const {
    core::Log::error(this, "Invalid char : '" + charText(ch) + "'(" +
                               std::to_string(static_cast<int>(ch)) + ") not in set '" +
                               getChars() + "'");
}

// Draws one unit and returns how far the pen moves, without the font's spacing, which the callers
// add.
int ImageFont::drawW(core::Render& render, int x, int y, char16_t ch) {
    std::size_t index = 0;
    if (const auto chunk = getChunk(ch, index)) {
        const geom::RectList& frames = chunk->getFrames();
        if (index >= static_cast<std::size_t>(frames.size()) || !chunk->getImage()) {
            return 0;
        }
        const auto rect = frames.get(static_cast<int32_t>(index));
        // A lower chunk stands on the bottom of the line with aligny 1, at its top with 0.
        const float shift = static_cast<float>(fheight_ - chunk->getHeight()) * chunk->getAlignY();
        // With a line height of 20, a chunk height of 14 and aligny 0.5 the shift is 3, so a glyph
        // drawn at y 100 starts at 103.
        const int top = Numbers::toInt(static_cast<double>(static_cast<float>(y) + shift) + 0.5);
        render.drawImage(*chunk->getImage(), x, top, *rect);
        return monospaced_ ? maxCharW_ : rect->width;
    }
    // Tested only after the lookup, so a font that lists a space among its characters uses that
    // glyph's frame.
    if (ch == u' ') {
        return blankWidth();
    }
    invalidChar(ch);
    return 0;
}

void ImageFont::draw(core::Render& render, int x, int y, char32_t ch) {
    const std::u16string units = unitsOf(ch);
    if (units.size() == 1) {
        drawW(render, x, y, units[0]);
    } else {
        // The two surrogates are looked up one by one like any other unit, each with its own frame
        // and spacing.
        draw(render, x, y, std::u16string_view(units));
    }
}

void ImageFont::draw(core::Render& render, int x, int y, const std::string& text) {
    const std::u16string units = util::Utf16::toUtf16(text);
    int pen = 0;
    // With glyphs 10 and 6 wide and spacing 1 the pen goes 0, 11, 18. A NUL does not end the text
    // here, unlike in the overloads for UTF-16 views.
    for (const char16_t c : units) {
        pen = Numbers::wrapAdd(
            pen, Numbers::wrapAdd(drawW(render, Numbers::wrapAdd(x, pen), y, c), spacing_));
    }
}

void ImageFont::draw(core::Render& render, int x, int y, std::u16string_view chars) {
    draw(render, x, y, chars,
         static_cast<int>(std::min<std::size_t>(chars.size(), std::numeric_limits<int>::max())));
}

void ImageFont::draw(core::Render& render, int x, int y, std::u16string_view chars, int count) {
    // A negative count draws nothing, and one past the end is cut to the length.
    const std::size_t n = std::min(chars.size(), static_cast<std::size_t>(std::max(count, 0)));
    int pen = 0;
    for (std::size_t i = 0; i < n && chars[i] != 0; ++i) {
        pen = Numbers::wrapAdd(
            pen, Numbers::wrapAdd(drawW(render, Numbers::wrapAdd(x, pen), y, chars[i]), spacing_));
    }
}

int ImageFont::widthOf(char16_t ch) const {
    // Returns before the lookup, so measuring monospaced text does not report characters missing
    // from the font.
    if (monospaced_) {
        return maxCharW_;
    }
    std::size_t index = 0;
    if (const auto chunk = getChunk(ch, index)) {
        const geom::RectList& frames = chunk->getFrames();
        if (index < static_cast<std::size_t>(frames.size())) {
            return frames.get(static_cast<int32_t>(index))->width;
        }
        core::Log::error(this, "Invalid font data. Char '" + charText(ch) + "'(" +
                                   std::to_string(static_cast<int>(ch)) + ") set:'" + getChars() +
                                   "' " + std::to_string(index) + "/" +
                                   std::to_string(frames.size()));
        return 0;
    }
    if (ch == u' ') {
        return blankWidth();
    }
    invalidChar(ch);
    return 0;
}

// Spacing counts only between characters, so glyphs 10 and 6 wide with spacing 1 measure 17.
// Callers must keep begin and end within the text, since units are indexed unchecked.
int ImageFont::measure(std::u16string_view units, std::size_t begin, std::size_t end) const {
    const int64_t n = end > begin ? static_cast<int64_t>(end - begin) : 0;
    if (monospaced_) {
        if (n <= 1) {
            return saturate(n * maxCharW_);
        }
        // Three characters of width 8 with spacing 1 give 8 + 2 * 9 = 26.
        return saturate(maxCharW_ + (n - 1) * (int64_t{maxCharW_} + spacing_));
    }
    if (n == 0) {
        return 0;
    }
    int64_t sum = (n - 1) * int64_t{spacing_};
    for (std::size_t i = begin; i < end; ++i) {
        sum += widthOf(units[i]);
    }
    return saturate(sum);
}

int ImageFont::getWidth(char32_t ch) const {
    const std::u16string units = unitsOf(ch);
    if (units.size() == 1) {
        return widthOf(units[0]);
    }
    return measure(units, 0, units.size());
}

int ImageFont::getWidth(const std::string& text) const {
    const std::u16string units = util::Utf16::toUtf16(text);
    return measure(units, 0, units.size());
}

int ImageFont::getWidth(std::u16string_view chars, int begin, int end) const {
    const std::size_t b = std::min(chars.size(), static_cast<std::size_t>(std::max(begin, 0)));
    const std::size_t e = std::min(chars.size(), static_cast<std::size_t>(std::max(end, 0)));
    // An end before begin becomes an empty range, which measures 0.
    return measure(chars, b, std::max(b, e));
}

int ImageFont::getCurretPos(const std::string& text, int index) const {
    const std::u16string units = util::Utf16::toUtf16(text);
    // A negative index puts the caret at 0, and one past the end at the full text width.
    const std::size_t n = std::min(units.size(), static_cast<std::size_t>(std::max(index, 0)));
    return measure(units, 0, n);
}

engine::FontManager::BitmapFonts ImageFont::bitmapFonts() {
    engine::FontManager::BitmapFonts fonts;
    fonts.makeFont = [](const xml::Attributes& record,
                        const engine::DataResPtr& scope) -> engine::FontManager::FontPtr {
        return std::make_shared<ImageFont>(record, scope);
    };
    fonts.addChunk = [](Font& font, const xml::Attributes& record,
                        const engine::DataResPtr& scope) {
        // Only an ImageFont can take a chunk. For another kind of font the answer is false, and no
        // chunk is built or image loaded.
        auto* bitmap = dynamic_cast<ImageFont*>(&font);
        if (!bitmap) {
            return false;
        }
        bitmap->addChunk(std::make_shared<Chunk>(record, scope));
        return true;
    };
    return fonts;
}

}  // namespace kq::font
