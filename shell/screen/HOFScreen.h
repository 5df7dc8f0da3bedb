#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/util/Comparable.h"
#include "engine/util/SortedVector.h"
#include "shell/screen/MenuScreen.h"

namespace game::screen {

// A hall of fame: the best scores of the open profile (section "hof": "size", then "1" to "n"
// from the best down, each a record's text form). The screen itself is a plain menu; the
// static operations read, extend, trim and write the table.
class HOFScreen : public MenuScreen {
public:
    // The table, kept sorted from the highest score to the lowest.
    class HOFList : public kq::util::SortedVector<kq::core::Object> {
    public:
        // One entry: score, time (milliseconds since 1970-01-01 00:00 UTC) and free texts.
        class HOFRecord : public kq::core::Object, public kq::util::Comparable {
        public:
            using Params = std::optional<std::vector<std::string>>;

            // No time means now.
            HOFRecord(int32_t score, std::optional<int64_t> time, Params params);
            // Reads a text form "score;time;param;...": the time and the parameters may be
            // missing. A score or time that is not a decimal number fails with
            // kq::core::NumberFormatException.
            explicit HOFRecord(const std::string& text);
            ~HOFRecord() override = default;

            int32_t getScore() const { return score; }
            const std::optional<int64_t>& getTime() const { return time; }
            const Params& getParams() const { return params; }
            // The higher score comes first.
            int32_t compareTo(const kq::core::Object& other) const override;
            // "score;time" and ";param" for each parameter; a record read without a time
            // writes its score alone.
            std::string toString() const override;

        private:
            int32_t score = 0;
            std::optional<int64_t> time;
            Params params;
        };
        using RecordPtr = std::shared_ptr<HOFRecord>;

        explicit HOFList(int32_t initialCapacity = 10) : SortedVector(initialCapacity) {}
        ~HOFList() override = default;

        // A record with that score, the current time and no parameters, in its place.
        void addRecord(int32_t score);
        // A record in its place (no time: now). Neither form limits the length.
        void addRecord(int32_t score, std::optional<int64_t> time, HOFRecord::Params params);
        // The record at i (0: the best), null outside the list.
        RecordPtr getRecord(int32_t i) const;
    };

    HOFScreen() = default;
    explicit HOFScreen(std::string fileName) : MenuScreen(std::move(fileName)) {}
    ~HOFScreen() override = default;

    static int32_t getHOFSize() { return HOFSize.load(); }
    static void setHOFSize(int32_t n) { HOFSize.store(n); }

    // The table as stored (at most getHOFSize() entries); empty without a storage. An entry
    // that cannot be read is skipped with a warning.
    static std::shared_ptr<HOFList> getList();
    // Writes the first getHOFSize() records and their number; entries beyond are left.
    static void setList(const HOFList& list);
    // Adds the record in its place and writes the table back.
    static void addRecord(int32_t score, std::optional<int64_t> time, HOFList::HOFRecord::Params params);
    // The stored number of entries becomes 0.
    static void clearHOF();
    // The best and the lowest stored score; 0 for an empty table.
    static int32_t getMaxScore();
    static int32_t getMinScore();

    // The current time in milliseconds since 1970-01-01 00:00 UTC.
    static int64_t now();

private:
    static constexpr const char* kSection = "hof";
    static inline std::atomic<int32_t> HOFSize{5};
};

}  // namespace game::screen
