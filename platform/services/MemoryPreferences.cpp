/*
 * Stores preferences in one map from key to a variant of int, float or text. The setters replace
 * the value and its type together, and the getters share Get, which checks the type. Nothing
 * outlives the object, so Save has nothing to do.
 */
#include "platform/services/Preferences.h"

#include <map>
#include <variant>

namespace hr {
namespace {

class MemoryPreferences final : public Preferences {
public:
    int GetInt(std::string_view key, int fallback) const override { return Get<int>(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override { return Get<float>(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return Get<std::string>(key, std::string(fallback));
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    // True whatever the type, so a getter of another type can still return its fallback.
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        if (auto it = values_.find(key); it != values_.end())
            values_.erase(it);
    }
    void DeleteAll() override { values_.clear(); }
    void Save() override {}

private:
    // After SetInt("a", 3), Get<float>("a", 1.0f) gives 1.0f: the held type must be exactly T.
    template <class T> T Get(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end())
            return fallback;
        if (const T* v = std::get_if<T>(&it->second))
            return *v;
        return fallback;
    }
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

} // namespace

std::unique_ptr<Preferences> MakeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

} // namespace hr
