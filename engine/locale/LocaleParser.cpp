/*
 * Turns the events of the XML reader into languages and strings. A static load() makes a new
 * parser, whose read() has the file fed through startElement, Text and endElement. An opening
 * string element makes the pending string ls_, text pieces collect in text_, and the closing tag
 * stores the string in locale_, the language chosen by the last locale element. A load element
 * whose file is found runs a second parser to its end before the outer file goes on.
 */
#include "engine/locale/LocaleParser.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/LogCause.h"
#include "engine/engine/LocaleManager.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXParser.h"

namespace kq::locale {

using engine::LocaleManager;
using util::Ascii;

namespace {

xml::InputSource localeInputOf(engine::DataManager::Resource& resource) {
    return xml::InputSource{resource.takeStream(), resource.getSize(),
                            resource.getPath().value_or("")};
}

}  // namespace

LocaleParser::LocaleParser(std::shared_ptr<ILocaleContainer> container, int32_t depth)
    : container_(std::move(container)), depth_(depth) {}

bool LocaleParser::load(engine::DataManager::Resource& resource) { return load(resource, nullptr); }

bool LocaleParser::load(engine::DataManager::Resource& resource,
                        const std::shared_ptr<ILocaleContainer>& container) {
    LocaleParser parser(container);
    return parser.read(resource);
}

// Gathers the repeated warnings of one file. The destructor writes the counts, so they also come
// out when reading fails; a copy would report the same counts again, hence the deleted copies.
struct LocaleParser::Repeats {
    explicit Repeats(const std::string& path)
        : duplicates("duplicate entries in " + path), nested("strings inside a string in " + path) {}
    ~Repeats() {
        duplicates.report();
        nested.report();
    }
    Repeats(const Repeats&) = delete;
    Repeats& operator=(const Repeats&) = delete;
    core::Log::Cause duplicates;
    core::Log::Cause nested;
};

bool LocaleParser::read(engine::DataManager::Resource& resource) {
    // The counts are written when the file is read.
    Repeats repeats(resource.getPath().value_or(""));
    repeats_ = &repeats;
    // Declared after repeats and so destroyed before it: repeats_ is null again before the object
    // it points to is gone, whichever way read() is left.
    struct Done {
        LocaleParser& p;
        ~Done() { p.repeats_ = nullptr; }
    } done{*this};
    try {
        xml::SAXParser parser;
        return parser.parse(localeInputOf(resource), *this);
    } catch (const std::exception& e) {
        // An exception from the reading ends here as a plain false. Strings stored before it stay
        // in their languages.
        core::Log::error(this, e);
        return false;
    }
}

std::optional<xml::InputSource> LocaleParser::getResource(const std::string& name) {
    if (const auto resource = LocaleManager::getDataRes()->getResource(name)) {
        return localeInputOf(*resource);
    }
    return std::nullopt;
}

void LocaleParser::startElement(const std::string& name, xml::Attributes& attributes) {
    if (Ascii::equalsIgnoreCase(name, "string")) {
        const auto id = attributes.getValue("id");
        if (ls_) {
            // The outer string is given up: ls_ is overwritten below, the inner end tag stores the
            // inner string, and the outer end tag then finds ls_ empty and does nothing.
            const std::string text = "rec found :" + id.value_or("null") + " inside of " + ls_->getName().value_or("null");
            if (repeats_ != nullptr) {
                repeats_->nested.warning(this, text);
            } else {
                core::Log::warning(this, text);
            }
        }
        const auto font = attributes.getValue("font");
        ls_ = std::make_shared<LocaleString>(id, attributes.getValue("value").value_or(""),
                                             font ? font : defFont_);
        text_.reset();
    } else if (Ascii::equalsIgnoreCase(name, "locale")) {
        const auto id = attributes.getValue("id");
        if (!id) {
            // Nothing could find such a language again; its strings are dropped.
            core::Log::warning(this, "locale element without id, its strings are ignored");
            locale_.reset();
            return;
        }
        // A language already registered is filled further, and the name, font and path attributes
        // of this element are then not used.
        if (auto known = LocaleManager::get(*id)) {
            locale_ = std::move(known);
            return;
        }
        locale_ = std::make_shared<Locale>(*id, attributes.getValue("name"),
                                           attributes.getValue("font"),
                                           attributes.getValue("path"));
        LocaleManager::add(locale_);
    } else if (Ascii::equalsIgnoreCase(name, "set")) {
        // An element without a font leaves the earlier default standing. The default is read when
        // a string opens, so strings before this element are not changed.
        if (auto font = attributes.getValue("font")) {
            defFont_ = std::move(font);
        }
    } else if (Ascii::equalsIgnoreCase(name, "file")) {
        LocaleManager::addFile(attributes.get("name", ""), attributes.get("path", ""));
    } else if (Ascii::equalsIgnoreCase(name, "load")) {
        if (const auto path = attributes.getValue("path")) {
            loadNested(*path);
        }
    }
}

void LocaleParser::loadNested(const std::string& path) {
    // A file started by load() has depth 0, so it and 16 levels below it can be read; the parser
    // at depth 16 refuses to go deeper.
    if (depth_ >= MAX_LOAD_DEPTH) {
        core::Log::error(this, "locale file " + path + " not loaded: more than " +
                                   std::to_string(MAX_LOAD_DEPTH) + " nested loads");
        return;
    }
    const auto resource = LocaleManager::findResource(path + ".xml");
    if (!resource) {
        return;
    }
    // The nested parser takes over neither locale_ nor defFont_, and the choices of this parser
    // are unchanged when it returns.
    LocaleParser nested(container_, depth_ + 1);
    nested.read(*resource);
}

void LocaleParser::Text(const std::string& text) {
    if (ls_) {
        text_ = text_.value_or("") + text;
    }
}

void LocaleParser::endElement(const std::string& name) {
    if (!Ascii::equalsIgnoreCase(name, "string") || !ls_) {
        return;
    }
    // Blank content is the file's layout around an element, not a text.
    if (text_ && text_->find_first_not_of(" \t\r\n") != std::string::npos) {
        // The text goes in untrimmed and replaces the whole value attribute: value "a" with
        // content " b " gives " b ".
        ls_->setValue(*text_);
    }
    if (locale_ && repeats_ != nullptr) {
        locale_->set(ls_, repeats_->duplicates);
    } else if (locale_) {
        locale_->set(ls_);
    }
    ls_.reset();
    text_.reset();
}

}  // namespace kq::locale
