#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace datacheck {

// Whether the pieces of a floor hide one another: each piece is drawn as its footprint raised
// to the height of its furniture (the outline of the footprint's corners on the floor and at
// that height, in the floor's projection: a column is 24 px right and 12 px up, a row 24 px
// left and 12 px up). Two outlines sharing more than a small share of the smaller one mean
// that one picture covers a part of the other a player needs to see.
class PictureOverlapCheck {
public:
    struct Piece {
        std::string name;
        int32_t column = 0, row = 0;  // origin cell
        int32_t w = 1, h = 1;         // footprint, columns x rows
        float height = 0.0f;          // furniture height in px
    };
    using Point = std::pair<float, float>;

    // The share of the smaller outline another may hide: the edge of a lane's width.
    static constexpr float kCover = 0.06f;
    // The margin of a picture's frame around what it draws (its glow and outlines).
    static constexpr int32_t kPad = 14;

    // The height of a piece drawn by a picture whose anchor (the origin cell's centre) lies
    // `anchorY` px below the frame's top, on a w x h footprint.
    static float heightOf(int32_t anchorY, int32_t w, int32_t h);
    // The piece's outline, counter-clockwise.
    static std::vector<Point> outline(const Piece& p);
    static float area(const std::vector<Point>& poly);
    // The common part of two convex outlines.
    static std::vector<Point> common(const std::vector<Point>& a, const std::vector<Point>& b);
    // One line per pair of pieces that hide one another; pairs whose names are both in one
    // entry of `together` are drawn as one set and skipped.
    static std::vector<std::string> problems(const std::vector<Piece>& pieces,
                                             const std::vector<std::pair<std::string, std::string>>& together);
};

}  // namespace datacheck
