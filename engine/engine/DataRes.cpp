/*
 * Resolves resource names against an ordered folder list and the current language's folder, and
 * asks the installed DataManager for each candidate until one is found. The public lookups share
 * one search loop and differ in what they fetch; images are also kept in a cache, which is
 * consulted before the service. The folder list, the image cache and the reference table each have
 * their own mutex, and the language hook, shared by all scopes, has another. None of them is held
 * while the service or the hook runs, so those calls may come back to a scope.
 */
#include "engine/engine/DataRes.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/xml/Attributes.h"
#include "engine/util/Ascii.h"

namespace kq::engine {

namespace {

std::mutex& languageMutex() {
    static std::mutex mutex;
    return mutex;
}

// The reference is to be used only while languageMutex is held, as both users below do.
DataRes::LanguageFolder& languageHook() {
    static DataRes::LanguageFolder hook;
    return hook;
}

std::string refKey(const std::string& name) { return util::Ascii::toUpper(name); }

}  // namespace

DataRes::DataRes(const std::string& path) { list_.push_back(path); }

// The folders come through getPaths, which locks the other scope's list while copying; this scope
// starts with fresh mutexes and empty tables.
DataRes::DataRes(const DataRes& other) : core::Object(other), list_(other.getPaths()) {}

std::shared_ptr<DataRes> DataRes::clone() const { return std::make_shared<DataRes>(*this); }

void DataRes::addPath(const std::string& path) {
    std::lock_guard lock(listMutex_);
    // The test and the insertion share one lock, so two threads cannot both add the same folder.
    // Adding "a" and then "b" gives the order b, a; adding "a" again leaves it so.
    if (std::find(list_.begin(), list_.end(), path) == list_.end()) {
        list_.insert(list_.begin(), path);
    }
}

void DataRes::removePath(const std::string& path) {
    std::lock_guard lock(listMutex_);
    const auto it = std::find(list_.begin(), list_.end(), path);
    if (it != list_.end()) {
        list_.erase(it);
    }
}

std::vector<std::string> DataRes::getPaths() const {
    std::lock_guard lock(listMutex_);
    return list_;
}

void DataRes::clear() { clear(true, true); }

void DataRes::clear(bool images, bool refs) {
    if (images) {
        std::lock_guard lock(mapMutex_);
        map_.clear();
    }
    if (refs) {
        std::lock_guard lock(refsMutex_);
        refs_.clear();
    }
}

void DataRes::reset() {
    // This takes and releases the two table locks before the list lock is taken, so no two locks
    // are held together.
    clear(true, true);
    std::lock_guard lock(listMutex_);
    list_.clear();
}

void DataRes::setLanguageFolder(LanguageFolder folder) {
    std::lock_guard lock(languageMutex());
    languageHook() = std::move(folder);
}

std::optional<std::string> DataRes::currentLanguageFolder() {
    LanguageFolder hook;
    {
        std::lock_guard lock(languageMutex());
        hook = languageHook();
    }
    // Called outside the lock: selecting the first language may read files through a scope.
    return hook ? hook() : std::nullopt;
}

ResourcePtr DataRes::tryGetResource(const std::string& name) {
    const auto manager = DataManager::getInstance();
    if (!manager) {
        return nullptr;
    }
    // The language's own version wins over the plain one. The hook is asked again for each
    // candidate, so a language change takes effect in the middle of a search.
    if (const auto folder = currentLanguageFolder()) {
        if (auto found = manager->getResource(*folder + "/" + name)) {
            return found;
        }
    }
    return manager->getResource(name);
}

std::shared_ptr<core::Image> DataRes::tryGetImage(const std::string& name) {
    const auto manager = DataManager::getInstance();
    if (!manager) {
        return nullptr;
    }
    if (const auto folder = currentLanguageFolder()) {
        if (auto found = manager->getImage(*folder + "/" + name)) {
            return found;
        }
    }
    return manager->getImage(name);
}

void DataRes::prefetchImage(const std::string& name) {
    if (name.empty()) {
        return;
    }
    {
        std::lock_guard lock(mapMutex_);
        // A cached image would be answered by getImage without asking the service, so decoding it
        // ahead would be wasted.
        if (map_.count(name) != 0) {
            return;
        }
    }
    const auto manager = DataManager::getInstance();
    if (!manager) {
        return;
    }
    const auto folder = currentLanguageFolder();
    // Unlike in tryGetImage, the language folder is read once and serves all candidates. The order
    // is the same as there, so the image made ready is the one getImage will ask for first among
    // those the service has.
    const auto tryOne = [&](const std::string& candidate) {
        return (folder && manager->prefetchImage(*folder + "/" + candidate)) || manager->prefetchImage(candidate);
    };
    for (const std::string& path : getPaths()) {
        if (tryOne(path + "/" + name)) {
            return;
        }
    }
    tryOne(name);
}

void DataRes::prefetchImages(const xml::Attributes& record) {
    if (!DataManager::getInstance()) {
        return;
    }
    // In the order the records are written; child records are shared: each is looked at once.
    std::unordered_set<const xml::Attributes*> seen{&record};
    const auto childs = record.getChilds();
    std::deque<xml::AttributesPtr> open(childs.begin(), childs.end());
    if (const auto src = record.getValue("src")) {
        prefetchImage(*src);
    }
    // Records are taken from the front and their children added at the back: a root with children
    // A and B, where A has child C, is visited as root, A, B, C. The limit counts distinct records
    // including the root; null and repeated ones do not count.
    while (!open.empty() && seen.size() < MAX_PREFETCH_RECORDS) {
        const xml::AttributesPtr child = std::move(open.front());
        open.pop_front();
        if (!child || !seen.insert(child.get()).second) {
            continue;
        }
        if (const auto src = child->getValue("src")) {
            prefetchImage(*src);
        }
        for (auto& next : child->getChilds()) {
            open.push_back(std::move(next));
        }
    }
}

// With the folders a and b and the name n, the candidates are a/n, b/n and n. With no folders only
// n is tried.
template <class T, class Try>
std::shared_ptr<T> DataRes::search(const std::string& name, Try tryOne) {
    // The list is re-read at each step, so folders may change during a search.
    for (std::size_t i = 0;; ++i) {
        std::string candidate;
        {
            // The size test and the read need the same lock, or the list could shrink between
            // them. It is released before tryOne, which may read files.
            std::lock_guard lock(listMutex_);
            if (i >= list_.size()) {
                break;
            }
            candidate = list_[i] + "/" + name;
        }
        if (auto found = tryOne(candidate)) {
            return found;
        }
    }
    return tryOne(name);
}

std::string DataRes::joinedPaths() const {
    std::lock_guard lock(listMutex_);
    std::string text;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (i > 0) {
            text += " ; ";
        }
        text += list_[i];
    }
    return text;
}

// The stream is moved out of the resource, so the source returned is its only owner and the
// resource can be dropped here. A missing file was already logged by getResource.
std::optional<xml::InputSource> DataRes::OpenSource(const std::shared_ptr<DataRes>& scope, const std::string& name) {
    const auto resource = scope ? scope->getResource(name) : nullptr;
    if (!resource) {
        return std::nullopt;
    }
    return xml::InputSource{resource->takeStream(), resource->getSize(), resource->getPath().value_or(name)};
}

ResourcePtr DataRes::getResource(const std::string& name) {
    // Tested here because tryGetResource is silent without a service; otherwise the warning would
    // wrongly blame the folders.
    if (!DataManager::getInstance()) {
        core::Log::warning(this, "DataManager not initialized, file " + name + " not read");
        return nullptr;
    }
    auto found = search<DataManager::Resource>(
        name, [this](const std::string& candidate) { return tryGetResource(candidate); });
    if (!found) {
        core::Log::warning(this, "file " + name + " not found on path: " + joinedPaths());
    }
    return found;
}

std::shared_ptr<core::Image> DataRes::getImage(const std::string& name) {
    return getImage(name, true);
}

std::shared_ptr<core::Image> DataRes::getImage(const std::string& name, bool cache) {
    {
        // The cache comes before the service test, so loaded images are still answered when no
        // service is installed.
        std::lock_guard lock(mapMutex_);
        const auto it = map_.find(name);
        if (it != map_.end()) {
            return it->second;
        }
    }
    if (!DataManager::getInstance()) {
        core::Log::warning(this, "DataManager not initialized, image " + name + " not read");
        return nullptr;
    }
    auto found = search<core::Image>(
        name, [this](const std::string& candidate) { return tryGetImage(candidate); });
    if (!found) {
        core::Log::warning(this, "image " + name + " not found on path: " + joinedPaths());
        return nullptr;
    }
    if (cache) {
        std::lock_guard lock(mapMutex_);
        // The key is the name asked for, not the path it was found at. A later change of folders
        // or language therefore does not affect this entry until the images are cleared.
        map_[name] = found;
    }
    return found;
}

DataRes::RecordPtr DataRes::getRefData(const std::string& name) const {
    std::lock_guard lock(refsMutex_);
    const auto it = refs_.find(refKey(name));
    // The caller gets the stored record itself, so changes made to it are seen by later lookups.
    return it == refs_.end() ? nullptr : it->second;
}

void DataRes::setRefData(const std::string& name, RecordPtr record) {
    std::lock_guard lock(refsMutex_);
    // "Hand" and "HAND" share one key, and the record stored last replaces the earlier one.
    refs_[refKey(name)] = std::move(record);
}

DataRes::RefTable DataRes::refs() const {
    std::lock_guard lock(refsMutex_);
    return refs_;
}

}  // namespace kq::engine
