#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/geom/Dimension.h"
#include "engine/geom/Rectangle.h"
#include "engine/util/Random.h"
#include "engine/util/Vector.h"
#include "engine/vo/VObject.h"
#include "engine/vo/effect/Effect.h"

namespace kq::vo::effect {

// Bursts the target into cols x rows rectangular pieces that fly apart: the burst puts its
// piece object in the target's place in the container and takes the target out. The target
// stays referenced by the burst and its piece object, which draw it piece by piece; finish()
// takes the piece object out of the container again.
class Burst : public Effect {
public:
    // One piece of the target's picture.
    class Part {
    public:
        // Current position, in the piece object's own coordinates.
        float x = 0.0f;
        float y = 0.0f;
        // Displacement at rate 1.
        float vx = 0.0f;
        float vy = 0.0f;
        // Where the piece lies in the target's own drawing.
        int32_t srcX = 0;
        int32_t srcY = 0;
    };

    // The visual object that shows the flying pieces in the target's place.
    class BurstVO : public VObject {
    public:
        // Takes the target's rectangle (position, size, alignment) and cuts it. Without a
        // seed the generator is seeded from the clock.
        BurstVO(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows,
                std::optional<uint64_t> seed = std::nullopt);

        // Places the pieces for the rate; the bounds follow when a piece crosses a pixel.
        virtual void animate(float rate);
        using VObject::init;
        // Cuts the target's bounds into pieces with random displacements in
        // -range/2 .. range - range/2 - 1 per axis. Columns or rows below 1 and ranges below
        // 1 are caller errors: logged; no pieces, or no displacement on that axis.
        virtual void init(int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows);
        // Each piece: the target drawn under a clip of the piece's size at the piece's place.
        void draw(core::Render& render, int x, int y) override;

        const util::Vector<Part>& getParts() const { return list; }
        int32_t getPartWidth() const { return prtW; }
        int32_t getPartHeight() const { return prtH; }

    protected:
        util::Vector<Part> list;
        int32_t prtW = 0;
        int32_t prtH = 0;
        geom::Rectangle partRect;
        // The target, drawn in pieces.
        Target burstTarget;

    private:
        std::optional<uint64_t> seed_;
    };

    Burst(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows);
    // The two ranges as width and height.
    Burst(const Target& target, const geom::Dimension& range, int32_t cols, int32_t rows);
    // With a fixed seed for the pieces' displacements.
    Burst(const Target& target, int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows, uint64_t seed);

    void animate(float rate) override;
    // Deletes the piece object, then finished.
    void finish() override;

    // The piece object; null without a target or with an invalid grid.
    const std::shared_ptr<BurstVO>& getVO() const { return vo; }

protected:
    std::shared_ptr<BurstVO> vo;

private:
    void build(int32_t vxRange, int32_t vyRange, int32_t cols, int32_t rows, std::optional<uint64_t> seed);
};

}  // namespace kq::vo::effect
