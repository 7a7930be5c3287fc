#pragma once
// One object of the content service's answer.

#include <string>

struct ContentToolElement {
    std::string Key;          // the object's key inside the file store (may hold "/")
    std::string LastModified; // as the service wrote it
};
