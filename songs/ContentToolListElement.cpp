/*
 * Turns the content service's text answer into a list of keys and time stamps, in the order of the
 * array; the first item that is not an object fails the whole answer.
 */
#include "songs/ContentToolListElement.h"

#include "platform/services/Json.h"

#include <string>

namespace {

// The type check matters: asking a number or a null for a string would throw, while here it reads
// as empty.
std::string TextMember(const hr::Json &object, std::string_view key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

hr::Result<ContentToolListElement> ContentToolListElement::FromAnswer(std::string_view answer) {
    hr::Result<hr::Json> parsed = hr::ParseJson(answer, "content service answer");
    if (!parsed)
        return parsed.GetError();
    const hr::Json &json = *parsed;
    if (!json.is_array())
        return hr::MakeError("ContentToolListElement: the answer is a JSON {}, not an array", json.type_name());
    ContentToolListElement element;
    element.list.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        const hr::Json &item = json[i];
        if (!item.is_object())
            return hr::MakeError("ContentToolListElement: item {} of the answer is a JSON {}, not an object", i,
                                 item.type_name());
        // An item without a "Key" still takes its place in the list, with empty text.
        element.list.push_back({TextMember(item, "Key"), TextMember(item, "LastModified")});
    }
    return element;
}
