#include "desktop/engine/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/ProfileRules.h"

namespace kq::desktop::engine {

namespace fs = std::filesystem;
using kq::core::Log;

namespace {

constexpr std::string_view HEADER = "USER CONFIG";
// The last line of every file written, so that a file cut at a line break is seen as cut,
// and the comment after the date line that says the file ends with it.
constexpr std::string_view END_LINE = "#END";
constexpr std::string_view WHOLE_MARK = "#whole when its last line is #END";

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// ---- files --------------------------------------------------------------------------------

enum class ReadStatus { Read, Damaged, Missing, Failed };

// The whole file, at most `limit` bytes: a longer one sets `tooLarge` (its size in
// `size`) without being read whole. False with `error` set when it cannot be opened or read.
bool readAll(const std::string& path, std::string& out, std::string& error, std::size_t limit,
             bool& tooLarge, uint64_t& size) {
    tooLarge = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errnoText(errno);
        return false;
    }
    out.clear();
    struct stat info{};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        size = static_cast<uint64_t>(info.st_size);
        if (size > limit) {
            tooLarge = true;
            ::close(fd);
            return true;
        }
        out.reserve(static_cast<std::size_t>(size));
    }
    char buffer[16384];
    for (;;) {
        if (out.size() > limit) {
            // Grown while being read, or a file whose size the system does not tell.
            size = out.size();
            tooLarge = true;
            out.clear();
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Syncs a folder so that a rename in it survives a crash; failures only cost durability.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes `data` to a temporary file beside `path`, syncs it and renames it over `path`, so
// the old file stays whole until the new one is complete. Creates missing folders.
bool writeAtomic(const std::string& path, std::string_view data, std::string& error) {
    const fs::path target(path);
    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + " : " + ec.message();
        return false;
    }
    // A folder may be a link (a player keeping the data on another disk); the file itself
    // never is written through one: the temporary is made anew (O_EXCL does not follow links)
    // and the rename replaces whatever entry had the file's name, a link included.
    // Temporaries start with a dot: never taken for a profile, and independent of the length
    // of the target's name.
    std::string temp = (folder / ".tmp-XXXXXX").string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + " : " + errnoText(errno);
        return false;
    }
    auto fail = [&](const std::string& what, int err) {
        error = what + " : " + errnoText(err);
        ::unlink(temp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("cannot write " + temp, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot sync " + temp, err);
    }
    if (::close(fd) != 0) {
        return fail("cannot close " + temp, errno);
    }
    // A link in the file's place is replaced, not written through; the player who made it
    // is told once, since its target gets no saves from now on.
    std::string linkTarget;
    struct stat entry{};
    if (::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        std::error_code linkError;
        linkTarget = fs::read_symlink(path, linkError).string();
        if (linkTarget.empty()) linkTarget = "(unreadable)";
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail("cannot replace " + path, errno);
    }
    syncFolder(folder);
    if (!linkTarget.empty()) {
        Log::warning("PROFILE : save: " + path + " was a link to " + linkTarget +
                     ": it is now a file of its own, and " + linkTarget + " keeps what it held");
    }
    return true;
}

// The text of a line of `bytes` from `from` (without its line end), and where the next starts.
std::string_view lineFrom(std::string_view bytes, std::size_t& from) {
    const std::size_t start = std::min(from, bytes.size());
    std::size_t end = bytes.find('\n', start);
    from = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view line = bytes.substr(start, (end == std::string_view::npos ? bytes.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Whether the file says it was written whole-or-nothing by this storage: its header, the
// date line, then WHOLE_MARK. Only such a file must end with END_LINE; files written before
// the end line existed, and hand-made ones, carry no such promise.
bool promisesEndLine(std::string_view bytes) {
    if (bytes.substr(0, Properties::UTF8_BOM.size()) == Properties::UTF8_BOM) {
        bytes.remove_prefix(Properties::UTF8_BOM.size());
    }
    std::size_t at = 0;
    if (lineFrom(bytes, at) != "#" + std::string(HEADER)) return false;
    lineFrom(bytes, at);  // the date
    return lineFrom(bytes, at) == WHOLE_MARK;
}

// Signs of damage the reader itself does not see. Properties text is ISO-8859-1, so every
// byte from 0x20 up is a character, and a last line may end without its break; but control
// bytes other than tab, line ends and form feed come from no editor and no writer (random
// bytes, a disk fault), and a file of ours that promises its end line and has none was cut.
// Looked for only when the reader found nothing wrong.
void damageSigns(std::string_view bytes, std::vector<Properties::Problem>& problems) {
    if (!problems.empty()) {
        return;  // known damaged already: one sign is enough
    }
    int32_t line = 1;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            ++line;
        } else if (u < 0x20 && c != '\t' && c != '\r' && c != '\f') {
            problems.push_back({line, "bytes that are no text"});
            return;
        }
    }
    if (!promisesEndLine(bytes)) {
        return;
    }
    // The end line is written last, so a file that has it was written whole; lines after it
    // were added by hand.
    for (std::size_t at = 0; at < bytes.size();) {
        if (lineFrom(bytes, at) == END_LINE) return;
    }
    if (!bytes.empty() && bytes.back() != '\n') {
        problems.push_back({line, "the last line is cut"});
    } else {
        problems.push_back({line, "the file ends before its end line"});
    }
}

bool printable(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// Reads a properties file into `table`: every valid entry of a damaged file too, and then a
// copy of the damaged file is kept beside it, since the next save drops what was unreadable.
ReadStatus readProperties(const std::string& path, Properties& table) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        return ReadStatus::Missing;
    }
    if (ec) {
        Log::error("PROFILE : load: " + path + " : " + ec.message());
        return ReadStatus::Failed;
    }
    if (status.type() != fs::file_type::regular) {
        Log::error("PROFILE : load: " + path + " : not a file");
        return ReadStatus::Failed;
    }
    std::string bytes;
    std::string error;
    bool tooLarge = false;
    uint64_t size = 0;
    if (!readAll(path, bytes, error, Storage::MAX_FILE_BYTES, tooLarge, size)) {
        Log::error("PROFILE : load: " + path + " : " + error);
        return ReadStatus::Failed;
    }
    std::string over;
    if (tooLarge) {
        over = std::to_string(size) + " bytes, more than the " + std::to_string(Storage::MAX_FILE_BYTES) +
               " a file of ours may hold";
    } else if (const std::size_t entries = Properties::countEntries(bytes); entries > Storage::MAX_KEYS) {
        over = std::to_string(entries) + " entries, more than the " + std::to_string(Storage::MAX_KEYS) +
               " a file of ours may hold";
    }
    if (!over.empty()) {
        // Moved, not copied: nothing of it is read, and the next save starts a new file.
        const std::string aside = Storage::damagedCopyName(path);
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            syncFolder(fs::path(path).parent_path());
            Log::out(nullptr, Log::ERROR,
                     "PROFILE : load: " + path + " : " + over + "; kept aside as " + aside + ", started as with no file");
            return ReadStatus::Missing;
        }
        // Left in place it must not be saved over either.
        const std::string why = errnoText(errno);
        Log::out(nullptr, Log::ERROR,
                 "PROFILE : load: " + path + " : " + over + "; it cannot be kept aside (" + why +
                     "), so it is not read and left as it is");
        return ReadStatus::Failed;
    }
    std::vector<Properties::Problem> problems;
    Properties read = Properties::parse(bytes, &problems);
    damageSigns(bytes, problems);
    if (problems.empty()) {
        table.putAll(read);
        return ReadStatus::Read;
    }
    // Of a damaged file only entries the writer could have made are kept: random bytes
    // would otherwise come back as keys and be saved again.
    std::size_t dropped = 0;
    for (const auto& [key, value] : read) {
        if (printable(key) && printable(value)) {
            table.set(key, value);
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::warning("PROFILE : load: " + path + " : " + std::to_string(dropped) + " unreadable entries dropped");
    }
    for (const auto& problem : problems) {
        Log::warning("PROFILE : load: " + path + " line " + std::to_string(problem.line) + " : " +
                     problem.message);
    }
    const std::string copy = Storage::damagedCopyName(path);
    if (writeAtomic(copy, bytes, error)) {
        Log::warning("PROFILE : damaged file " + path + " kept as " + copy);
    } else {
        Log::error("PROFILE : damaged file " + path + " could not be kept : " + error);
    }
    return ReadStatus::Damaged;
}

// ---- folders ------------------------------------------------------------------------------

std::optional<std::string> nonEmpty(const Storage::Lookup& lookup, const std::string& name) {
    if (!lookup) {
        return std::nullopt;
    }
    auto value = lookup(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

// The folder name under the base: nested parts are allowed, but nothing that climbs out of
// the base or that a file name cannot hold.
std::string folderName(const std::string& given) {
    std::string out;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != "." && part != "..") {
            if (!out.empty()) out += '/';
            out += part;
        }
        part.clear();
    };
    for (const char c : given) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            flush();
        } else if (u < 0x20 || u == 0x7F) {
            part += '_';
        } else {
            part += c;
        }
    }
    flush();
    if (out.empty()) {
        out = Storage::DEFAULT_FOLDER;
    }
    if (out != given) {
        Log::warning("PROFILE : user folder name '" + given + "' used as '" + out + "'");
    }
    return out;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::optional<std::string> processEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != '\0') {
        return std::string(value);
    }
    if (name == "HOME") {
        // A process started without HOME still has a home in the password database.
        struct passwd entry{};
        struct passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
            return std::string(found->pw_dir);
        }
    }
    return std::nullopt;
}

std::optional<std::string> hostParam(const std::string& name) {
    const auto host = ::kq::engine::Application::getInstance();
    return host ? host->getParam(name) : std::nullopt;
}

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---- construction and folders -----------------------------------------------------------------

Storage::Storage(std::string userDir) : userDir_(withoutTrailingSlash(std::move(userDir))) {}

std::shared_ptr<Storage> Storage::init() { return init(userDir()); }

std::shared_ptr<Storage> Storage::init(std::string userDir) {
    auto storage = std::make_shared<Storage>(std::move(userDir));
    install(storage);
    Log::note(storage, "USER DIR : " + storage->getUserDir());
    Log::note(storage, "PROFILE DIR : " + storage->getProfileDir());
    return storage;
}

void Storage::shutdown() { uninstall(); }

std::string Storage::userDir() { return userDir(processEnv, hostParam); }

std::string Storage::userDir(const Lookup& env, const Lookup& param) {
    std::string base;
    if (auto appData = nonEmpty(env, "APPDATA")) {
        base = *appData;
    } else if (auto xdg = nonEmpty(env, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
        base = *xdg;
    } else if (auto home = nonEmpty(env, "HOME")) {
        base = withoutTrailingSlash(*home) + "/.local/share";
    } else {
        Log::warning("PROFILE : no home folder, the user folder is below the working folder");
        base = ".local/share";
    }
    auto name = nonEmpty(param, "profile.dir");
    if (!name) {
        name = nonEmpty(param, "title");
    }
    return withoutTrailingSlash(base) + "/" + folderName(name ? *name : std::string(DEFAULT_FOLDER));
}

std::string Storage::profileDir() { return userDir() + "/" + std::string(PROFILE_FOLDER); }

std::string Storage::getProfileDir() const { return userDir_ + "/" + std::string(PROFILE_FOLDER); }

std::string Storage::getProfileFile(const std::string& name) const {
    return getProfileDir() + "/" + IDtoFN(name);
}

// ---- files ------------------------------------------------------------------------------------

bool Storage::load(const std::string& name, Properties& table) {
    return loadFile(userDir() + "/" + name, table);
}

bool Storage::save(const std::string& name, const Properties& table) {
    return saveFile(userDir() + "/" + name, table);
}

bool Storage::loadFile(const std::string& path, Properties& table) {
    Log::note("PROFILE : load: " + path);
    const ReadStatus status = readProperties(path, table);
    return status == ReadStatus::Read || status == ReadStatus::Damaged;
}

bool Storage::saveFile(const std::string& path, const Properties& table) {
    Log::note("PROFILE : save: " + path);
    // The mark goes after the header and date lines, which end at the first two line ends.
    const std::string body = table.format(HEADER, std::time(nullptr));
    const std::size_t afterDate = body.find('\n', body.find('\n') + 1) + 1;
    const std::string sep(Properties::LINE_SEPARATOR);
    const std::string text = body.substr(0, afterDate) + std::string(WHOLE_MARK) + sep + body.substr(afterDate) +
                             std::string(END_LINE) + sep;
    // A file the next start would refuse to read is not written: the old one stays usable.
    if (text.size() > MAX_FILE_BYTES || table.size() > MAX_KEYS) {
        Log::out(nullptr, Log::ERROR,
                 "PROFILE : save: " + path + " : " + std::to_string(table.size()) + " entries, " +
                     std::to_string(text.size()) + " bytes, more than a file of ours may hold (" +
                     std::to_string(MAX_KEYS) + " entries, " + std::to_string(MAX_FILE_BYTES) +
                     " bytes); the old file is left as it is");
        return false;
    }
    std::string error;
    if (!writeAtomic(path, text, error)) {
        Log::error("PROFILE : save: " + path + " : " + error);
        return false;
    }
    return true;
}

// ---- names ------------------------------------------------------------------------------------

std::string Storage::damagedCopyName(const std::string& path) {
    std::string oldest;
    fs::file_time_type oldestTime = fs::file_time_type::max();
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::string name = path + std::string(DAMAGED_SUFFIX) + (n == 1 ? "" : std::to_string(n));
        std::error_code ec;
        const auto type = fs::symlink_status(name, ec).type();
        // A link there is no copy of ours: it is replaced, never written through.
        if (type == fs::file_type::not_found || type == fs::file_type::symlink) {
            return name;
        }
        // A copy whose time cannot be read counts as the oldest.
        const auto written = fs::last_write_time(name, ec);
        const auto time = ec ? fs::file_time_type::min() : written;
        if (oldest.empty() || time < oldestTime) {
            oldest = name;
            oldestTime = time;
        }
    }
    return oldest;
}

bool Storage::isDamagedCopyName(std::string_view entry) {
    const std::size_t at = entry.rfind(DAMAGED_SUFFIX);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::string_view number = entry.substr(at + DAMAGED_SUFFIX.size());
    if (number.empty()) {
        return true;
    }
    return number.size() == 1 && number[0] >= '2' && number[0] < '0' + MAX_DAMAGED_COPIES + 1;
}

std::string Storage::toHEX(const Bytes& bytes) {
    return toHEX(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Storage::toHEX(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += HEX[b >> 4];
        out += HEX[b & 0xF];
    }
    return out;
}

std::optional<Storage::Bytes> Storage::fromHEX(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return out;
}

std::string Storage::IDtoFN(const std::string& name) { return toHEX(std::string_view(name)); }

std::optional<std::string> Storage::FNtoID(std::string_view fileName) {
    if (fileName.empty() || fileName.size() % 2 != 0) {
        return std::nullopt;
    }
    for (const char c : fileName) {
        if (!isLowerHex(c)) {
            return std::nullopt;
        }
    }
    const auto bytes = fromHEX(fileName);
    return std::string(bytes->begin(), bytes->end());
}

std::string Storage::getKey(const std::string& section, const std::string& key) {
    return section + "." + key;
}

// ---- entries ----------------------------------------------------------------------------------

Properties Storage::entries() const {
    std::lock_guard lock(mutex_);
    return table_;
}

std::optional<std::string> Storage::readObj(const std::string& section, const std::string& key) {
    const std::string name = getKey(section, key);
    std::lock_guard lock(mutex_);
    return table_.get(name);
}

void Storage::writeObj(const std::string& section, const std::string& key,
                       const std::optional<std::string>& value) {
    std::string name = getKey(section, key);
    std::lock_guard lock(mutex_);
    if (value) {
        table_.set(name, *value);
    } else {
        table_.remove(name);
    }
}

std::optional<std::string> Storage::read(const std::string& section, const std::string& key) {
    return readObj(section, key);
}

void Storage::write(const std::string& section, const std::string& key,
                    const std::optional<std::string>& text) {
    writeObj(section, key, text);
}

std::optional<Storage::Bytes> Storage::readBytes(const std::string& section,
                                                 const std::string& key) {
    const auto text = readObj(section, key);
    if (!text) {
        return std::nullopt;
    }
    auto bytes = fromHEX(*text);
    if (!bytes) {
        Log::warning(this, "stored value is not hexadecimal : " + getKey(section, key));
    }
    return bytes;
}

void Storage::writeBytes(const std::string& section, const std::string& key,
                         const std::optional<Bytes>& bytes) {
    writeObj(section, key, bytes ? std::optional<std::string>(toHEX(*bytes)) : std::nullopt);
}

void Storage::deleteValue(const std::string& section, const std::string& key) {
    writeObj(section, key, std::nullopt);
}

// ---- profiles ---------------------------------------------------------------------------------

std::optional<std::string> Storage::getProfile() {
    std::lock_guard lock(mutex_);
    return profile_;
}

bool Storage::setProfile(const std::string& name) { return loadProfile(name); }

bool Storage::loadProfile(const std::string& name) {
    std::lock_guard lock(mutex_);
    return loadProfileLocked(name);
}

bool Storage::loadProfileLocked(const std::string& name) {
    if (name.empty()) {
        // Its file name would be the profile folder itself.
        Log::warning(this, "load profile : an empty profile name is refused");
        return false;
    }
    // The longest damaged copy's suffix has one digit more (the bound of names stays the
    // same: file names of profiles have an even length).
    const std::size_t copySuffix = DAMAGED_SUFFIX.size() + 1;
    const std::size_t fileName = IDtoFN(name).size() + copySuffix;
    if (fileName > MAX_FILE_NAME) {
        Log::error(this, "load profile : the name is too long (" + std::to_string(name.size()) + " bytes; at most " +
                             std::to_string((MAX_FILE_NAME - copySuffix) / 2) + "): " + name);
        return false;
    }
    closeLocked();
    cleanProfileDirLocked();
    Log::note(this, "load profile : " + name);
    profile_ = name;
    open_ = true;
    const std::string file = getProfileFile(name);
    Log::note("PROFILE : load: " + file);
    switch (readProperties(file, table_)) {
        case ReadStatus::Read:
        case ReadStatus::Damaged:
            dropRefusedLocked(file);
            return true;
        case ReadStatus::Missing:
            if (saveFile(file, table_)) return true;
            // Every later save would fail the same way and the entries would be lost unseen.
            Log::warning(this, "load profile : " + name + " cannot be written, it is not opened");
            profile_.reset();
            open_ = false;
            return false;
        case ReadStatus::Failed:
            break;
    }
    // The file is there but unreadable: keeping the profile open would save over it.
    Log::warning(this, "load profile : " + name + " is not opened, its file is left as it is");
    profile_.reset();
    open_ = false;
    return false;
}

void Storage::dropRefusedLocked(const std::string& file) {
    constexpr std::size_t MAX_SHOWN = 60;
    std::vector<std::string> refused;
    for (const auto& [key, value] : table_) {
        if (const auto why = ::kq::engine::ProfileRules::problem(key, value)) {
            const std::string shown = value.size() > MAX_SHOWN ? value.substr(0, MAX_SHOWN) + "..." : value;
            Log::warning("PROFILE : load: " + file + " : " + key + "=" + shown + " dropped (" + *why + ")");
            refused.push_back(key);
        }
    }
    for (const auto& key : refused) {
        table_.remove(key);
    }
}

void Storage::load() {
    std::lock_guard lock(mutex_);
    if (profile_) {
        const std::string name = *profile_;
        loadProfileLocked(name);
    }
}

void Storage::save() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

void Storage::saveLocked() {
    if (!profile_ || !open_) {
        return;
    }
    Log::note(this, "save profile : " + *profile_);
    saveFile(getProfileFile(*profile_), table_);
}

void Storage::close() {
    std::lock_guard lock(mutex_);
    closeLocked();
}

void Storage::closeLocked() {
    if (!profile_ || !open_) {
        return;
    }
    Log::note(this, "save&close profile : " + *profile_);
    saveLocked();
    table_.clear();
    open_ = false;
}

void Storage::cleanProfileDirLocked() {
    if (cleaned_) return;
    std::error_code ec;
    if (!fs::is_directory(getProfileDir(), ec)) return;  // no folder yet: nothing left over
    cleaned_ = true;
    // A younger one may belong to a save still running in another instance.
    removeTemporaries(getProfileDir(), fs::file_time_type::clock::now() - std::chrono::seconds(STALE_TEMP_SECONDS));
}

void Storage::removeTemporaries(const std::string& folder, fs::file_time_type before) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() != TEMP_PREFIX.size() + 6 || entry.compare(0, TEMP_PREFIX.size(), TEMP_PREFIX) != 0) continue;
        // Only our own files: a link of that name is left alone, and never followed.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const auto written = fs::last_write_time(it->path(), typeError);
        if (typeError || written >= before) continue;
        if (fs::remove(it->path(), typeError)) {
            Log::note("PROFILE : removed the temporary file of an unfinished save : " + it->path().string());
        } else {
            Log::warning("PROFILE : cannot remove " + it->path().string() + " : " + typeError.message());
        }
    }
}

void Storage::removeStaleTemporaries(const std::string& userDir, fs::file_time_type before) {
    removeTemporaries(userDir, before);
    removeTemporaries(userDir + "/" + std::string(PROFILE_FOLDER), before);
}

std::vector<std::string> Storage::getProfiles() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    const fs::path folder(getProfileDir());
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::error(this, "getProfiles : cannot create " + folder.string() + " : " + ec.message());
        return names;
    }
    cleanProfileDirLocked();
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::error(this, "getProfiles : cannot list " + folder.string() + " : " + ec.message());
        return names;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Temporaries of a save and copies of damaged files are ours, not profiles.
        if (entry.empty() || entry.front() == '.' || isDamagedCopyName(entry)) {
            continue;
        }
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        if (auto name = FNtoID(entry)) {
            names.push_back(std::move(*name));
        } else {
            Log::warning(this, "getProfiles : not a profile file : " + entry);
        }
    }
    if (ec) {
        Log::error(this, "getProfiles : cannot list " + folder.string() + " : " + ec.message());
    }
    return names;
}

bool Storage::removeProfile(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (name.empty()) {
        Log::warning(this, "removeProfile : an empty profile name is refused");
        return false;
    }
    if (profile_ == name) {
        table_.clear();
        profile_.reset();
        open_ = false;
    }
    const std::string file = getProfileFile(name);
    std::error_code ec;
    const auto type = fs::symlink_status(file, ec).type();
    if (type == fs::file_type::not_found) {
        return false;
    }
    if (type != fs::file_type::regular && type != fs::file_type::symlink) {
        Log::warning(this, "removeProfile : not a profile file : " + file);
        return false;
    }
    if (!fs::remove(file, ec) || ec) {
        Log::error(this, "removeProfile : cannot delete " + file + " : " + ec.message());
        return false;
    }
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        fs::remove(file + std::string(DAMAGED_SUFFIX) + (n == 1 ? "" : std::to_string(n)), ec);
    }
    return true;
}

}  // namespace kq::desktop::engine
