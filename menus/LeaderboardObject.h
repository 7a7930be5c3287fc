#pragma once
// One row of the leaderboard window, pooled: the window sets itemInfor and calls Init for each
// board it lays out. `generation` grows with every Init, so a picture asked for an earlier
// player of this row object can tell it came too late.
//
// Template (LeaderboardUI::kItemTemplate): "Id" (text), "Top" (image: the medal), "Avatar" /
// "Mask" / "Pic" (image: the picture), "Name" (text), "Score" (text).

#include "core/UserEntry.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace hr {
class Image;
class Text;
class Texture;
} // namespace hr

class LeaderboardObject : public hr::Component {
public:
    UserEntry itemInfor;
    hr::Text *lbId = nullptr;
    hr::Image *sprTop = nullptr;
    hr::Image *sprAvatar = nullptr;
    hr::Text *lbName = nullptr;
    hr::Text *lbScore = nullptr;
    uint64_t generation = 0;

    void Awake() override;
    // Fills the row for itemInfor at position `Id` (from 0) of board `boardId`.
    void Init(int Id, std::string_view boardId);
    // Shows `picture` when the row still shows the player of `forGeneration`; false otherwise.
    bool SetPicture(uint64_t forGeneration, std::shared_ptr<hr::Texture> picture);
};
