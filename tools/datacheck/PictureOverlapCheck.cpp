#include "tools/datacheck/PictureOverlapCheck.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace datacheck {

namespace {

constexpr int32_t kCellHalfW = 24, kCellHalfH = 12;

// A piece's strips on screen: the origin cell's centre moved by the projection.
int32_t screenX(const PictureOverlapCheck::Piece& p) { return kCellHalfW * (p.column - p.row) + p.x0; }
int32_t screenY(const PictureOverlapCheck::Piece& p) { return -kCellHalfH * (p.column + p.row); }

}  // namespace

std::optional<PictureOverlapCheck::Piece> PictureOverlapCheck::read(std::string name, int32_t column, int32_t row,
                                                                    const std::string& extent) {
    std::vector<int32_t> nums;
    std::istringstream in(extent);
    std::string word;
    while (in >> word) {
        if (nums.size() > 2 + 2 * kMaxStrips) return std::nullopt;
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (end == word.c_str() || *end != '\0' || v < -kMaxReach || v > kMaxReach) return std::nullopt;
        nums.push_back(static_cast<int32_t>(v));
    }
    if (nums.size() < 2 || nums.size() % 2 != 0 || nums[1] <= 0 || nums.size() > 2 + 2 * kMaxStrips) return std::nullopt;
    Piece p;
    p.name = std::move(name);
    p.column = column;
    p.row = row;
    p.x0 = nums[0];
    p.step = nums[1];
    for (std::size_t i = 2; i < nums.size(); i += 2) {
        if (nums[i] > nums[i + 1]) return std::nullopt;
        p.strips.emplace_back(nums[i], nums[i + 1]);
    }
    return p;
}

float PictureOverlapCheck::area(const Piece& p) {
    float sum = 0.0f;
    for (const auto& [top, bottom] : p.strips) sum += static_cast<float>(bottom - top);
    return sum * static_cast<float>(p.step);
}

float PictureOverlapCheck::common(const Piece& a, const Piece& b) {
    const int32_t ax = screenX(a), ay = screenY(a), bx = screenX(b), by = screenY(b);
    float out = 0.0f;
    for (std::size_t i = 0; i < a.strips.size(); ++i) {
        const int32_t al = ax + static_cast<int32_t>(i) * a.step, ar = al + a.step;
        if (a.strips[i].first == a.strips[i].second) continue;
        // The strips of `b` this one crosses.
        const int32_t from = std::max<int32_t>(0, (al - bx) / b.step - 1);
        for (int32_t j = from; j < static_cast<int32_t>(b.strips.size()); ++j) {
            const int32_t bl = bx + j * b.step, br = bl + b.step;
            if (bl >= ar) break;
            const auto& s = b.strips[static_cast<std::size_t>(j)];
            const int32_t across = std::min(ar, br) - std::max(al, bl);
            const int32_t down = std::min(ay + a.strips[i].second, by + s.second) - std::max(ay + a.strips[i].first, by + s.first);
            if (across > 0 && down > 0) out += static_cast<float>(across) * static_cast<float>(down);
        }
    }
    return out;
}

std::vector<std::string> PictureOverlapCheck::problems(const std::vector<Piece>& pieces,
                                                       const std::vector<std::pair<std::string, std::string>>& together) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const auto& a = pieces[i];
            const auto& b = pieces[j];
            const bool set = std::any_of(together.begin(), together.end(), [&](const auto& t) {
                return (t.first == a.name && t.second == b.name) || (t.first == b.name && t.second == a.name);
            });
            if (set) continue;
            const float smaller = std::min(area(a), area(b));
            if (smaller > 0.0f && common(a, b) > kCover * smaller) {
                out.push_back("the pictures of " + a.name + " and " + b.name + " overlap");
            }
        }
    }
    return out;
}

}  // namespace datacheck
