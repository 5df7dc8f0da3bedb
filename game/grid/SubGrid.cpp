/*
 * Turns the text masks of a service element into an occupancy grid and a sorted list of service
 * points. Reading a size always builds a new grid, while existing points are kept and matched by
 * count to the lettered cells, taken row by row and left to right. New points are made only once
 * the existing ones are used up.
 */
#include "game/grid/SubGrid.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"

namespace game::vn::grid {

namespace {

using kq::util::Numbers;

// The integers of a list split at single spaces; empty pieces are dropped. A piece that is
// no integer is a data error: the whole list is refused (logged).
std::vector<int32_t> ints(const kq::xml::Attributes& a, const std::string& key) {
    std::vector<int32_t> out;
    const std::string text = a.get(key, "");
    for (const std::string& piece : kq::util::StringUtil::split(text, " ")) {
        if (piece.empty()) continue;
        const auto v = kq::util::StringUtil::tryParseInt(piece);
        if (!v) {
            kq::core::Log::error("SubGrid", "\"" + key + "\" holds \"" + piece + "\", not an integer: polygon dropped");
            return {};
        }
        // Exactly 256 numbers pass silently; the next one is logged and ends the reading, so later
        // pieces are not even checked for being integers.
        if (static_cast<int32_t>(out.size()) >= SubGrid::MAX_POLYGON_POINTS) {
            kq::core::Log::error("SubGrid", "\"" + key + "\" holds more than " +
                                                std::to_string(SubGrid::MAX_POLYGON_POINTS) + " numbers: rest ignored");
            break;
        }
        out.push_back(*v);
    }
    return out;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

SubGrid::SubGrid() : cell_(0.0f, 0.0f) {}

// The origin is set first because init falls back on it when "ax" or "ay" is absent.
SubGrid::SubGrid(int32_t x, int32_t y, const kq::xml::Attributes& a)
    : cell_(static_cast<float>(x), static_cast<float>(y)) {
    init(a);
}

std::shared_ptr<vo::ServicePoint> SubGrid::getFreePoint() const {
    for (int32_t i = 0; i < splist_.size(); ++i) {
        const auto p = splist_.get(i);
        if (p && p->isFree()) return p;
    }
    return nullptr;
}

void SubGrid::init(const kq::xml::Attributes& a) {
    if (!a.hasValue("grid.w") && !a.hasValue("grid.h")) return;
    cell_.move(a.get("ax", cell_.x), a.get("ay", cell_.y));
    // A size given alone keeps the other side of the earlier grid, or 0 when there was none.
    const int32_t w = a.get("grid.w", grid_ ? grid_->width() : 0);
    const int32_t h = a.get("grid.h", grid_ ? grid_->height() : 0);
    // A fresh grid starts all free, so nothing of the earlier mask remains; holders of the former
    // shared pointer still see the old one.
    grid_ = std::make_shared<Grid>(w, h);
    if (h <= 0) return;

    // The points met so far in this run; the k-th reuses the k-th existing point.
    int32_t met = 0;
    const int32_t existing = splist_.size();
    // The existing points by their order in the list when this run began.
    std::vector<std::shared_ptr<vo::ServicePoint>> old;
    // Copied up front because addElement inserts in sorted order and may shift the indexes of
    // splist_ during the run.
    for (int32_t i = 0; i < existing; ++i) old.push_back(splist_.get(i));

    for (int32_t i = 0; i < grid_->height(); ++i) {
        const auto mask = a.getValue("mask." + std::to_string(i));
        if (!mask) continue;
        // A mask longer than the width is cut off; a shorter one leaves the rest of its row free.
        const int32_t n = std::min(static_cast<int32_t>(mask->size()), grid_->width());
        for (int32_t j = 0; j < n; ++j) {
            const char c = (*mask)[static_cast<std::size_t>(j)];
            // Done before the letter test, so X, Y and Z occupy their cell although they make no
            // point.
            if (isUpper(c)) grid_->set(j, i, true);
            // The cast matters: toupper is undefined for a negative char other than EOF, which
            // bytes outside ASCII can be.
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (letter < 'A' || letter > 'W') continue;
            const std::string key(1, letter);
            std::shared_ptr<vo::ServicePoint> point;
            // With one existing point and the mask "aB", the cell "a" reuses it and "B" makes a
            // new point. A reused point keeps its own position, letter and polygon, and points
            // beyond the number of lettered cells stay in the list.
            if (met < existing) {
                point = old[static_cast<std::size_t>(met)];
            } else {
                std::shared_ptr<kq::geom::Polygon> polygon;
                if (a.hasValue(key + ".overz")) {
                    const std::vector<int32_t> xs = ints(a, key + ".overz.x");
                    const std::vector<int32_t> ys = ints(a, key + ".overz.y");
                    // The shorter list decides: four x values and three y values give three
                    // vertices.
                    const auto count = static_cast<int32_t>(std::min(xs.size(), ys.size()));
                    polygon = std::make_shared<kq::geom::Polygon>(xs, ys, count);
                }
                point = std::make_shared<vo::ServicePoint>(j, i, letter, polygon);
                splist_.addElement(point);
            }
            ++met;
            // A reused point reads the depth offset of its own letter.
            point->setDZ(a.get(std::string(1, point->getState()) + ".dz", point->getDZ()));
        }
    }
}

}  // namespace game::vn::grid
