#pragma once
// The content service's answer: a JSON array of objects with the text members "Key" and
// "LastModified", read as the member "list" of {"list": <answer>}.

#include "platform/engine/Result.h"
#include "songs/ContentToolElement.h"

#include <string_view>
#include <vector>

struct ContentToolListElement {
    std::vector<ContentToolElement> list;

    // Fails when the answer is not a JSON array of objects. A member that is missing or not a
    // text reads as empty text.
    [[nodiscard]] static hr::Result<ContentToolListElement> FromAnswer(std::string_view answer);
};
