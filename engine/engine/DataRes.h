#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Object.h"
#include "engine/engine/DataManager.h"
#include "engine/xml/InputSource.h"

namespace kq::xml {
class Attributes;
}

namespace kq::engine {

// A resource scope: the engine's only road to data files and images. It holds an ordered list
// of search folders (index 0 searched first), a cache of the images loaded through it, and the
// reference definitions the screen reader stores while it reads a screen file.
//
// A name N is looked up, with L the current language's folder (when there is one), as
//   for each folder P:  L/P/N, then P/N;   then L/N, then N.
// A miss is logged once, as the warning
//   "file " + N + " not found on path: " + the folders joined by " ; "
// ("image " instead of "file " for images), and answers null.
//
// Each single operation on the folder list and the two tables is atomic; a lookup sequence
// as a whole holds no lock (two threads missing the image cache at once may both load the
// image; the later store wins). Each screen owns its scope; scopes are shared only by copying.
class DataRes : public core::Object {
public:
    using RecordPtr = std::shared_ptr<xml::Attributes>;
    using RefTable = std::unordered_map<std::string, RecordPtr>;
    // Answers the current language's resource folder, or nothing when no language (or no
    // language folder) is selected. Installed by the language registry.
    using LanguageFolder = std::function<std::optional<std::string>()>;

    DataRes() = default;
    // One folder.
    explicit DataRes(const std::string& path);
    // The same folders in the same order; neither the image cache nor the reference
    // definitions are copied.
    DataRes(const DataRes& other);
    DataRes& operator=(const DataRes&) = delete;
    ~DataRes() override = default;

    // A new scope as by the copy constructor.
    std::shared_ptr<DataRes> clone() const;

    // Inserts `path` in front (the folder added last is searched first), unless an equal
    // folder is already listed, in which case nothing changes.
    void addPath(const std::string& path);
    // Removes the first equal folder.
    void removePath(const std::string& path);
    // The folders in search order (a copy).
    std::vector<std::string> getPaths() const;

    // clear(true, true).
    void clear();
    // Empties the image cache and/or the reference table.
    void clear(bool images, bool refs);
    // clear() and removes all folders.
    void reset();

    // The resource found by the search order above, or null (with the warning).
    ResourcePtr getResource(const std::string& name);
    // One candidate: L/name, then name. Null on a miss; never logs.
    ResourcePtr tryGetResource(const std::string& name);
    // The file `name` of `scope` opened for the XML reader, under the path it was found at
    // (else `name`); nothing without a scope or when getResource finds no file. The readers'
    // include opener (SAXHandler::getResource) of files read within a scope.
    static std::optional<xml::InputSource> OpenSource(const std::shared_ptr<DataRes>& scope, const std::string& name);

    // getImage(name, true).
    std::shared_ptr<core::Image> getImage(const std::string& name);
    // The cached image stored under `name` exactly, else the image found by the search order
    // (cached under `name` when `cache` is set), else null (with the warning; a miss is not
    // cached, so a later call tries again).
    std::shared_ptr<core::Image> getImage(const std::string& name, bool cache);
    // One candidate, as tryGetResource, through the service's getImage.
    std::shared_ptr<core::Image> tryGetImage(const std::string& name);
    // Hands the service the image getImage(name) would load (the first candidate of the
    // search order it finds), when it is not cached: see DataManager::prefetchImage.
    void prefetchImage(const std::string& name);
    // The same for every `src` of `record` and of its child records at any depth (at most
    // MAX_PREFETCH_RECORDS records are looked at), so that the pictures of an object about
    // to be built decode side by side.
    void prefetchImages(const xml::Attributes& record);
    static constexpr std::size_t MAX_PREFETCH_RECORDS = 4096;

    // Reference definitions, stored and found by their name upper-cased (ASCII letters), so
    // names match without regard to case.
    RecordPtr getRefData(const std::string& name) const;
    void setRefData(const std::string& name, RecordPtr record);
    // The reference table (a copy of the table; the records are shared).
    RefTable refs() const;

    // Sets the hook that answers the current language's folder (null: no language folder).
    // The language registry installs it; until then names are looked up without one.
    static void setLanguageFolder(LanguageFolder folder);

private:
    template <class T, class Try>
    std::shared_ptr<T> search(const std::string& name, Try tryOne);
    std::string joinedPaths() const;
    static std::optional<std::string> currentLanguageFolder();

    mutable std::mutex listMutex_;
    std::vector<std::string> list_;
    mutable std::mutex mapMutex_;
    std::unordered_map<std::string, std::shared_ptr<core::Image>> map_;
    mutable std::mutex refsMutex_;
    RefTable refs_;
};

using DataResPtr = std::shared_ptr<DataRes>;

}  // namespace kq::engine
