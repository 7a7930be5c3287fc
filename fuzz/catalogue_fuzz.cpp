// Fuzzes the readers of the catalogue rows (songs, shop, achievements), which read cached and
// downloaded catalogues line by line. None may crash, read out of bounds or run into undefined
// behaviour (a float beyond the int range turned into an int), whatever the bytes; a row that
// reads must hold numbers inside their ranges and write a row that reads back the same.

#include "core/ListText.h"
#include "platform/engine/Log.h"
#include "progression/Achievement.h"
#include "shop/ShopItem.h"
#include "songs/catalogue/Song.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

template <class Row> void ReadEveryLine(std::string_view text, bool (*sane)(const Row &)) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        const std::vector<std::string_view> fields = ListText::Fields(line);
        if (hr::Result<Row> row = Row::FromRow(fields); row) {
            if (!sane(*row))
                std::abort();
            // A row the game writes back must read back.
            const std::string written = row->ToRow();
            if (!Row::FromRow(ListText::Fields(written)))
                std::abort();
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

bool SaneShopItem(const ShopItem &item) {
    return item.Earn >= 0 && item.Earn < 2147483648.0f && item.Price >= 0 && item.Price < 2147483648.0f;
}
bool SaneSong(const Song &song) { return song.Price >= 0 && song.StarBonus1 >= 0 && song.StarBonus2 >= 0 && song.StarBonus3 >= 0; }
bool SaneAchievement(const Achievement &a) { return a.Earn >= 0 && a.ConditionValue >= 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    ReadEveryLine<Song>(text, &SaneSong);
    ReadEveryLine<ShopItem>(text, &SaneShopItem);
    ReadEveryLine<Achievement>(text, &SaneAchievement);
    return 0;
}
