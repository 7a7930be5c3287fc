#pragma once
// The persistent key-value preferences store: one typed value per key (integer, float or text).
// Every Set is written through before it returns, so a value whose Set returned survives the
// process being killed. A read with the wrong type, or of a missing key, returns the given
// default; the store never converts between types.

#include <memory>
#include <string>
#include <string_view>

namespace hr {

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every value durable against a power cut (writes are already durable against a
    // crash of the process).
    virtual void Save() = 0;
    // Gathers every later Set and Delete until CommitTransaction into one write: a process that
    // dies before the commit leaves none of them, so a record made of many keys (a new profile)
    // is stored whole or not at all. Transactions do not nest. A store in memory ignores both.
    virtual void BeginTransaction() {}
    virtual void CommitTransaction() {}
};

// A store that lives in memory only: for tests and for a data folder that cannot be opened.
[[nodiscard]] std::unique_ptr<Preferences> MakeMemoryPreferences();

} // namespace hr
