#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datacheck {

// Whether the pieces of a floor hide one another, by what their pictures really draw: a
// service definition's "pic.extent" holds, for each strip a few pixels wide across the
// picture's first frame, the highest and the lowest pixel at least half opaque, measured from
// the origin cell's centre (the level tool measures them from the picture files, so the
// frame's transparent margin, the faint shadow and the open floor in front of a wall count for
// nothing). Placed on the floor's projection (a column is 24 px right and 12 px up, a row 24 px
// left and 12 px up), two pieces drawing on more than a small share of the smaller one's
// pixels mean that one picture covers a part of the other a player needs to see.
class PictureOverlapCheck {
public:
    struct Piece {
        std::string name;
        int32_t column = 0, row = 0;  // origin cell
        int32_t x0 = 0;               // the first strip's left edge, px right of the cell's centre
        int32_t step = 8;             // the strips' width in px
        // Each strip's top and bottom, px below the cell's centre (equal: nothing drawn).
        std::vector<std::pair<int32_t, int32_t>> strips;
    };

    // The share of the smaller picture another may cover: the edge of a lane's width.
    static constexpr float kCover = 0.06f;
    // The most strips and the farthest pixel a "pic.extent" may give.
    static constexpr std::size_t kMaxStrips = 1024;
    static constexpr int32_t kMaxReach = 4096;

    // The piece whose picture draws `extent` ("x0 step top bottom top bottom ..."); nothing
    // when the text does not read as that or passes the limits.
    static std::optional<Piece> read(std::string name, int32_t column, int32_t row, const std::string& extent);
    // The pixels a piece draws, and those two pieces both draw on.
    static float area(const Piece& p);
    static float common(const Piece& a, const Piece& b);
    // One line per pair of names of pieces that hide one another, in the pieces' order; pairs
    // whose names are both in one entry of `together` are drawn as one set and skipped. Only
    // pieces whose pictures' boxes meet are compared: `compared`, when given, gets how many pairs.
    static std::vector<std::string> problems(const std::vector<Piece>& pieces,
                                             const std::vector<std::pair<std::string, std::string>>& together,
                                             std::size_t* compared = nullptr);
};

}  // namespace datacheck
