#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends.

#include <string>

namespace hr::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

} // namespace hr::test
