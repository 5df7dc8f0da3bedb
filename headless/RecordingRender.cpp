/*
 * Turns drawing calls into text lines that a test can compare, and paints a few of them into a
 * target image while that image is alive. Colour, alpha, clip and transform are tracked as calls
 * change them, and save and restore move them through a stack; a restore that doesn't match its
 * save is counted as a fault and written with a leading "!". Pixels change only through clearRect,
 * fillRect and the drawImage that takes just a position; the other drawing calls leave text alone.
 * Painting honours only the translation of the transform, so scaling or rotation shows in the text
 * but not in the pixels.
 */
#include "headless/RecordingRender.h"

#include <algorithm>
#include <cstdio>

#include "engine/geom/Polygon.h"
#include "engine/geom/Rectangle2D.h"
#include "engine/util/Numbers.h"
#include "engine/util/Utf16.h"
#include "headless/FakeImage.h"

namespace kq::test {

namespace {

// Puts a space before each number, the first included, so the result can be joined straight to a
// call's name: 3 and 4 give " 3 4".
std::string ints(std::initializer_list<int> values) {
    std::string text;
    for (const int v : values) {
        text += " " + std::to_string(v);
    }
    return text;
}

// Pads to eight digits, so a zero alpha stays visible: 0xff becomes "0x000000ff". The text takes
// ten characters and a terminator, which fits the buffer.
std::string hex(uint32_t argb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(argb));
    return buf;
}

// Writes the six values in the order getMatrix fills them, each with a leading space as in ints.
std::string matrix(const geom::AffineTransform& t) {
    double m[6];
    t.getMatrix(m);
    std::string text;
    for (const double v : m) {
        text += " " + util::Numbers::doubleToText(v);
    }
    return text;
}

std::string points(const geom::Polygon& polygon) {
    // The stated count is cut to the shorter coordinate array, so the loop can't read past either:
    // npoints 5 with four xs and three ys gives 3 points. The text carries this reduced count.
    const int32_t n = std::min<int32_t>(
        polygon.npoints, static_cast<int32_t>(std::min(polygon.xpoints.size(), polygon.ypoints.size())));
    std::string text = " " + std::to_string(n);
    for (int32_t i = 0; i < n; ++i) {
        text += ints({polygon.xpoints[static_cast<std::size_t>(i)],
                      polygon.ypoints[static_cast<std::size_t>(i)]});
    }
    return text;
}

std::string rectText(const geom::Rectangle& r) { return ints({r.x, r.y, r.width, r.height}); }

// Shapes are reduced to their integer bounding rectangle, so a clip to a round shape also lets its
// corners through.
geom::Rectangle boundsOf(const geom::Shape& shape) { return shape.getBounds2D()->getBounds(); }

}  // namespace

// A fake image is told by its name; another kind is told only by its size, such as "20x30", so two
// of equal size read the same in the record.
std::string imageName(const core::Image& image) {
    if (const auto* fake = dynamic_cast<const FakeImage*>(&image)) {
        return fake->name();
    }
    return std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight());
}

// The target is held weakly, so this render doesn't keep the image alive; once it is gone, calls
// are still recorded but paint nothing.
RecordingRender::RecordingRender(std::weak_ptr<FakeImage> target) : target_(std::move(target)) {}

// Newlines stand only between lines, with none at the end, and an empty record gives an empty
// string.
std::string RecordingRender::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += (i > 0 ? "\n" : "") + lines_[i];
    }
    return out;
}

// Matches from the start of the line, in recorded order. "drawImage" finds all its overloads,
// "restore" skips the faulty ones because they begin with "!", and an empty prefix returns the
// whole record.
std::vector<std::string> RecordingRender::lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        if (std::string_view(line).substr(0, prefix.size()) == prefix) {
            out.push_back(line);
        }
    }
    return out;
}

// Names come in the table's order, whatever way the caller combined the bits, so equal flags give
// equal text: CLIP with ALPHA is "ALPHA|CLIP". ALL is tested first, as it would otherwise be
// spelled out bit by bit.
std::string RecordingRender::flagsText(int32_t flags) {
    if (flags == core::Render::State::ALL) {
        return "ALL";
    }
    static const std::pair<int32_t, const char*> names[] = {
        {core::Render::State::ALPHA, "ALPHA"}, {core::Render::State::COLOR, "COLOR"},
        {core::Render::State::CLIP, "CLIP"},   {core::Render::State::FONT, "FONT"},
        {core::Render::State::TRANSFORM, "TRANSFORM"},
    };
    std::string text;
    int32_t rest = flags;
    for (const auto& [bit, name] : names) {
        if ((flags & bit) != 0) {
            text += (text.empty() ? "" : "|") + std::string(name);
            rest &= ~bit;
        }
    }
    // Bits without a name are kept as one decimal number, so an unexpected flag still shows in the
    // record.
    if (rest != 0) {
        text += (text.empty() ? "" : "|") + std::to_string(rest);
    }
    return text.empty() ? "0" : text;
}

// Shared by fillRect and clearRect. The rectangle is moved by the translation, then cut to the
// image and to the clip; a result without width or height leaves the loops with nothing to do.
void RecordingRender::paintRect(int x, int y, int w, int h, uint32_t argb, bool clear) {
    const auto image = target_.lock();
    if (!image) {
        return;
    }
    geom::Rectangle area(x + util::Numbers::toInt(transform_.getTranslateX()),
                         y + util::Numbers::toInt(transform_.getTranslateY()), w, h);
    // Cutting to the image comes before the loops so that getRGB and setRGB are asked only for
    // pixels inside it.
    area = area.intersection(geom::Rectangle(0, 0, image->getWidth(), image->getHeight()));
    if (clip_) {
        // The stored clip is in the caller's coordinates, as is the rectangle passed in, so a copy
        // gets the same shift before the two are compared. Moving clip_ itself would shift it
        // again at each paint.
        geom::Rectangle clip = *clip_;
        clip.translate(util::Numbers::toInt(transform_.getTranslateX()),
                       util::Numbers::toInt(transform_.getTranslateY()));
        area = area.intersection(clip);
    }
    // The colour's own alpha is scaled by the current one: 128 with alpha_ 0.5 gives 64. The next
    // line caps it at 255, so an alpha_ above 1 can't spill out of the top byte.
    const auto a = static_cast<uint32_t>(util::Numbers::roundToInt(
        static_cast<double>(static_cast<float>((argb >> 24) & 0xFFu) * alpha_)));
    const uint32_t src = (std::min<uint32_t>(a, 255u) << 24) | (argb & 0x00FFFFFFu);
    for (int py = area.y; py < area.y + area.height; ++py) {
        for (int px = area.x; px < area.x + area.width; ++px) {
            // Clearing writes a transparent zero outright, so neither the colour nor alpha_
            // matters to it; filling blends over what is there.
            image->setRGB(px, py, clear ? 0u : blendOver(image->getRGB(px, py), src));
        }
    }
}

void RecordingRender::clearRect(int x, int y, int w, int h) {
    record("clearRect" + ints({x, y, w, h}));
    paintRect(x, y, w, h, 0, true);
}

// Narrows the current clip, or starts one when none is set. The answer is false once nothing is
// left to draw in, which lets a caller skip its drawing.
bool RecordingRender::clip(const geom::Shape& shape) {
    const auto bounds = boundsOf(shape);
    record("clip" + rectText(bounds));
    clip_ = clip_ ? clip_->intersection(bounds) : bounds;
    return !clip_->isEmpty();
}

void RecordingRender::clipRect(int x, int y, int w, int h) {
    record("clipRect" + ints({x, y, w, h}));
    const geom::Rectangle bounds(x, y, w, h);
    clip_ = clip_ ? clip_->intersection(bounds) : bounds;
}

std::shared_ptr<image::RenderImage> RecordingRender::createRenderImage(int w, int h) {
    record("createRenderImage" + ints({w, h}));
    // The leading space of ints is removed, so a size of 20 by 30 names the image "render20 30",
    // the name later drawImage lines show.
    return FakeImage::create(w, h, "render" + ints({w, h}).replace(0, 1, ""));
}

// Only marks the render: calls made afterwards are still recorded.
void RecordingRender::dispose() {
    record("dispose");
    disposed_ = true;
}

void RecordingRender::drawArc(int x, int y, int w, int h, int start, int extent) {
    record("drawArc" + ints({x, y, w, h, start, extent}));
}

void RecordingRender::drawChar(char32_t ch, int x, int y) {
    std::string text;
    util::Utf16::appendUtf8(text, ch);
    record("drawChar " + text + ints({x, y}));
}

void RecordingRender::drawChars(std::u16string_view chars, int x, int y) {
    // Text ends at the first zero character, as in a fixed buffer; without one, find gives npos
    // and substr takes the whole view.
    const auto end = chars.find(u'\0');
    record("drawChars " + util::Utf16::toUtf8(chars.substr(0, end)) + ints({x, y}));
}

void RecordingRender::drawChars(std::u16string_view chars, int count, int x, int y) {
    // The count is limited to the characters present, and a negative one draws none, but the line
    // records the count as asked: 9 for a text of four writes all four and then 9.
    const auto n = static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(chars.size())));
    record("drawChars " + util::Utf16::toUtf8(chars.substr(0, n)) + ints({count, x, y}));
}

// The one drawImage that also paints, pixel by pixel at the image's own size.
void RecordingRender::drawImage(const core::Image& image, int x, int y) {
    record("drawImage " + imageName(image) + ints({x, y}));
    const auto target = target_.lock();
    if (!target) {
        return;
    }
    const int dx = x + util::Numbers::toInt(transform_.getTranslateX());
    const int dy = y + util::Numbers::toInt(transform_.getTranslateY());
    for (int sy = 0; sy < image.getHeight(); ++sy) {
        for (int sx = 0; sx < image.getWidth(); ++sx) {
            const int px = dx + sx;
            const int py = dy + sy;
            // Pixels that fall outside the target are skipped one at a time, so an image partly
            // off the edge still shows its visible part.
            if (px < 0 || py < 0 || px >= target->getWidth() || py >= target->getHeight()) {
                continue;
            }
            // Takes the translation back off, since clip_ is in the caller's coordinates: with x
            // 10, a shift of 100 and sx 3, px is 113 and the clip is asked about 13.
            if (clip_ && !clip_->contains(px - dx + x, py - dy + y)) {
                continue;
            }
            uint32_t src = image.getRGB(sx, sy);
            // Each source pixel's alpha is scaled and capped as in paintRect, so transparent parts
            // of the image stay transparent at full alpha_.
            const auto a = static_cast<uint32_t>(util::Numbers::roundToInt(
                static_cast<double>(static_cast<float>(src >> 24) * alpha_)));
            src = (std::min<uint32_t>(a, 255u) << 24) | (src & 0x00FFFFFFu);
            target->setRGB(px, py, blendOver(target->getRGB(px, py), src));
        }
    }
}

void RecordingRender::drawImage(const core::Image& image, int x, int y, int w, int h) {
    record("drawImage " + imageName(image) + ints({x, y, w, h}));
}

void RecordingRender::drawImage(const core::Image& image, int x, int y, int sx, int sy, int w,
                                int h) {
    record("drawImage " + imageName(image) + ints({x, y, sx, sy, w, h}));
}

void RecordingRender::drawImage(const core::Image& image, int dx1, int dy1, int dx2, int dy2,
                                int sx1, int sy1, int sx2, int sy2) {
    record("drawImage " + imageName(image) + ints({dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2}));
}

void RecordingRender::drawImage(const core::Image& image, int x, int y,
                                const geom::Rectangle& part) {
    // The part goes in brackets, without its leading space, which sets this form apart from the
    // six-number one: "drawImage a 5 6 [0 0 10 10]".
    record("drawImage " + imageName(image) + ints({x, y}) + " [" + rectText(part).substr(1) + "]");
}

void RecordingRender::drawLine(int x1, int y1, int x2, int y2) {
    record("drawLine" + ints({x1, y1, x2, y2}));
}

void RecordingRender::drawPolygon(const geom::Polygon& polygon) {
    record("drawPolygon" + points(polygon));
}

void RecordingRender::drawRect(int x, int y, int w, int h) { record("drawRect" + ints({x, y, w, h})); }

void RecordingRender::drawString(const std::string& text, int x, int y) {
    record("drawString " + text + ints({x, y}));
}

void RecordingRender::fillArc(int x, int y, int w, int h, int start, int extent) {
    record("fillArc" + ints({x, y, w, h, start, extent}));
}

void RecordingRender::fillPolygon(const geom::Polygon& polygon) {
    record("fillPolygon" + points(polygon));
}

// Fills with the colour from setColor; setPaint has no effect on it.
void RecordingRender::fillRect(int x, int y, int w, int h) {
    record("fillRect" + ints({x, y, w, h}));
    paintRect(x, y, w, h, color_, false);
}

// Null means no clip is set. Otherwise the caller gets a copy, and changing it leaves the render's
// clip alone.
std::shared_ptr<geom::Shape> RecordingRender::getClip() const {
    return clip_ ? std::make_shared<geom::Rectangle>(*clip_) : nullptr;
}

void RecordingRender::getClip(geom::Rectangle& bounds) const {
    if (clip_) {
        bounds.setBounds(*clip_);
    } else {
        // Without a clip only the size is set to zero; the position stays as the caller had it.
        bounds.setSize(0, 0);
    }
}

// Returns the transform and colour to their start; the clip, alpha and saved states stay as they
// are.
void RecordingRender::reset() {
    record("reset");
    transform_.setToIdentity();
    color_ = 0;
}

void RecordingRender::restore() { restore(core::Render::State::ALL); }

void RecordingRender::restore(int32_t flags) {
    // A restore with nothing saved is a fault and changes no state, so a test can go on and read
    // the fault from the record.
    if (stack_.empty()) {
        ++faults_;
        record("!restore " + flagsText(flags) + " (nothing saved)");
        return;
    }
    // Copied before the pop, because pop_back destroys the stack's own element.
    const Saved saved = stack_.back();
    stack_.pop_back();
    // The flags must equal those of the matching save. After save(CLIP), restore(ALL) writes
    // "!restore ALL (saved CLIP)" and brings back only the clip.
    if (saved.flags != flags) {
        ++faults_;
        record("!restore " + flagsText(flags) + " (saved " + flagsText(saved.flags) + ")");
    } else {
        record("restore " + flagsText(flags));
    }
    // What the save recorded comes back, whatever the restore names.
    if ((saved.flags & core::Render::State::TRANSFORM) != 0) transform_ = saved.transform;
    if ((saved.flags & core::Render::State::CLIP) != 0) clip_ = saved.clip;
    if ((saved.flags & core::Render::State::COLOR) != 0) color_ = saved.color;
    if ((saved.flags & core::Render::State::ALPHA) != 0) alpha_ = saved.alpha;
}

void RecordingRender::save() { save(core::Render::State::ALL); }

void RecordingRender::save(int32_t flags) {
    record("save " + flagsText(flags));
    // All four values are stored whatever the flags name; restore reads the flags to pick which of
    // them to put back.
    stack_.push_back(Saved{flags, alpha_, color_, clip_, transform_});
}

void RecordingRender::setAlpha(float alpha) {
    record("setAlpha " + util::Numbers::floatToText(alpha));
    alpha_ = alpha;
}

// Replaces the clip, unlike clipRect and clip, which can only narrow it.
void RecordingRender::setClip(int x, int y, int w, int h) {
    record("setClip" + ints({x, y, w, h}));
    clip_ = geom::Rectangle(x, y, w, h);
}

void RecordingRender::setClip(const geom::Rectangle& rect) {
    record("setClip" + rectText(rect));
    clip_ = rect;
}

void RecordingRender::setClip(const geom::Shape& shape) {
    const auto bounds = boundsOf(shape);
    record("setClip shape" + rectText(bounds));
    clip_ = bounds;
}

void RecordingRender::setColor(uint32_t argb) {
    record("setColor " + hex(argb));
    color_ = argb;
}

// Paints are recorded only; color_ keeps its value.
void RecordingRender::setPaint(uint32_t argb) { record("setPaint " + hex(argb)); }

void RecordingRender::setPaint(const std::shared_ptr<core::Image>& image) {
    record("setPaint " + (image ? imageName(*image) : std::string("null")));
}

void RecordingRender::setTransform(const geom::AffineTransform& transform) {
    record("setTransform" + matrix(transform));
    transform_ = transform;
}

void RecordingRender::transform(const geom::AffineTransform& transform) {
    // An identity is written as a word, so a call that changes nothing is easy to spot among the
    // matrices.
    if (transform.isIdentity()) {
        record("transform identity");
    } else {
        record("transform" + matrix(transform));
    }
    // Combines with the current transform, where setTransform replaces it.
    transform_.concatenate(transform);
}

void RecordingRender::translate(int dx, int dy) {
    record("translate" + ints({dx, dy}));
    transform_.translate(dx, dy);
}

// Replaces the whole transform, so earlier scaling is dropped as well: after translate(5, 5),
// translateTo(10, 0) leaves a shift of 10 and 0, while translate(10, 0) would leave 15 and 5.
void RecordingRender::translateTo(int x, int y) {
    record("translateTo" + ints({x, y}));
    transform_.setToTranslation(x, y);
}

}  // namespace kq::test
