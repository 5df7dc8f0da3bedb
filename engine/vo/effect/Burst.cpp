/*
 * Cuts a target into a grid of pieces and shows them flying apart. The constructor of Burst builds
 * a BurstVO, which copies the target's rectangle and gives each piece a random displacement, then
 * swaps it for the target in the container. Each animate() call places the pieces and refits the
 * bounds, and draw() paints the target once per piece through a moving clip. A piece's srcX and
 * srcY tie these steps together, being both the start of its flight and its place in the target's
 * picture.
 */
#include "engine/vo/effect/Burst.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Render.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VOContainer.h"

namespace kq::vo::effect {

using util::Numbers;

Burst::BurstVO::BurstVO(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows,
                        std::optional<uint64_t> seed)
    : burstTarget(target), seed_(seed) {
    if (target) {
        // Position, size and alignment (point and pixel offset) as the target has them; the
        // extent is read through the getter, which a list rebuilds lazily.
        static_cast<ZRect&>(*this) = static_cast<const ZRect&>(*target);
        bounds.setBounds(target->getBounds());
        setAlign(target->getAlign());
    }
    // Called from a constructor, so this runs BurstVO's own init() even if a subclass overrides
    // it.
    init(vxRange, vyRange, cols, rows);
}

void Burst::BurstVO::init(int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows) {
    if (!burstTarget) return;
    if (cols < 1 || rows < 1) {
        core::Log::error(this, "burst grid must be at least 1 x 1: " + std::to_string(cols) + " x " +
                                   std::to_string(rows));
        // The list stays empty, which is how build() recognises a refused grid.
        return;
    }
    if (vxRange < 1 || vyRange < 1) {
        core::Log::error(this, "burst ranges must be at least 1: " + std::to_string(vxRange) + ", " +
                                   std::to_string(vyRange));
    }
    const geom::Rectangle b = burstTarget->getBounds();
    util::Random rnd = seed_ ? util::Random(*seed_) : util::Random();
    // The division is done in integers: width 100 in 3 columns gives pieces 33 wide, and the last
    // pixel column belongs to no piece.
    const auto pw = static_cast<float>(b.width / cols);
    const auto ph = static_cast<float>(b.height / rows);
    prtW = Numbers::toInt(pw);
    prtH = Numbers::toInt(ph);
    // The size is set once here; animate() only moves this rectangle from piece to piece.
    partRect.setSize(prtW, prtH);
    // Half the range by an unsigned shift, so the spread is centred on the piece.
    const auto spread = [&rnd](int32_t range) {
        // Returns before the generator is asked, since nextInt() needs a positive range. A range
        // of 10 has half 5 and yields -5 to 4.
        if (range < 1) return 0.0f;
        const auto half = static_cast<int32_t>(static_cast<uint32_t>(range) >> 1);
        return static_cast<float>(rnd.nextInt(range) - half);
    };
    for (int32_t i = 0; i < cols; ++i) {
        for (int32_t j = 0; j < rows; ++j) {
            auto part = std::make_shared<Part>();
            part->x = static_cast<float>(b.x) + static_cast<float>(i) * pw;
            part->y = static_cast<float>(b.y) + static_cast<float>(j) * ph;
            // With a fixed seed the pattern depends on the order of these draws: column by column,
            // x before y.
            part->vx = spread(vxRange);
            part->vy = spread(vyRange);
            part->srcX = Numbers::toInt(part->x);
            part->srcY = Numbers::toInt(part->y);
            list.add(part);
        }
    }
}

void Burst::BurstVO::animate(float rate) {
    bool changed = false;
    const int32_t n = list.size();
    for (int32_t i = 0; i < n; ++i) {
        Part& p = *list.get(i);
        // Computed from the starting place and not from the last position, so rates may skip or
        // run backwards without adding up errors.
        const float nx = static_cast<float>(p.srcX) + p.vx * rate;
        const float ny = static_cast<float>(p.srcY) + p.vy * rate;
        if (Numbers::toInt(nx) != Numbers::toInt(p.x) || Numbers::toInt(ny) != Numbers::toInt(p.y)) changed = true;
        p.x = nx;
        p.y = ny;
    }
    if (!changed) return;
    // Emptied first so that the first piece replaces the bounds; otherwise the old area would stay
    // part of the union.
    bounds.setBounds(0, 0, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        const Part& p = *list.get(i);
        partRect.setLocation(Numbers::toInt(p.x), Numbers::toInt(p.y));
        if (bounds.isEmpty()) {
            bounds.setBounds(partRect);
        } else {
            bounds.add(partRect);
        }
    }
}

void Burst::BurstVO::draw(core::Render& render, int x, int y) {
    // When prepare() answers false, release() is not called either; the two belong together.
    if (!prepare(render, x, y)) return;
    if (burstTarget) {
        // The render's own state stack brings the clip back, also when there was none.
        render.save(core::Render::State::CLIP);
        const int32_t n = list.size();
        for (int32_t i = 0; i < n; ++i) {
            const Part& p = *list.get(i);
            const int32_t px = Numbers::toInt(p.x);
            const int32_t py = Numbers::toInt(p.y);
            render.setClip(px, py, prtW, prtH);
            // The target is shifted by the piece's displacement, which brings the right part of
            // its picture under the clip: srcX 20 and px 26 draw it at offset 6.
            burstTarget->draw(render, Numbers::wrapSub(px, p.srcX), Numbers::wrapSub(py, p.srcY));
        }
        render.restore(core::Render::State::CLIP);
    }
    release(render);
}

Burst::Burst(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows)
    : Effect(target) {
    build(vxRange, vyRange, cols, rows, std::nullopt);
}

Burst::Burst(const Target& target, const geom::Dimension& range, int32_t cols, int32_t rows)
    : Burst(target, range.width, range.height, cols, rows) {}

Burst::Burst(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows, uint64_t seed)
    : Effect(target) {
    build(vxRange, vyRange, cols, rows, seed);
}

void Burst::build(int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows, std::optional<uint64_t> seed) {
    if (!src) return;
    auto pieces = std::make_shared<BurstVO>(src, vxRange, vyRange, cols, rows, seed);
    if (pieces->getParts().size() == 0) return;  // refused grid (logged): the target stays
    vo = std::move(pieces);
    // The parent is asked for while the target is still in its container. Without a container the
    // target stays where it is, though vo is already set.
    const auto container = std::dynamic_pointer_cast<VOContainer>(src->getParent());
    if (!container) {
        core::Log::warning(this, "the burst target is in no container: " + src->toString());
        return;
    }
    container->add(vo);
    src->deleteVO();
}

void Burst::animate(float rate) {
    if (vo) vo->animate(rate);
}

void Burst::finish() {
    // The container lets go of the pieces, but vo still holds them, so getVO() stays valid after
    // the end.
    if (vo) vo->deleteVO();
    Effect::finish();
}

}  // namespace kq::vo::effect
