#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine/DataManager.h"
#include "engine/locale/ILocaleContainer.h"
#include "engine/locale/Locale.h"
#include "engine/locale/LocaleString.h"
#include "engine/xml/SAXHandler.h"

namespace kq::locale {

// Reads one locale file into the language registry. A locale file is UTF-8 XML (root name
// free, element names in any case, unknown elements ignored):
//   locale  id, name, font, path   selects the loaded language of that id or display name,
//                                  else makes and registers a new one; its strings follow
//   set     font                   default font names for the file's following strings
//   string  id, value, font        one string of the selected language; its text content,
//                                  when not blank, replaces the value; without a
//                                  selected language it is dropped
//   file    name, path             declares a string file (LocaleManager::addFile)
//   load    path                   reads path + ".xml" through the registry scope with a new
//                                  reader that starts with no language; a missing file is
//                                  skipped without a word
class LocaleParser : public xml::SAXHandler {
public:
    // Nested `load` elements deeper than this are skipped with an error, so a file that
    // loads itself ends.
    static constexpr int32_t MAX_LOAD_DEPTH = 16;

    // The container is kept for the caller; the reader itself fills the registry's languages.
    explicit LocaleParser(std::shared_ptr<ILocaleContainer> container = nullptr,
                          int32_t depth = 0);

    // Reads one resource with a new reader; false when it could not be read (logged).
    static bool load(engine::DataManager::Resource& resource);
    static bool load(engine::DataManager::Resource& resource,
                     const std::shared_ptr<ILocaleContainer>& container);

    // The language being filled, or null.
    const LocalePtr& getLocale() const { return locale_; }
    const std::shared_ptr<ILocaleContainer>& getContainer() const { return container_; }

    void startElement(const std::string& name, xml::Attributes& attributes) override;
    void endElement(const std::string& name) override;
    void Text(const std::string& text) override;
    // A file named by an `include` element, through the registry scope.
    std::optional<xml::InputSource> getResource(const std::string& name) override;

private:
    bool read(engine::DataManager::Resource& resource);
    void loadNested(const std::string& path);

    // While a file is read, its causes of repeated warnings: duplicate string ids and
    // strings opened inside a string, each written once and then counted for the file.
    struct Repeats;
    Repeats* repeats_ = nullptr;
    LocalePtr locale_;
    std::shared_ptr<ILocaleContainer> container_;
    LocaleStringPtr ls_;
    std::optional<std::string> text_;  // the open string's text content so far
    std::optional<std::string> defFont_;
    int32_t depth_;
};

}  // namespace kq::locale
