/*
 * Holds one process-wide surface source behind a mutex and wraps the surfaces it makes as shared
 * images; a missing source or an empty surface gives null.
 */
#include "desktop/core/ForcedImage.h"

#include <mutex>
#include <utility>

namespace kq::desktop::core {

namespace {

std::mutex& sourceLock() {
    static std::mutex lock;
    return lock;
}

ForcedImage::Source& installedSource() {
    static ForcedImage::Source source;
    return source;
}

}  // namespace

void ForcedImage::setSource(Source source) {
    std::lock_guard guard(sourceLock());
    installedSource() = std::move(source);
}

std::shared_ptr<ForcedImage> ForcedImage::CreateImage(int w, int h) {
    // Copied under the lock and called outside it, so a source may itself call setSource without
    // deadlock.
    Source source;
    {
        std::lock_guard guard(sourceLock());
        source = installedSource();
    }
    if (!source) {
        return nullptr;
    }
    Surface surface = source(w, h);
    if (!surface) {
        return nullptr;
    }
    return std::make_shared<ForcedImage>(std::move(surface));
}

}  // namespace kq::desktop::core
