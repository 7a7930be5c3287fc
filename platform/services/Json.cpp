/*
 * Both document types share one parsing and one dumping template, so they differ only in member
 * order; a parser exception is caught here and becomes an error Result.
 */
#include "platform/services/Json.h"

namespace hr {
namespace {

template <class J> Result<J> Parse(std::string_view text, std::string_view what) {
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception &e) {
        return MakeError("ParseJson: '{}': {}", what, e.what());
    }
}

template <class J> std::string Dump(const J &value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

Result<Json> ParseJson(std::string_view text, std::string_view what) { return Parse<Json>(text, what); }

Result<OrderedJson> ParseOrderedJson(std::string_view text, std::string_view what) {
    return Parse<OrderedJson>(text, what);
}

std::string DumpJson(const Json &value, int indent) { return Dump(value, indent); }

std::string DumpJson(const OrderedJson &value, int indent) { return Dump(value, indent); }

} // namespace hr
