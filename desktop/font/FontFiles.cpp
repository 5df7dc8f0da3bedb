#include "desktop/font/FontFiles.h"

#include <algorithm>
#include <istream>
#include <vector>

#include "engine/core/Exception.h"

namespace kq::desktop::font {

namespace {

// The stream's bytes; `size` (the resource's length, -1 when unknown) sizes the buffer once,
// so a font file is not copied over and over as a growing buffer fills byte by byte.
// Far above any font file the program ships.
constexpr int64_t MAX_FONT_BYTES = 64 * 1024 * 1024;

std::vector<uint8_t> readFontFile(std::istream& in, int64_t size) {
    const auto tooLarge = [] {
        return kq::core::Exception("font file larger than " + std::to_string(MAX_FONT_BYTES) + " bytes");
    };
    if (size > MAX_FONT_BYTES) {
        throw tooLarge();
    }
    std::vector<uint8_t> bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        if (!in) {
            return bytes;
        }
    }
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (static_cast<int64_t>(bytes.size()) > MAX_FONT_BYTES) {
            throw tooLarge();
        }
    }
    return bytes;
}

}  // namespace

NativeFont FontFiles::get(const std::string& file, const kq::engine::DataResPtr& scope, const kq::core::Log::Source& who) {
    const auto resource = find(file, scope, who);
    if (!resource) {
        return {};
    }
    const std::string key = resource->getPath().value_or(file);
    // Fonts are made one at a time: the lock is held over the reading, so a file is read once.
    std::lock_guard lock(mutex_);
    if (const auto it = typefaces_.find(key); it != typefaces_.end()) return it->second;
    NativeFont typeface = read(*resource, who);
    if (typeface.isValid()) typefaces_.emplace(key, typeface);
    return typeface;
}

std::size_t FontFiles::size() const {
    std::lock_guard lock(mutex_);
    return typefaces_.size();
}

NativeFont FontFiles::read(const std::string& file, const kq::engine::DataResPtr& scope, const kq::core::Log::Source& who) {
    const auto resource = find(file, scope, who);
    return resource ? read(*resource, who) : NativeFont{};
}

kq::engine::ResourcePtr FontFiles::find(const std::string& file, const kq::engine::DataResPtr& scope,
                                                     const kq::core::Log::Source& who) {
    auto resource = scope ? scope->getResource(file) : nullptr;
    if (!resource || resource->getStream() == nullptr) {
        kq::core::Log::error(who, "font file " + file + " not found");
        return nullptr;
    }
    return resource;
}

NativeFont FontFiles::read(kq::engine::DataManager::Resource& resource, const kq::core::Log::Source& who) {
    try {
        return NativeFont::fromData(readFontFile(*resource.getStream(), resource.getSize()));
    } catch (const kq::core::Exception& e) {
        kq::core::Log::error(who, e);
        return {};
    }
}

}  // namespace kq::desktop::font
