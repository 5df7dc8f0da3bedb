/*
 * Gives static, typed access to the one installed storage object. Each call fetches that object
 * from a locked slot, and a missing one is logged and leads to the default, an empty result or a
 * dropped write. Numbers and booleans travel as text: the getters read the text first and then
 * parse it, while the setters format the value and pass it to the text overload. Byte arrays
 * bypass this conversion and go straight to the storage's own byte methods.
 */
#include "engine/engine/Storage.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/engine/ServiceInstance.h"
#include "engine/util/Ascii.h"
#include "engine/util/Numbers.h"

namespace kq::engine {

namespace {

// Starts out empty, unlike the screen manager's slot: nothing is made on first use, and install()
// has to fill it.
ServiceInstance<Storage>& storageSlot() {
    static ServiceInstance<Storage> instance;
    return instance;
}

// The installed storage; a missing one is reported (its callers then answer their default).
std::shared_ptr<Storage> service(const std::string& section, const std::string& key) {
    // This shared pointer keeps the storage alive for the caller's whole operation, even if
    // uninstall() runs on another thread meanwhile.
    auto storage = storageSlot().get();
    if (!storage) {
        core::Log::warning("Storage not initialized : " + section + "." + key);
    }
    return storage;
}

void badValue(const std::string& section, const std::string& key, const std::string& text,
              const char* kind) {
    core::Log::warning("Storage : " + section + "." + key + " = '" + text + "' is not " + kind +
                       ", default used");
}

// A whole decimal integer (optional minus sign); no fraction, no blanks, no overflow.
template <class Int>
std::optional<Int> parseInteger(const std::string& text) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 and only the
    // ptr test rejects it. "3000000000" fails as int32_t through ec but fits int64_t. A leading
    // plus sign is refused as well.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

template <class Int>
Int getInteger(const std::string& section, const std::string& key, Int def) {
    const auto text = Storage::get(section, key);
    // An absent value is normal and not reported here; only text that fails to parse reaches
    // badValue.
    if (!text) {
        return def;
    }
    const auto value = parseInteger<Int>(*text);
    if (!value) {
        badValue(section, key, *text, "an integer");
        return def;
    }
    return *value;
}

}  // namespace

void Storage::install(std::shared_ptr<Storage> storage) { storageSlot().set(std::move(storage)); }

void Storage::uninstall() { storageSlot().reset(); }

std::shared_ptr<Storage> Storage::getInstance() { return storageSlot().get(); }

bool Storage::initialized() { return storageSlot().get() != nullptr; }

std::optional<std::string> Storage::get(const std::string& section, const std::string& key) {
    const auto storage = service(section, key);
    return storage ? storage->read(section, key) : std::nullopt;
}

// The default replaces an absent value only; a stored empty text is returned as it is.
std::string Storage::get(const std::string& section, const std::string& key,
                         const std::string& def) {
    auto text = get(section, key);
    return text ? std::move(*text) : def;
}

// Takes string literals as defaults. Without this overload they would match the deleted template
// exactly and the call would not compile. A null default becomes an empty string.
std::string Storage::get(const std::string& section, const std::string& key, const char* def) {
    return get(section, key, std::string(def == nullptr ? "" : def));
}

int32_t Storage::get(const std::string& section, const std::string& key, int32_t def) {
    return getInteger<int32_t>(section, key, def);
}

// Both bounds are allowed values. With default 5 and range 1..10, a stored "40" is logged and
// gives 5. The test also sees a default that getInteger fell back to, so a default outside the
// range is logged but still returned.
int32_t Storage::get(const std::string& section, const std::string& key, int32_t def, int32_t lowest,
                     int32_t highest) {
    const int32_t value = getInteger<int32_t>(section, key, def);
    if (value < lowest || value > highest) {
        badValue(section, key, std::to_string(value),
                 ("within " + std::to_string(lowest) + ".." + std::to_string(highest)).c_str());
        return def;
    }
    return value;
}

int64_t Storage::get(const std::string& section, const std::string& key, int64_t def) {
    return getInteger<int64_t>(section, key, def);
}

float Storage::get(const std::string& section, const std::string& key, float def, float lowest, float highest) {
    // Absent or unreadable text has already become the default here, so the range test below
    // applies to the default too.
    const float value = get(section, key, def);
    // NaN fails both comparisons.
    if (!(value >= lowest && value <= highest)) {
        badValue(section, key, util::Numbers::floatToText(value),
                 ("within " + util::Numbers::floatToText(lowest) + ".." + util::Numbers::floatToText(highest)).c_str());
        return def;
    }
    return value;
}

float Storage::get(const std::string& section, const std::string& key, float def) {
    const auto text = get(section, key);
    if (!text) {
        return def;
    }
    const auto value = util::Numbers::tryParseFloat(*text);
    if (!value) {
        badValue(section, key, *text, "a number");
        return def;
    }
    return *value;
}

// Text other than "true", such as "1" or "yes", reads as false without a warning; the default
// serves only when there is no text at all.
bool Storage::get(const std::string& section, const std::string& key, bool def) {
    const auto text = get(section, key);
    return text ? util::Ascii::equalsIgnoreCase(*text, "true") : def;
}

void Storage::set(const std::string& section, const std::string& key, const std::string& value) {
    if (const auto storage = service(section, key)) {
        storage->write(section, key, value);
    }
}

// A null pointer is passed on as no text, which removes the entry, whereas an empty literal is
// passed on as empty text.
void Storage::set(const std::string& section, const std::string& key, const char* value) {
    if (const auto storage = service(section, key)) {
        storage->write(section, key,
                       value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
}

// to_string writes plain decimal digits with an optional minus sign, the form parseInteger
// accepts, so -42 is stored as "-42" and reads back as -42.
void Storage::set(const std::string& section, const std::string& key, int32_t value) {
    set(section, key, std::to_string(value));
}

void Storage::set(const std::string& section, const std::string& key, int64_t value) {
    set(section, key, std::to_string(value));
}

void Storage::set(const std::string& section, const std::string& key, float value) {
    set(section, key, util::Numbers::floatToText(value));
}

void Storage::set(const std::string& section, const std::string& key, bool value) {
    set(section, key, std::string(value ? "true" : "false"));
}

// No default is taken: absent bytes and a missing storage both come back as an empty optional, the
// latter with a warning.
std::optional<Storage::Bytes> Storage::getBytes(const std::string& section,
                                                const std::string& key) {
    const auto storage = service(section, key);
    return storage ? storage->readBytes(section, key) : std::nullopt;
}

void Storage::setBytes(const std::string& section, const std::string& key,
                       const std::optional<Bytes>& bytes) {
    if (const auto storage = service(section, key)) {
        storage->writeBytes(section, key, bytes);
    }
}

// Later reads of this key give their default again. Without a storage the call only logs.
void Storage::remove(const std::string& section, const std::string& key) {
    if (const auto storage = service(section, key)) {
        storage->deleteValue(section, key);
    }
}

}  // namespace kq::engine
