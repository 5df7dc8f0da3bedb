/*
 * Turns font attributes into a NativeFont, margins and paints, then measures and draws text with
 * them. Setup runs in a fixed order: typeface, size and style settle src, setupMetrics builds the
 * measuring context frc and derives base and fheight from it, and the effects then widen the
 * margins or replace the fill. Measuring adds the margins to advances from frc, and drawText
 * places glyphs by the same margins, so the two must stay in step. Drawing on a render is
 * bracketed by prepare and release, which keep the earlier graphics state on the save stack.
 */
#include "desktop/font/SystemFont.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "desktop/core/Image.h"
#include "desktop/core/Render.h"
#include "desktop/core/Surface.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"

namespace kq::desktop::font {

namespace {

using util::Numbers;
using util::Utf16;

// Measures are rounded by adding 0.5 and truncating.
int32_t rounded(double v) { return Numbers::toInt(v + 0.5); }

// Splits 0xAARRGGBB into the 0 to 1 channels cairo takes, colour not premultiplied by alpha:
// 0x80FF0000 gives red 1.0 and alpha 128/255, about 0.5.
void setSourceArgb(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                          (argb & 0xff) / 255.0, ((argb >> 24) & 0xff) / 255.0);
}

void addStop(cairo_pattern_t* pattern, double offset, uint32_t argb) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xff) / 255.0,
                                      ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                                      ((argb >> 24) & 0xff) / 255.0);
}

// The UTF-8 text of the first `count` units (stopping at the end and at a NUL).
std::string unitsToUtf8(std::u16string_view chars, int count) {
    // A negative count is raised to 0 before the cast; as an unsigned size it would turn huge and
    // select the whole text.
    const std::size_t n = std::min<std::size_t>(chars.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::u16string_view part = chars.substr(0, n);
    // Without a NUL, find gives npos and substr keeps the whole part.
    const std::size_t nul = part.find(u'\0');
    return Utf16::toUtf8(part.substr(0, nul));
}

}  // namespace

// --- RenderContext ---------------------------------------------------------------------

SystemFont::RenderContext::RenderContext(const NativeFont& font, bool antialias)
    : font_(font), antialias_(antialias) {
    // Two scaled fonts are held because whole-pixel hinting is wanted for advances but would round
    // the line metrics as well. Both are null for an empty font, which advance and lineMetrics
    // check for.
    advances_ = font_.createScaled(antialias, true);
    lines_ = font_.createScaled(antialias, false);
}

// createScaled leaves ownership with its caller, so both handles are released here. Copying is
// deleted in the class, which keeps them from being released twice.
SystemFont::RenderContext::~RenderContext() {
    if (advances_ != nullptr) {
        cairo_scaled_font_destroy(advances_);
    }
    if (lines_ != nullptr) {
        cairo_scaled_font_destroy(lines_);
    }
}

double SystemFont::RenderContext::advance(std::string_view text) const {
    if (advances_ == nullptr || text.empty() ||
        cairo_scaled_font_status(advances_) != CAIRO_STATUS_SUCCESS) {
        return 0;
    }
    // cairo refuses malformed UTF-8, so the text is re-encoded (bad bytes become U+FFFD).
    const std::string utf8 = Utf16::toUtf8(Utf16::toUtf16(text));
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(advances_, utf8.c_str(), &extents);
    // A non-finite advance would spoil the sums and the conversion to int, so it counts as 0.
    return std::isfinite(extents.x_advance) ? extents.x_advance : 0.0;
}

NativeFont::LineMetrics SystemFont::RenderContext::lineMetrics() const {
    NativeFont::LineMetrics m;
    if (lines_ == nullptr || cairo_scaled_font_status(lines_) != CAIRO_STATUS_SUCCESS) {
        return m;
    }
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(lines_, &extents);
    m.ascent = extents.ascent;
    m.descent = extents.descent;
    m.height = extents.height;
    return m;
}

void SystemFont::RenderContext::textPath(cairo_t* cr, std::string_view text, double x,
                                         double y) const {
    if (cr == nullptr || text.empty() || font_.face() == nullptr) {
        return;
    }
    // Re-encoded as in advance, so that the outline is built from the same text that was measured.
    const std::string utf8 = Utf16::toUtf8(Utf16::toUtf16(text));
    cairo_set_font_face(cr, font_.face());
    cairo_set_font_size(cr, font_.getSize2D());
    // Starts from the context's own options and overrides two of them. Hinted metrics match those
    // of advances_, so the outline steps from glyph to glyph as the measured width does. cairo
    // copies the options when they are set, so the object can be destroyed right after.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_antialias(options,
                                     antialias_ ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // Drops any path already on the context, so the next stroke or fill covers this text alone.
    // The move then sets the baseline origin that cairo_text_path starts from.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
}

// --- SystemFont ------------------------------------------------------------------------

SystemFont::SystemFont(const xml::Attributes& attrs, const kq::engine::DataResPtr& res,
                       std::shared_ptr<FontFiles> files)
    : files_(std::move(files)) {
    hints.quality = true;
    // Although init is virtual, a call during construction stays in this class, so an override in
    // a subclass does not run here. It reads files_, which the initializer list has already set.
    init(attrs, res);
}

// An empty platform font is swapped for the default one before its size and metrics are read. The
// fill is opaque white and measuring is antialiased.
SystemFont::SystemFont(NativeFont platformFont) : src(std::move(platformFont)) {
    hints.quality = true;
    if (!src.isValid()) {
        src = NativeFont::defaultFont();
    }
    fsize = src.getSize2D();
    paint = Paint{0xFFFFFFFF, {}};
    setupMetrics(true);
}

SystemFont::~SystemFont() = default;

void SystemFont::setupMetrics(bool antialias) {
    // The context must exist before getBaseLineW runs, which reads it directly when asked about
    // src.
    frc = std::make_unique<RenderContext>(src, antialias);
    base = getBaseLineW(src);
    fheight = rounded(frc->lineMetrics().height);
    // The margins first cover the bare line box, from base above the baseline to fheight - base
    // below it. An ascent of 11.6 and a height of 15.3 give base 12 and fheight 15, so bt becomes
    // 12 and bb 3.
    updateBorders(0, static_cast<float>(-base), 0);
    updateBorders(0, static_cast<float>(fheight - base), 0);
}

void SystemFont::init(const xml::Attributes& attrs, const kq::engine::DataResPtr& res) {
    // 1. The platform font.
    if (const auto file = attrs.getValue("file")) {
        // A failed read leaves src untouched, so the fallback below applies only if src was still
        // empty.
        NativeFont read = files_ ? files_->get(*file, res, this) : FontFiles::read(*file, res, this);
        if (read.isValid()) {
            src = std::move(read);
        }
    } else {
        NativeFont decoded = NativeFont::decode(attrs.get("name", std::string()));
        if (decoded.isValid()) {
            src = std::move(decoded);
        }
    }
    if (!src.isValid()) {
        src = NativeFont::defaultFont();
    }
    // 2. - 3.
    spacing = attrs.get("spacingx", spacing);
    // Without a size attribute the size that came with the font stays, for example 9 from the name
    // "Mono:size=9".
    fsize = attrs.get("size", src.getSize2D());
    src = src.deriveSize(fsize);
    // Bold can be added here but not taken away: with the attribute false or absent, a bold style
    // from the font name remains.
    if (attrs.get("bold", false)) {
        src = src.deriveBold();
    }
    // 4. - 7.
    const bool antialias = attrs.get("antialias", true);
    // The alpha byte is masked off and forced to FF, so 0x00FF8000 becomes 0xFFFF8000. The default
    // of -1 ends up as opaque white.
    paint = Paint{0xFF000000u | (static_cast<uint32_t>(attrs.get("color", int32_t{-1})) & 0xFFFFFFu), {}};
    // Needs the final size and style in src, and must precede the effects, which work from base
    // and fheight.
    setupMetrics(antialias);
    // 8. Border.
    if (attrs.get("border", false)) {
        bpaint = static_cast<uint32_t>(attrs.get("border.color", static_cast<int32_t>(0xFF000000u)));
        brdR = attrs.get("border.r", brdR);
        // The stroke is centred on the glyph outline, so a width of twice brdR reaches brdR pixels
        // outwards.
        bstroke = core::Graphics::Stroke{2.0 * brdR, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_BEVEL,
                                         10.0};
        // One pixel is added beyond the radius. With base 12, fheight 15 and brdR 1 the disc
        // radius is 2, giving bl and br 2, bt 14 and bb 5, a total height of 19.
        updateBorders(0, static_cast<float>(-base), brdR + 1);
        updateBorders(0, static_cast<float>(fheight - base), brdR + 1);
    }
    // 9. Shadow.
    if (attrs.get("shadow", false)) {
        spaint = static_cast<uint32_t>(attrs.get("shadow.color", static_cast<int32_t>(0xFF000000u)));
        sdx = attrs.get("shadow.dx", int32_t{1});
        sdy = attrs.get("shadow.dy", int32_t{1});
        // The shadow is the line box moved by (sdx, sdy). Positive offsets can widen the right and
        // bottom margins, negative ones the left and top. Margins take the maximum, so a border
        // that already reaches further is not added to.
        updateBorders(static_cast<float>(sdx), static_cast<float>(sdy - base), 0);
        updateBorders(static_cast<float>(sdx), static_cast<float>(fheight - base + sdy), 0);
    }
    // 10. Gradient.
    if (attrs.get("gradient", false)) {
        makeGradient(attrs);
    }
    // 11. Mask.
    if (const auto mask = attrs.getValue("mask")) {
        // Runs after the gradient so that a usable mask replaces its strip. If the scope, image or
        // copy is missing, the texture stays empty and the earlier paint is kept.
        auto image = res ? res->getImage(*mask) : nullptr;
        auto copy = image ? image->copy(true) : nullptr;
        core::Surface texture = copy ? core::Image::SurfaceOf(*copy) : core::Surface();
        if (texture && texture.width() > 0 && texture.height() > 0) {
            paint = Paint{paint.argb, std::move(texture)};
        } else {
            kq::core::Log::error(this, "no mask image " + *mask);
        }
    }
}

// Builds a vertical strip of fheight rows and makes it the fill texture. Unparsable colours, fewer
// than two colours or a line height of 0 leave the paint as it was.
void SystemFont::makeGradient(const xml::Attributes& attrs) {
    const std::string colorText = attrs.get("gradient.colors", std::string());
    std::vector<int32_t> colors;
    try {
        if (!colorText.empty()) {
            colors = util::StringUtil::split2Ints(colorText, " ");
        }
    } catch (const kq::core::Exception& e) {
        kq::core::Log::error(this, e);
        return;
    }
    const std::size_t n = colors.size();
    if (n < 2) {
        return;
    }
    std::vector<float> positions;
    if (const auto text = attrs.getValue("gradient.positions")) {
        try {
            positions = util::StringUtil::split2Floats(*text, " ");
        } catch (const kq::core::Exception& e) {
            kq::core::Log::error(this, e);
            positions.clear();
        }
    }
    // Missing, unparsable or too few positions are replaced as a whole by even spacing: three
    // colours get 0, 0.5 and 1. Surplus positions are ignored.
    if (positions.size() < n) {
        positions.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            positions[i] = static_cast<float>(i) / static_cast<float>(n - 1);
        }
    }
    if (fheight <= 0) {
        return;
    }
    core::Surface strip = core::Surface::create(10, fheight);
    if (!strip) {
        return;
    }
    cairo_t* cr = cairo_create(strip.get());
    // Neighbouring bands share a row, and SOURCE makes the later band overwrite it instead of
    // blending, which matters for translucent colours.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    const float last = static_cast<float>(fheight - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Positions scale to row numbers, both ends inclusive. With fheight 15, positions 0, 0.5
        // and 1 give rows 0 to 7 and 7 to 14.
        const int32_t y0 = Numbers::toInt(positions[i] * last);
        const int32_t y1 = Numbers::toInt(positions[i + 1] * last);
        // Positions that run backwards give no band.
        if (y1 < y0) {
            continue;
        }
        const auto c0 = static_cast<uint32_t>(colors[i]);
        const auto c1 = static_cast<uint32_t>(colors[i + 1]);
        cairo_rectangle(cr, 0, y0, 10, y1 - y0 + 1);
        // Two stops on the same row form a hard edge: that single row takes the later colour, and
        // no zero-length gradient is created.
        if (y1 == y0) {
            setSourceArgb(cr, c1);
        } else {
            // Through the pixel centres, so the end rows hold the end colours exactly.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0 + 0.5, 0, y1 + 0.5);
            addStop(gradient, 0, c0);
            addStop(gradient, 1, c1);
            cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, gradient);
            // The context holds its own reference to the source pattern, so this one can be
            // dropped before the fill.
            cairo_pattern_destroy(gradient);
        }
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    strip.flush();
    paint = Paint{paint.argb, std::move(strip)};
}

// Margins are distances outwards from the baseline's left end, with y growing downwards, so left
// and top negate the coordinate. They can grow but never shrink, which lets the effects call this
// in any order.
void SystemFont::updateBorders(float x, float y, float r) {
    bl = std::max(bl, r - x);
    br = std::max(br, x + r);
    bt = std::max(bt, r - y);
    bb = std::max(bb, y + r);
}

double SystemFont::advance(std::string_view utf8) const { return frc ? frc->advance(utf8) : 0.0; }

int SystemFont::getBaseLineW(const NativeFont& font) const {
    if (frc && font == src) {
        return rounded(frc->lineMetrics().ascent);
    }
    // Line metrics belong to the font, so those of "PWgy" are those of any text.
    const RenderContext other(font, frc ? frc->isAntialias() : true);
    return rounded(other.lineMetrics().ascent);
}

// Clamps the index to the text and measures the part before it. The left margin is included and
// the right one is not, so index 0 gives the rounded bl.
int SystemFont::getCurretPos(const std::string& text, int index) const {
    const int32_t n = std::clamp(index, 0, Utf16::length(text));
    return rounded(bl + advance(Utf16::substring(text, 0, n)));
}

int SystemFont::getHeight() const { return rounded(bt + bb); }

int SystemFont::getHeight(const std::string&) const {
    return frc ? rounded(frc->lineMetrics().height) : 0;
}

int SystemFont::getWidth(char32_t ch) const {
    std::string one;
    Utf16::appendUtf8(one, ch);
    return getWidth(one);
}

int SystemFont::getWidth(const std::string& text) const {
    return rounded(bl + br + advance(text));
}

int SystemFont::getWidth(std::u16string_view chars, int begin, int end) const {
    const int size = static_cast<int>(std::min<std::size_t>(chars.size(), 0x7fffffff));
    // The end is clamped against the already clamped begin, so a reversed range becomes empty and
    // measures as the margins alone.
    const int b = std::clamp(begin, 0, size);
    const int e = std::clamp(end, b, size);
    return rounded(bl + br + advance(Utf16::toUtf8(chars.substr(b, e - b))));
}

void SystemFont::setMonospaced(bool) { throw kq::core::Exception("Not supported yet."); }

// --- Drawing ---------------------------------------------------------------------------

core::Graphics* SystemFont::prepare(kq::core::Render& render) {
    auto* desktop = dynamic_cast<core::Render*>(&render);
    core::Graphics* g = desktop ? desktop->getGraphics().get() : nullptr;
    if (g == nullptr) {
        return nullptr;
    }
    // State is pushed before anything is changed. Being a stack, it allows nested prepare calls,
    // provided that releases come in reverse order.
    save.push_back(Saved{g->getStroke(), g->getColor(), g->getPaint(), g->getFont(), g->getHints()});
    hints = core::Graphics::Hints{true, true, true};
    g->setHints(hints);
    return g;
}

void SystemFont::prepare(core::Graphics& context) {
    context.setHints(core::Graphics::Hints{true, true, true});
    context.setFont(src.toGraphics());
}

void SystemFont::release(kq::core::Render&, core::Graphics& context) {
    if (save.empty()) {
        kq::core::Log::error(this, "release without prepare");
        return;
    }
    Saved s = std::move(save.back());
    save.pop_back();
    context.setHints(s.hints);
    context.setFont(s.font);
    // The colour goes back before the paint, so the saved paint, possibly a texture, is what is
    // set last.
    context.setColor(s.color);
    context.setPaint(s.paint);
    context.setStroke(s.stroke);
}

void SystemFont::drawText(core::Graphics& g, int x, int y, const std::string& utf8) {
    if (utf8.empty()) {
        return;
    }
    // Moves the origin to the top-left of the line box, where fill textures start. With y 100, bt
    // 14 and base 12, ty is 102, and drawing at base puts the baseline at 114, which is y + bt.
    const double tx = x + bl;
    const double ty = y + bt - base;
    g.translate(tx, ty);
    // The shadow comes first so that border and fill lie over it.
    if (spaint) {
        g.setPaint(Paint{*spaint, {}});
        g.drawString(utf8, sdx, base + sdy);
    }
    if (bpaint) {
        frc->textPath(g.cairo(), utf8, 0, base);
        g.setPaint(Paint{*bpaint, {}});
        g.setStroke(bstroke);
        g.strokePath();
        // The outline is laid out afresh, so the fill does not rely on what stroking left of the
        // path. Filling last covers the stroke's inner half, leaving the outer brdR pixels as the
        // visible border.
        frc->textPath(g.cairo(), utf8, 0, base);
        g.setPaint(paint);
        g.fillPath();
    } else {
        g.setPaint(paint);
        g.drawString(utf8, 0, base);
    }
    // The translation is undone by hand because Saved holds no transform, so release would not
    // restore it.
    g.translate(-tx, -ty);
}

void SystemFont::draw(core::Graphics& context, int x, int y, std::u16string_view chars, int count) {
    drawText(context, x, y, unitsToUtf8(chars, count));
}

void SystemFont::draw(core::Graphics& context, int x, int y, const std::string& text) {
    drawText(context, x, y, text);
}

void SystemFont::draw(kq::core::Render& render, int x, int y, char32_t ch) {
    std::string one;
    Utf16::appendUtf8(one, ch);
    draw(render, x, y, one);
}

void SystemFont::draw(kq::core::Render& render, int x, int y, const std::string& text) {
    core::Graphics* g = prepare(render);
    if (g == nullptr) {
        return;
    }
    // Set after prepare has saved the caller's font, so release can put that one back.
    g->setFont(src.toGraphics());
    drawText(*g, x, y, text);
    release(render, *g);
}

void SystemFont::draw(kq::core::Render& render, int x, int y, std::u16string_view chars) {
    draw(render, x, y, chars, static_cast<int>(std::min<std::size_t>(chars.size(), 0x7fffffff)));
}

void SystemFont::draw(kq::core::Render& render, int x, int y, std::u16string_view chars,
                      int count) {
    draw(render, x, y, unitsToUtf8(chars, count));
}

}  // namespace kq::desktop::font
