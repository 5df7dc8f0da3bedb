#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/engine/Properties.h"
#include "engine/engine/Storage.h"

namespace kq::desktop::engine {

// The profile storage on disk. The entries of the one open profile live in memory, keyed
// section + "." + name; profiles are files of properties text in the profile folder, named
// by two lower-case hexadecimal digits per byte of the (UTF-8) profile name, so a name can
// never reach outside that folder.
//
// Folders: the user folder is $APPDATA, else $XDG_DATA_HOME, else ~/.local/share, followed
// by the host parameter "profile.dir", else "title", else "KQ-App". The profile folder is
// user folder + "/profile". The user settings are user folder + "/config.ini".
//
// Safety:
// - every file is written to a temporary file in its own folder, synced, then renamed over
//   the old one, so a crash or a full disk never leaves a truncated file;
// - the user and profile folders may be links a player made (followed), but no file of ours
//   is written through a link in its place: temporaries are made anew, and the rename
//   replaces a link of the file's name instead of writing where it points;
// - a file of ours says so after its date line and ends with "#END", so a cut one is seen;
//   files without that promise (hand-made, older) are whole as the format reads them;
// - a damaged file is read as far as it is valid (warning), and a copy of it is kept beside
//   it as <file>.damaged before anything can save over it; a later damage takes the next
//   free name (<file>.damaged2 .. <file>.damaged5), and once all are taken the oldest copy,
//   so one copy never replaces another while a free name is left;
// - a file over MAX_FILE_BYTES or of more than MAX_KEYS entries is not read: it is moved
//   aside under a damaged copy's name (one error line) and the program goes on as with no
//   file; a save never writes a file over those bounds (error, the old file stays);
// - a file of ours that is a link is replaced by a file of its own at its first save, with
//   a warning naming the link and its target (the target keeps what it held);
// - a profile file that exists but cannot be read is never opened, so nothing saves over it;
// - a value its key's rule refuses (kq::engine::ProfileRules) is dropped when the profile
//   opens, with a line, and so never saved again.
//
// Threads: every operation holds the storage's lock for its whole run, so an entry written
// from the text-entry thread is never lost between a save and the emptying of the table.
class Storage : public ::kq::engine::Storage {
public:
    using Bytes = ::kq::engine::Storage::Bytes;
    // Looks a name up (an environment variable or a host parameter); nothing when unset.
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

    // The folder name used when the host gives neither "profile.dir" nor "title".
    static constexpr std::string_view DEFAULT_FOLDER = "KQ-App";
    static constexpr std::string_view PROFILE_FOLDER = "profile";
    // Suffix of the copy kept of a damaged file; the later copies add a digit 2.. to it.
    static constexpr std::string_view DAMAGED_SUFFIX = ".damaged";
    // Damaged copies kept of one file at most.
    static constexpr int MAX_DAMAGED_COPIES = 5;
    // The longest file name the file systems take; a profile whose file name (with the
    // longest damaged copy's suffix) would be longer is refused when it is made.
    static constexpr std::size_t MAX_FILE_NAME = 255;
    // Bounds of a settings or profile file, far above what the program writes (a profile
    // holds some hundred entries): a larger one is refused before it is read whole.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
    static constexpr std::size_t MAX_KEYS = 20000;
    // Temporaries of a save: ".tmp-" and six characters. One this old (in seconds) is left
    // from a save that was killed, and is removed when the profile folder is first used.
    static constexpr std::string_view TEMP_PREFIX = ".tmp-";
    static constexpr int STALE_TEMP_SECONDS = 60;

    // A storage over `userDir` with an empty table and no open profile. Creates no folder.
    explicit Storage(std::string userDir);

    // Creates the storage over userDir(), installs it as the engine's storage and logs
    // "USER DIR : " and "PROFILE DIR : ". Creates no folder.
    static std::shared_ptr<Storage> init();
    // The same over a given user folder.
    static std::shared_ptr<Storage> init(std::string userDir);
    // Removes the installed storage (a host tearing down, tests). Saves nothing.
    static void shutdown();

    // The user folder from the process environment and the installed host's parameters.
    static std::string userDir();
    // The user folder from the given lookups (`env` for environment variables, `param` for
    // host parameters). "profile.dir" may name nested folders ("Maker/Game"); empty, "." and
    // ".." parts and control characters are dropped (with a warning).
    static std::string userDir(const Lookup& env, const Lookup& param);
    static std::string profileDir();

    // Reads the properties file user folder + "/" + name into `table` (equal keys replaced,
    // others kept). False when it is missing (no error) or cannot be read (error; `table`
    // unchanged). A damaged file gives its valid entries and true, with a warning.
    static bool load(const std::string& name, Properties& table);
    // Writes `table` to user folder + "/" + name (header "USER CONFIG"), creating folders as
    // needed; false (error logged, old file intact) on failure.
    static bool save(const std::string& name, const Properties& table);
    // The same on a full path.
    static bool loadFile(const std::string& path, Properties& table);
    static bool saveFile(const std::string& path, const Properties& table);

    // Removes the temporaries of saves (TEMP_PREFIX and six characters, plain files) last
    // written before `before` from the user folder and its profile folder. The running copy
    // calls it at start, holding the user folder's single-copy lock, with its own start
    // time: no other copy can be saving there, so every older one is left by a killed save.
    static void removeStaleTemporaries(const std::string& userDir, std::filesystem::file_time_type before);

    // The name the next damaged copy of `path` takes: the first free one of <path>.damaged,
    // <path>.damaged2 .. <path>.damaged<MAX_DAMAGED_COPIES>, else the oldest of them.
    static std::string damagedCopyName(const std::string& path);
    // Whether a folder entry is a damaged copy's name (of any file).
    static bool isDamagedCopyName(std::string_view entry);

    // Two lower-case hexadecimal digits per byte ({0x0A, 0xFF} gives "0aff").
    static std::string toHEX(const Bytes& bytes);
    static std::string toHEX(std::string_view bytes);
    // One byte per pair of hexadecimal digits (either case); a trailing single character is
    // ignored. Nothing when a pair is not hexadecimal.
    static std::optional<Bytes> fromHEX(std::string_view text);
    // Profile name <-> file name. FNtoID gives nothing for a name that IDtoFN cannot make
    // (not lower-case hexadecimal pairs, or empty).
    static std::string IDtoFN(const std::string& name);
    static std::optional<std::string> FNtoID(std::string_view fileName);
    static std::string getKey(const std::string& section, const std::string& key);

    // This storage's folders.
    const std::string& getUserDir() const { return userDir_; }
    std::string getProfileDir() const;
    // The profile file of a name.
    std::string getProfileFile(const std::string& name) const;
    // A copy of the open entries.
    Properties entries() const;

    // The storage contract. close() saves the open profile and empties the table; the name
    // stays (getProfile), but until the profile is opened again nothing is saved over its
    // file: entries written meanwhile stay in the table and go with the next opened profile.
    void close() override;
    void deleteValue(const std::string& section, const std::string& key) override;
    std::optional<std::string> getProfile() override;
    std::vector<std::string> getProfiles() override;
    void load() override;
    std::optional<std::string> read(const std::string& section, const std::string& key) override;
    std::optional<Bytes> readBytes(const std::string& section, const std::string& key) override;
    bool removeProfile(const std::string& name) override;
    void save() override;
    bool setProfile(const std::string& name) override;
    void write(const std::string& section, const std::string& key,
               const std::optional<std::string>& text) override;
    void writeBytes(const std::string& section, const std::string& key,
                    const std::optional<Bytes>& bytes) override;

    // Saves and closes the open profile, then opens `name`: its file's entries are merged
    // over the table, or a missing file is created. An empty name and one whose file name
    // would pass MAX_FILE_NAME are refused; a file that exists but cannot be read, or a new
    // one that cannot be written, leaves no profile open. False on failure.
    bool loadProfile(const std::string& name);
    std::optional<std::string> readObj(const std::string& section, const std::string& key);
    // Nothing removes the entry.
    void writeObj(const std::string& section, const std::string& key,
                  const std::optional<std::string>& value);

private:
    void saveLocked();
    void closeLocked();
    bool loadProfileLocked(const std::string& name);
    // Removes stale temporaries of killed saves from the profile folder, once per storage.
    void cleanProfileDirLocked();
    // Drops the entries the profile rules refuse (a line each): used they would give their
    // reader's default anyway, kept they would be saved again.
    void dropRefusedLocked(const std::string& file);
    static void removeTemporaries(const std::string& folder, std::filesystem::file_time_type before);

    const std::string userDir_;
    mutable std::mutex mutex_;
    Properties table_;
    std::optional<std::string> profile_;
    // The table holds the profile's entries. After close() the name stays but the profile
    // is no longer open: saving the emptied table then would wipe its file.
    bool open_ = false;
    bool cleaned_ = false;
};

}  // namespace kq::desktop::engine
