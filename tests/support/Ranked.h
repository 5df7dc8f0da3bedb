#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/util/Comparable.h"

namespace kq::test {

// A list element with a rank (as a visual object has its z) and a label to tell equal
// ranks apart.
struct Ranked : core::Object, util::Comparable {
    Ranked(int rank, std::string label) : rank(rank), label(std::move(label)) {}

    int32_t compareTo(const core::Object& other) const override {
        const int r = dynamic_cast<const Ranked&>(other).rank;
        return rank < r ? -1 : (rank > r ? 1 : 0);
    }
    std::string toString() const override { return label; }

    int rank;
    std::string label;
};

inline std::shared_ptr<Ranked> ranked(int rank, std::string label = {}) {
    if (label.empty()) label = std::to_string(rank);
    return std::make_shared<Ranked>(rank, std::move(label));
}

}  // namespace kq::test
