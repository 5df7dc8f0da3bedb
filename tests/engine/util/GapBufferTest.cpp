#include "engine/util/GapBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using Buffer = kq::util::GapBuffer<std::shared_ptr<int>>;

std::vector<int> values(const Buffer& b) {
    std::vector<int> out;
    for (const auto& p : b) out.push_back(p ? *p : -1);
    return out;
}

std::vector<int> values(const std::vector<std::shared_ptr<int>>& v) {
    std::vector<int> out;
    for (const auto& p : v) out.push_back(p ? *p : -1);
    return out;
}

}  // namespace

// Every operation against a plain array doing the same: insertions and removals near one
// place and far apart, growth, clearing and whole replacement.
TEST(GapBuffer, BehavesAsAPlainArray) {
    std::mt19937 random(11);
    Buffer buffer;
    std::vector<std::shared_ptr<int>> model;
    int next = 0;
    for (int step = 0; step < 20000; ++step) {
        const unsigned op = random() % 100;
        const std::size_t n = model.size();
        if (op < 45 || n == 0) {
            // Half the insertions land next to the last place, as runs of equal ranks do.
            const std::size_t at = random() % 2 ? n / 2 : random() % (n + 1);
            auto p = std::make_shared<int>(next++);
            buffer.insert(at, p);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), p);
        } else if (op < 80) {
            const std::size_t at = random() % n;
            buffer.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (op < 90) {
            auto p = std::make_shared<int>(next++);
            buffer.push_back(p);
            model.push_back(p);
        } else if (op < 97) {
            buffer.pop_back();
            model.pop_back();
        } else if (op < 98) {
            buffer.reserve(n * 3 + 1);
        } else if (op < 99) {
            buffer.assign(model);
        } else if (step % 7 == 0) {
            buffer.clear();
            model.clear();
        }
        ASSERT_EQ(buffer.size(), model.size()) << "step " << step;
        if (step % 97 == 0) {
            ASSERT_EQ(values(buffer), values(model)) << "step " << step;
        }
    }
    EXPECT_EQ(values(buffer.toVector()), values(model));
    if (!model.empty()) {
        EXPECT_EQ(buffer.back(), model.back());
        EXPECT_EQ(buffer[0], model[0]);
    }
}

// The gap owns nothing: an element taken out is freed at once, not when the slot is reused.
TEST(GapBuffer, RemovedElementsAreReleased) {
    Buffer buffer;
    auto kept = std::make_shared<int>(1);
    auto taken = std::make_shared<int>(2);
    std::weak_ptr<int> watch = taken;
    buffer.push_back(kept);
    buffer.push_back(std::move(taken));
    buffer.push_back(std::make_shared<int>(3));
    buffer.erase(1);
    EXPECT_TRUE(watch.expired());
    buffer.insert(0, std::make_shared<int>(0));  // moves the gap back over the kept one
    EXPECT_EQ(values(buffer), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(kept.use_count(), 2);
    buffer.clear();
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_TRUE(buffer.empty());
}

// Iterators as the lists use them: erase at an iterator, walk, distance.
TEST(GapBuffer, IteratorsWalkTheElementsAcrossTheGap) {
    Buffer buffer;
    for (int i = 0; i < 6; ++i) buffer.push_back(std::make_shared<int>(i));
    buffer.erase(2);  // the gap now sits inside
    auto it = buffer.erase(buffer.begin() + 2);
    EXPECT_EQ(**it, 4);
    EXPECT_EQ(buffer.end() - buffer.begin(), 4);
    std::vector<int> walked;
    for (auto i = buffer.begin(); i != buffer.end(); ++i) walked.push_back(**i);
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 4, 5}));
}
