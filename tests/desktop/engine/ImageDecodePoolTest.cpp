#include "desktop/engine/ImageDecodePool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "desktop/core/Image.h"

namespace kq::desktop::engine {
namespace {

using ImagePtr = ImageDecodePool::ImagePtr;

// Jobs given from several threads at once each bring their own result, side by side on the
// workers; what a job throws reaches its future.
TEST(ImageDecodePoolTest, EveryJobBringsItsOwnResult) {
    ImageDecodePool pool(3);
    std::vector<std::shared_future<ImagePtr>> results(64);
    std::vector<std::thread> givers;
    for (int g = 0; g < 4; ++g) {
        givers.emplace_back([&pool, &results, g] {
            for (int i = g; i < 64; i += 4) {
                results[i] = pool.submit([i]() -> ImagePtr {
                    if (i == 13) {
                        throw std::runtime_error("bad picture");
                    }
                    return core::Image::CreateImage(i + 1, 1);
                });
            }
        });
    }
    for (auto& t : givers) {
        t.join();
    }
    for (int i = 0; i < 64; ++i) {
        if (i == 13) {
            EXPECT_THROW(results[i].get(), std::runtime_error);
            continue;
        }
        const ImagePtr image = results[i].get();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), i + 1);
    }
}

// Ending the pool with jobs waiting returns once the running one has finished; every future
// then holds its job's result or, for a job never begun, a broken promise (none waits on).
TEST(ImageDecodePoolTest, EndingThePoolSettlesEveryFuture) {
    std::vector<std::shared_future<ImagePtr>> results;
    {
        ImageDecodePool pool(1);
        for (int i = 0; i < 50; ++i) {
            results.push_back(pool.submit([i]() -> ImagePtr {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return core::Image::CreateImage(i + 1, 1);
            }));
        }
    }
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(results[i].wait_for(std::chrono::seconds(0)), std::future_status::ready) << i;
        try {
            EXPECT_EQ(results[i].get()->getWidth(), i + 1);
        } catch (const std::future_error& e) {
            EXPECT_EQ(e.code(), std::future_errc::broken_promise);
        }
    }
}

}  // namespace
}  // namespace kq::desktop::engine
