#pragma once

#include <map>
#include <mutex>
#include <string>

#include "desktop/font/NativeFont.h"
#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"

namespace kq::desktop::font {

// The typefaces of the font files the fonts name: each file is read once and its typeface
// shared by every font made from it (the packaged fonts are a few files at many sizes and
// styles, and each copy of a file's bytes stays in memory as long as its font).
class FontFiles {
public:
    FontFiles() = default;
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    // The plain typeface at size 1 of the resource `file` of `scope`, read the first time the
    // resource found is named; empty (the reason logged for `who`) when it cannot be read or is
    // no font. A failure is not kept: the next call tries again.
    NativeFont get(const std::string& file, const kq::engine::DataResPtr& scope, const kq::core::Log::Source& who);
    // The number of files held.
    std::size_t size() const;

    // The typeface of the resource `file` of `scope`, read now (the same failures).
    static NativeFont read(const std::string& file, const kq::engine::DataResPtr& scope, const kq::core::Log::Source& who);

private:
    // The resource `file` of `scope` with its stream open; null (logged) when there is none.
    static kq::engine::ResourcePtr find(const std::string& file, const kq::engine::DataResPtr& scope,
                                                     const kq::core::Log::Source& who);
    // The typeface of an opened resource; empty (logged) on failure.
    static NativeFont read(kq::engine::DataManager::Resource& resource, const kq::core::Log::Source& who);

    mutable std::mutex mutex_;
    // By the path the scope found.
    std::map<std::string, NativeFont> typefaces_;
};

}  // namespace kq::desktop::font
