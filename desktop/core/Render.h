#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/core/ClipArea.h"
#include "desktop/core/Graphics.h"
#include "engine/core/Render.h"
#include "engine/geom/AffineTransform.h"

namespace kq::desktop::core {

// The engine's drawing context over one platform context (Graphics). It keeps its own
// transform object, which every transform operation changes and then sets on the context,
// and a stack of saved state for save(flags)/restore(flags).
//
// save pushes, for the flags given and in this order, the alpha (ALPHA), the colour (COLOR),
// the clip (CLIP), the font (FONT) and the transform (TRANSFORM); restore pops in the reverse
// order, so nested pairs with the same flags bring every part back exactly. A restore whose
// flags do not match what was saved, or with nothing saved, logs an error and stops there.
//
// Colour, paint and texture changes that change nothing are skipped; any setter, a COLOR
// restore and reset forget what they replace, so a skip never hides a real change.
// Without a platform context every operation does nothing.
class Render : public kq::core::Render {
public:
    explicit Render(std::shared_ptr<Graphics> context);
    ~Render() override;

    // The platform context (null allowed).
    void setGraphics(std::shared_ptr<Graphics> context);
    const std::shared_ptr<Graphics>& getGraphics() const { return g_; }
    // The hints reset applies (antialiasing; quality over speed); true at first.
    void setAliasing(bool flag) { hintAliasing_ = flag; }
    void setQuality(bool flag) { hintQuality_ = flag; }
    bool getAliasing() const { return hintAliasing_; }
    bool getQuality() const { return hintQuality_; }
    // Releases the platform context, as dispose does.
    void destroy();
    // Entries on the save stack.
    std::size_t savedCount() const { return states_.size(); }

    void clearRect(int x, int y, int w, int h) override;
    bool clip(const geom::Shape& shape) override;
    void clipRect(int x, int y, int w, int h) override;
    std::shared_ptr<image::RenderImage> createRenderImage(int w, int h) override;
    void dispose() override;

    void drawArc(int x, int y, int w, int h, int start, int extent) override;
    void drawChar(char32_t ch, int x, int y) override;
    void drawChars(std::u16string_view chars, int x, int y) override;
    void drawChars(std::u16string_view chars, int count, int x, int y) override;

    void drawImage(const kq::core::Image& image, int x, int y) override;
    void drawImage(const kq::core::Image& image, int x, int y, int w, int h) override;
    void drawImage(const kq::core::Image& image, int x, int y, int sx, int sy, int w,
                   int h) override;
    void drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1,
                   int sy1, int sx2, int sy2) override;
    void drawImage(const kq::core::Image& image, int x, int y,
                   const geom::Rectangle& part) override;

    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawPolygon(const geom::Polygon& polygon) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawString(const std::string& text, int x, int y) override;
    void fillArc(int x, int y, int w, int h, int start, int extent) override;
    void fillPolygon(const geom::Polygon& polygon) override;
    void fillRect(int x, int y, int w, int h) override;

    float getAlpha() const override;
    std::shared_ptr<geom::Shape> getClip() const override;
    void getClip(geom::Rectangle& bounds) const override;
    const geom::AffineTransform& getTransform() const override { return transform_; }

    void reset() override;
    void restore() override;
    void restore(int32_t flags) override;
    void save() override;
    void save(int32_t flags) override;

    // Values outside 0..1 (and NaN) are the caller's error: logged, alpha unchanged.
    void setAlpha(float alpha) override;
    void setClip(int x, int y, int w, int h) override;
    void setClip(const geom::Rectangle& rect) override;
    void setClip(const geom::Shape& shape) override;
    void setColor(uint32_t argb) override;
    void setPaint(uint32_t argb) override;
    void setPaint(const std::shared_ptr<kq::core::Image>& image) override;

    void setTransform(const geom::AffineTransform& transform) override;
    void transform(const geom::AffineTransform& transform) override;
    void translate(int dx, int dy) override;
    void translateTo(int x, int y) override;

    // Transparent black: the colour, paint and background after reset.
    static constexpr uint32_t initColor = 0;

private:
    struct SavedAlpha {
        float alpha;
    };
    struct SavedColor {
        uint32_t argb;
    };
    struct SavedClip {
        std::optional<ClipArea> clip;
    };
    struct SavedFont {
        Graphics::Font font;
    };
    struct SavedTransform {
        geom::AffineTransform transform;
    };
    using Saved = std::variant<SavedAlpha, SavedColor, SavedClip, SavedFont, SavedTransform>;

    template <class T>
    bool pop(T& out, const char* part);
    void applyTransform();

    std::shared_ptr<Graphics> g_;
    std::shared_ptr<kq::core::Image> pimg_;
    geom::AffineTransform transform_;
    // The colour and paint last set; none when the platform's value is not known to be it.
    std::optional<uint32_t> color_ = 0xFFFFFFFF;
    std::optional<uint32_t> pcolor_ = 0xFFFFFFFF;
    std::vector<Saved> states_;
    bool hintAliasing_ = true;
    bool hintQuality_ = true;
};

}  // namespace kq::desktop::core
