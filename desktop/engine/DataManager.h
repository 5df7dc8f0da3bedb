#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "desktop/engine/ImageDecodePool.h"
#include "desktop/engine/ResourceArchive.h"
#include "engine/core/Image.h"
#include "engine/engine/DataManager.h"

namespace kq::xml {
class Attributes;
}

namespace kq::desktop::engine {

// The desktop resource service: a resource name becomes an open byte stream or a decoded
// image, taken from the archive inside the program first and from the data folder (the
// working directory) second, so an archive member hides a file of the same name.
//
// Lookup of a name N:
// 1. the archive member "/" + N (ResourceArchive: exact, case-sensitive; a name that already
//    starts with "/" therefore never reaches the archive);
// 2. the regular file N below the data folder, or the absolute path N when N starts with "/".
//    "\" counts as a folder separator, "." and empty parts are dropped, and a ".." that would
//    climb out of the data folder (or above the root of an absolute path) refuses the name
//    with a warning, so no name reaches files outside the data folder except through an
//    absolute path;
// 3. otherwise nothing. A miss is not reported here: the resource scopes say what was missing.
//
// Images are PNG files, decoded completely before getImage returns. Every image load takes
// the next number (from 0); the number exists so that a load can be waited for by number.
// A PNG file named to prefetchImage is decoded on the decoding pool's threads meanwhile, and
// the next getImage of that exact name takes it (the file is read once either way).
class DataManager : public ::kq::engine::DataManager {
public:
    // The packaged archive, then the working directory.
    DataManager();
    // `archive` (which must outlive the service), then the folder `dataDir` ("" is the
    // working directory).
    DataManager(const ResourceArchive& archive, std::string dataDir);

    // The lookup above over the packaged archive and the working directory; null on a miss.
    // The stream is seekable and reports its whole length as readable at once.
    static std::unique_ptr<std::istream> getStream(const std::string& name);
    // Reads the properties text (the format of every settings file) that getStream(name)
    // finds and copies each key and value into `attrs`, replacing keys it holds. A file that
    // exists nowhere merges nothing and gives true; damaged lines are skipped with a warning;
    // a read failure is logged as an error and gives false, leaving `attrs` unchanged.
    static bool loadINI(const std::string& name, xml::Attributes& attrs);

    // The decoded image or null (missing, refused or undecodable; a bad file is logged by
    // the decoder). Takes one image number either way.
    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override;
    // True when `name` is a PNG file the lookup finds: its decoding begins on the pool (unless
    // already waiting), at most MAX_PREFETCHED at a time. False for any other name.
    bool prefetchImage(const std::string& name) override;
    // Forgets the prefetched images no getImage took (their decoding still ends).
    void dropPrefetched() override;
    // The most prefetched images waiting to be taken.
    static constexpr std::size_t MAX_PREFETCHED = 256;
    // The opened resource or null: its stream, its full length and the name exactly as
    // asked. A file that exists but cannot be opened is logged as an error.
    ::kq::engine::ResourcePtr getResource(const std::string& name) override;
    // Waits for the image load registered under `id`: true once it has ended. Loads are
    // synchronous, so every number handed out has ended; any other number logs the warning
    // "img failed to load : " + id and gives false.
    virtual bool loadResource(int32_t id);
    // The number the next image load will take.
    int32_t getResID() const;

    // The file path the lookup's second step tries for `name` below `dataDir`, or nothing
    // when the name is refused (logged) or empty.
    static std::optional<std::string> filePath(std::string_view dataDir, std::string_view name);

private:
    using ImagePtr = std::shared_ptr<kq::core::Image>;
    // The image of the file `name`, decoded here (null, logged, when it cannot be).
    ImagePtr decodeFile(const std::string& name) const;

    const ResourceArchive& archive_;
    const std::string dataDir_;
    // Image numbers handed out so far; 64 bits so that the count never wraps.
    std::atomic<int64_t> resID_{0};
    std::mutex prefetchMutex_;
    std::unordered_map<std::string, std::shared_future<ImagePtr>> prefetched_;
    // Last, so that its threads have ended before anything they read goes.
    ImageDecodePool pool_{ImageDecodePool::defaultWorkers()};
};

}  // namespace kq::desktop::engine
