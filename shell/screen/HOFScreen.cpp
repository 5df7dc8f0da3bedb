/*
 * Keeps a score table in Storage as one text per record plus a count. Reading parses the texts
 * into a sorted HOFList; writing turns its leading records back into text, cut to the configured
 * size. Adding a score and asking for the best or lowest each load the table afresh, so no copy is
 * held between calls.
 */
#include "shell/screen/HOFScreen.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/Storage.h"
#include "engine/util/StringUtil.h"

namespace game::screen {

using kq::engine::Storage;
using kq::util::StringUtil;
using Record = HOFScreen::HOFList::HOFRecord;

// ---- HOFRecord ----

Record::HOFRecord(int32_t s, std::optional<int64_t> t, Params p)
    : score(s), time(t ? t : std::optional<int64_t>(HOFScreen::now())), params(std::move(p)) {}

// "120;5000;Ann;x" gives score 120, time 5000 and the parameters "Ann" and "x"; "120" alone leaves
// time and parameters unset.
Record::HOFRecord(const std::string& text) {
    const std::vector<std::string> parts = StringUtil::split(text, ";");
    score = StringUtil::parseInt(parts.at(0));
    if (parts.size() > 1) {
        time = StringUtil::parseLong(parts[1]);
    }
    if (parts.size() > 2) {
        params = std::vector<std::string>(parts.begin() + 2, parts.end());
    }
}

// A record of 90 compared with one of 70 answers -1 and so sorts ahead of it. Equal scores answer
// 0: time and parameters play no part.
int32_t Record::compareTo(const kq::core::Object& other) const {
    const auto* that = dynamic_cast<const HOFRecord*>(&other);
    if (that == nullptr) {
        throw kq::core::Exception("a hall-of-fame record compared with another kind of object");
    }
    // Compared, not subtracted: the difference of two scores may not fit in 32 bits.
    return that->score > score ? 1 : (that->score < score ? -1 : 0);
}

std::string Record::toString() const {
    std::string text = std::to_string(score);
    if (time) {
        text += ";" + std::to_string(*time);
    }
    // Parameters never directly follow the score, where they would be read back as a time: both
    // constructors set a time whenever there are parameters.
    if (params) {
        for (const std::string& p : *params) {
            text += ";" + p;
        }
    }
    return text;
}

// ---- HOFList ----

void HOFScreen::HOFList::addRecord(int32_t score) { addRecord(score, std::nullopt, std::nullopt); }

void HOFScreen::HOFList::addRecord(int32_t score, std::optional<int64_t> time, HOFRecord::Params params) {
    add(std::make_shared<HOFRecord>(score, time, std::move(params)));
}

HOFScreen::HOFList::RecordPtr HOFScreen::HOFList::getRecord(int32_t i) const {
    // The lower bound matters too: getMinScore asks for index -1 when the table is empty and
    // relies on getting null.
    if (i < 0 || i >= size()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<HOFRecord>(get(i));
}

// ---- HOFScreen ----

int64_t HOFScreen::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<HOFScreen::HOFList> HOFScreen::getList() {
    auto list = std::make_shared<HOFList>(10);
    if (!Storage::initialized()) {
        return list;
    }
    // With a limit of 5 and 8 stored entries only the first five are read; a negative limit reads
    // none.
    const int32_t n = std::min(getHOFSize(), Storage::get(kSection, "size", int32_t{0}));
    for (int32_t i = 1; i <= n; ++i) {
        const auto text = Storage::get(kSection, std::to_string(i));
        if (!text) {
            continue;
        }
        // A damaged entry costs that entry only, never the table.
        try {
            list->add(std::make_shared<HOFList::HOFRecord>(*text));
        } catch (const std::exception& e) {
            kq::core::Log::warning("HOFScreen", "hall-of-fame entry " + std::to_string(i) + " skipped: \"" + *text +
                                                    "\" (" + e.what() + ")");
        }
    }
    return list;
}

void HOFScreen::setList(const HOFList& list) {
    if (!Storage::initialized()) {
        return;
    }
    // This is where the table is trimmed: with a limit of 5 and six records, the lowest is not
    // written. The outer max keeps a negative limit from being stored as the count.
    const int32_t n = std::max(0, std::min(getHOFSize(), list.size()));
    Storage::set(kSection, "size", n);
    for (int32_t i = 0; i < n; ++i) {
        if (const auto record = list.getRecord(i)) {
            Storage::set(kSection, std::to_string(i + 1), record->toString());
        }
    }
}

// The new record may make the list one longer than the limit until setList cuts it, so a score too
// low for a full table is dropped there.
void HOFScreen::addRecord(int32_t score, std::optional<int64_t> time, HOFList::HOFRecord::Params params) {
    const auto list = getList();
    list->addRecord(score, time, std::move(params));
    setList(*list);
}

// Only the count is written; the numbered entries keep their text until setList writes over them.
void HOFScreen::clearHOF() { Storage::set(kSection, "size", "0"); }

int32_t HOFScreen::getMaxScore() {
    const auto list = getList();
    const auto best = list->getRecord(0);
    return best ? best->getScore() : 0;
}

int32_t HOFScreen::getMinScore() {
    const auto list = getList();
    const auto lowest = list->getRecord(list->size() - 1);
    return lowest ? lowest->getScore() : 0;
}

}  // namespace game::screen
