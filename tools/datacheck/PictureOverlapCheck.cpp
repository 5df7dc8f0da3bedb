#include "tools/datacheck/PictureOverlapCheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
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
                                                       const std::vector<std::pair<std::string, std::string>>& together,
                                                       std::size_t* compared) {
    // Each piece's box on screen: only pieces whose boxes meet are compared, found by a sweep
    // from left to right, so a floor of many pieces costs what its neighbours do, not every pair.
    struct Box {
        int32_t left, right, top, bottom;
        float area;
    };
    std::vector<Box> boxes;
    boxes.reserve(pieces.size());
    for (const auto& p : pieces) {
        Box b{screenX(p), screenX(p) + static_cast<int32_t>(p.strips.size()) * p.step, 0, 0, area(p)};
        bool any = false;
        for (const auto& [top, bottom] : p.strips) {
            if (top == bottom) continue;
            b.top = any ? std::min(b.top, screenY(p) + top) : screenY(p) + top;
            b.bottom = any ? std::max(b.bottom, screenY(p) + bottom) : screenY(p) + bottom;
            any = true;
        }
        if (!any) b.area = 0.0f;
        boxes.push_back(b);
    }
    // A piece standing where an equal one stands hides it whole: that pair is said without a
    // comparison, and only the first of such a stack is compared with the others (a floor of
    // thousands stacked on a few cells would otherwise compare every pair of the stack).
    std::vector<std::pair<std::size_t, std::size_t>> hiding;
    std::vector<std::size_t> byLeft;
    std::map<std::tuple<std::string, int32_t, int32_t, int32_t, int32_t, std::vector<std::pair<int32_t, int32_t>>>, std::size_t>
        firstAt;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        const auto [at, fresh] = firstAt.emplace(std::make_tuple(p.name, p.column, p.row, p.x0, p.step, p.strips), i);
        if (fresh) {
            byLeft.push_back(i);
        } else if (boxes[i].area > 0.0f) {
            hiding.emplace_back(at->second, i);
        }
    }
    std::stable_sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
    std::size_t count = 0;
    for (std::size_t k = 0; k < byLeft.size(); ++k) {
        const Box& a = boxes[byLeft[k]];
        if (a.area <= 0.0f) continue;
        for (std::size_t l = k + 1; l < byLeft.size() && boxes[byLeft[l]].left < a.right; ++l) {
            const Box& b = boxes[byLeft[l]];
            if (b.area <= 0.0f || b.top >= a.bottom || a.top >= b.bottom) continue;
            ++count;
            const std::size_t i = std::min(byLeft[k], byLeft[l]), j = std::max(byLeft[k], byLeft[l]);
            const auto& pa = pieces[i];
            const auto& pb = pieces[j];
            const bool set = std::any_of(together.begin(), together.end(), [&](const auto& t) {
                return (t.first == pa.name && t.second == pb.name) || (t.first == pb.name && t.second == pa.name);
            });
            if (!set && common(pa, pb) > kCover * std::min(boxes[i].area, boxes[j].area)) hiding.emplace_back(i, j);
        }
    }
    if (compared != nullptr) *compared = count;
    // In the pieces' order, one line for each pair of names.
    std::sort(hiding.begin(), hiding.end());
    std::vector<std::string> out;
    std::set<std::string> said;
    for (const auto& [i, j] : hiding) {
        std::string line = "the pictures of " + pieces[i].name + " and " + pieces[j].name + " overlap";
        if (said.insert(line).second) out.push_back(std::move(line));
    }
    return out;
}

}  // namespace datacheck
