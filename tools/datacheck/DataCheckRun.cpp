/*
 * Looks up what a data file refers to (definitions, pictures, fonts, locale keys, sounds) and adds
 * a line to the run's problem list for what is missing. Definition lookups go through def(), while
 * the checks by name first enter the name in a set kept by the run, so a name used in many places
 * is reported for the first place only. Errors and log lines end in the same list, with the places
 * of an unreadable value added when the value scan finds them.
 */
#include "tools/datacheck/DataCheckRun.h"

#include <regex>

#include "engine/core/Exception.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/locale/Locale.h"
#include "engine/util/Ascii.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/Rent.h"
#include "game/vo/Service.h"
#include "headless/LogCapture.h"
#include "tools/datacheck/DataCheckFiles.h"
#include "tools/datacheck/RecordLookup.h"
#include "tools/datacheck/ValueScan.h"

namespace datacheck {

using kq::xml::Attributes;

kq::xml::AttributesPtr DataCheck::Run::def(const std::string& ref) { return res ? res->getRefData(ref) : nullptr; }

// The missing definition is reported here but null still comes back, so the caller must test the
// result before reading from it.
kq::xml::AttributesPtr DataCheck::Run::need(const std::string& ref, const std::string& why) {
    auto d = def(ref);
    if (!d) problem("no definition " + RecordLookup::upper(ref) + " (" + why + ")");
    return d;
}

// Silent when the definition itself is missing: that is for need() to report, and a second problem
// would only repeat it.
void DataCheck::Run::needPart(const std::string& ref, const std::string& id, const std::string& why) {
    if (const auto d = def(ref); d && !RecordLookup::part(*d, id)) {
        problem("definition " + RecordLookup::upper(ref) + " has no part \"" + id + "\" (" + why + ")");
    }
}

void DataCheck::Run::stopped(const std::string& what, const std::exception& e) {
    if (const auto* bad = dynamic_cast<const kq::core::AttributeFormatException*>(&e); bad && values) {
        // The same bad text can stand in several places, and each gets its own problem. The
        // general message below is kept for a value the scan does not find, so the error is not
        // lost.
        const auto places = values->find(bad->attribute(), bad->value());
        for (const auto& p : places) problem(ValueScan::describe(p, "not a number of the form it is read in"));
        if (!places.empty()) return;
    }
    problem(what + ": " + e.what());
}

void DataCheck::Run::logged(const std::string& line) {
    problem(line);
    // The reader's line for an attribute whose text is no number of its form (the element was
    // skipped): "attribute NAME: not a number: "TEXT"" or "... not an integer: ...".
    static const std::regex unread("attribute ([^ :]+): not an? [a-z]+: \"(.*)\"$");
    std::smatch m;
    // For example, attribute width: not an integer: "12a" gives the name width and the text 12a to
    // search for. Any other line stays as the one problem already added.
    if (!values || !std::regex_search(line, m, unread)) return;
    for (const auto& p : values->find(m[1].str(), m[2].str())) {
        problem(ValueScan::describe(p, "not a number of the form it is read in"));
    }
}

bool DataCheck::Run::fileExists(const std::string& path) {
    // An empty path counts as no file, without asking the file store.
    return !path.empty() && owner.files_->getResource(path) != nullptr;
}

void DataCheck::Run::checkFont(const std::string& fonts, const std::string& where) {
    for (const auto& f : RecordLookup::words(fonts)) {
        // The insert comes first in the test, so a font already seen is neither looked up nor
        // reported again.
        if (checkedFonts.insert(f).second && !kq::engine::FontManager::get(f)) {
            problem("font " + f + " missing (" + where + ")");
        }
    }
}

void DataCheck::Run::checkPicture(const std::string& src, const std::string& where) {
    // The file's own resources are asked before the checker's files. Unlike def(), this needs res
    // to be set.
    if (checkedPictures.insert(src).second && !res->tryGetImage(src) && !owner.files_->getImage(src)) {
        problem("picture " + src + " missing (" + where + ")");
    }
}

void DataCheck::Run::checkKey(const std::string& key, const std::string& where) {
    if (!checkedKeys.insert(key).second) return;
    for (const char* lang : {"en", "ru"}) {
        const auto l = kq::engine::LocaleManager::get(lang);
        // A language that is not loaded counts as lacking the key, and a key absent from both
        // languages gives two problems.
        if (!l || !l->contains(key)) problem("locale key " + key + " missing in " + lang + " (" + where + ")");
    }
}

void DataCheck::Run::checkSound(const std::string& param, const std::string& where) {
    if (!checkedSounds.insert(param).second) return;
    // Without parameters the sound counts as missing, just as when the parameter is not there.
    const auto file = params ? params->getValue(param) : std::nullopt;
    if (!file) {
        problem("sound parameter " + param + " missing (" + where + ")");
    } else if (!fileExists(*file)) {
        problem("sound file " + *file + " of " + param + " missing");
    }
}

void DataCheck::Run::checkDefinitions() {
    for (const auto& [key, record] : res->refs()) {
        if (!record) continue;
        RecordLookup::eachRecord(*record, [&](const Attributes& r) {
            if (const auto src = r.getValue("src")) checkPicture(*src, "definition " + key);
            if (const auto font = r.getValue("font")) checkFont(*font, "definition " + key);
            const std::string cls = kq::util::Ascii::toLower(r.get("class", ""));
            // A locale text's key is its "name" (a definition without one gets it from the
            // code that makes it).
            if ((cls == "localestring" || cls == "localetext") && r.hasValue("name")) {
                checkKey(r.get("name", ""), "definition " + key);
            }
        });
    }
}

void DataCheck::Run::make(const std::string& ref) {
    // An unknown reference is left out without a problem. The set holds upper-case names, so
    // spellings that differ only in case are made once.
    if (!def(ref) || !made.insert(RecordLookup::upper(ref)).second) return;
    // The capture must exist before the object is made, or the lines logged while making it would
    // be missed.
    kq::test::LogCapture log;
    const auto object = kq::xml::VOFactory::Create(ref, res);
    for (const auto& l : log.lines()) {
        if (l.rfind("[W]", 0) == 0 || l.rfind("[E]", 0) == 0) problem("making " + RecordLookup::upper(ref) + ": " + l);
    }
    if (!object) problem("definition " + RecordLookup::upper(ref) + " makes no object");
}

bool DataCheck::Run::rentalPart(const ServicePtr& s) {
    return std::dynamic_pointer_cast<game::vn::srv::Rent::Exit>(s) || std::dynamic_pointer_cast<game::vn::srv::Rent::Machine>(s);
}

bool DataCheck::Run::wishable(const ServicePtr& s) {
    // The service must not be null here, whereas rentalPart() simply answers false for null.
    const std::string& n = s->getName();
    return !s->isDecor() && !rentalPart(s) && n != "line" && n != "cashdesk" && n != "guard";
}

}  // namespace datacheck
