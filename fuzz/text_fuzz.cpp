// Fuzzes the readers of downloaded and stored texts: the localization table's quoted CSV, the
// profile's list texts and the remote configuration's ISO dates. None may crash, hang or read out
// of bounds, whatever the bytes.

#include "core/CsvReader.h"
#include "core/DateText.h"
#include "core/ListText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    size_t cells = 0;
    for (const CsvReader::Row &row : CsvReader::Split(text))
        cells += row.size();
    auto ids = ListText::Read<int>("fuzz", text, [](std::span<const std::string_view> fields) -> std::optional<int> {
        return fields.empty() ? std::nullopt : std::optional<int>(static_cast<int>(fields[0].size()));
    });
    auto date = DateText::ParseIsoLocal(text);
    (void)cells;
    (void)date;
    return 0;
}
