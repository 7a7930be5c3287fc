#pragma once
// The remote-configuration table: the game's tuning values and switches, one integer, float or
// text per RemoteKey, each with a built-in default (NewSongConfigPath alone has none). A
// preference "rc_" + key name, stored with the key's own type, overrides a default when the table
// is built. A fetch (hr::RemoteConfigFetch) may merge fetched values later; the launch waits for
// `loaded`, which the end of any fetch sets on the next frame.
//
// Rules: read a key with the getter of its own type (on/off keys with GetBool, on only when the
// integer is exactly 1). A read with another type's getter, or of a key with no entry, logs an
// error and returns the type's empty value (0, 0.0f, empty text). Values that do not parse are
// logged and skipped; the default stays.

#include "core/RemoteKey.h"
#include "platform/engine/Component.h"
#include "platform/services/Json.h"
#include "platform/services/RemoteConfigFetch.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class RemoteValueType : uint8_t { Int = 0, Float = 1, Text = 2 };

using RemoteValue = std::variant<int, float, std::string>;

class RemoteCfg : public hr::Component {
public:
    // The live instance (the first one built); cleared when it is destroyed.
    static RemoteCfg *instance;
    // A fetch has ended (set by EndLoad, never cleared while the instance lives).
    static bool loaded;

    std::map<RemoteKey, RemoteValue> RemoteDict;
    static constexpr std::string_view prefix = "rc_";
    bool isSavePref = false;
    bool isEndLoad = false;

    // The first instance becomes `instance` and builds its table; a later one stays empty and
    // destroys its object when it wakes.
    RemoteCfg();
    ~RemoteCfg() override;

    // Keeps the table's object across scene changes (or destroys a duplicate's).
    void Awake() override;

    // Class-wide getters over the live instance's table.
    [[nodiscard]] static int GetInt(RemoteKey key);
    [[nodiscard]] static float GetFloat(RemoteKey key);
    [[nodiscard]] static bool GetBool(RemoteKey key) { return GetInt(key) == 1; }
    [[nodiscard]] static std::string GetString(RemoteKey key);
    // The key's text parsed as JSON; a null node when there is no text or it does not parse
    // (logged).
    [[nodiscard]] static hr::Json GetJson(RemoteKey key);
    // The built-in text of a text key, whatever the table holds now (empty for another type or
    // a key without one); for a reader that finds the table's value unusable.
    [[nodiscard]] static std::string GetDefaultString(RemoteKey key);
    // The text split at `separator`, each item parsed; an item that does not parse is logged and
    // skipped. `def` is not used.
    [[nodiscard]] static std::vector<int> GetIntArray(RemoteKey key, char separator, int def);
    [[nodiscard]] static std::vector<float> GetFloatArray(RemoteKey key, char separator, float def);
    // The text read as a JSON object: its member values as texts.
    [[nodiscard]] static std::vector<std::string> GetStringArray(RemoteKey key);

    // The declared type of every key (NewSongConfigPath included).
    [[nodiscard]] static RemoteValueType TypeOf(RemoteKey key);
    // The content store's base address (a build setting ending in "/").
    [[nodiscard]] static std::string BaseAddress();

    // Builds the table from the built-in defaults, then LoadFromPrefs.
    void InitRemoteConfig();
    void LoadFromPrefs();
    // Writes every value to its "rc_" preference with its type, then saves the store.
    void SaveToPrefs();
    // Merges fetched name -> value texts: the key is the RemoteKey named `pre` + name, the value
    // parsed by the key's type. An unknown name or a value that does not parse is logged and
    // skipped, and the merge goes on. Returns the number of values taken.
    int MergePreKeys(const std::map<std::string, std::string> &jsonDict, std::string_view pre);
    // Starts a fetch through the installed hr::RemoteConfigFetch; with none installed the load
    // ends at once as a failed fetch, so the launch never waits for it.
    void LoadRemoteConfig();
    void FetchComplete(hr::FetchStatus status);
    // Per frame: a pending save, then a pending end of load.
    void Update(float deltaTime) override;
    void EndLoad();

private:
    [[nodiscard]] static const RemoteValue *Find(RemoteKey key, const char *getter);
    // The key's value when it holds a T; otherwise logged, and T's empty value.
    template <class T> [[nodiscard]] static T Get(RemoteKey key, const char *getter);
};
