/*
 * Fills one leaderboard row from the entry stored in it, and later swaps the placeholder picture
 * for the fetched one. Awake finds the widgets, Init must run after itemInfor is set, and
 * SetPicture takes a picture only when its generation number equals the row's current one.
 */
#include "menus/LeaderboardObject.h"

#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"

#include <array>
#include <string>

void LeaderboardObject::Awake() {
    lbId = Bind<hr::Text>("Id");
    sprTop = Bind<hr::Image>("Top");
    sprAvatar = Bind<hr::Image>("Avatar/Mask/Pic");
    lbName = Bind<hr::Text>("Name");
    lbScore = Bind<hr::Text>("Score");
}

void LeaderboardObject::Init(int Id, std::string_view boardId) {
    ++generation;
    UISupport *ui = UISupport::Instance;
    // Reset on each Init, because a pooled row may still carry the picture of its previous player.
    if (sprAvatar)
        sprAvatar->sprite =
            ui && ui->avatarHolderTex ? hr::Sprite::WholeTexture("avatar_holder", ui->avatarHolderTex) : nullptr;
    static constexpr std::array<std::string_view, 3> kMedals = {"medal_gold", "medal_silver", "medal_bronze"};
    // Ids 0 to 2 show a medal in place of the number; Id 3 hides the medal and reads "4.".
    const bool medal = Id >= 0 && Id < static_cast<int>(kMedals.size());
    if (sprTop) {
        sprTop->node().SetActive(medal);
        if (medal && ui && ui->uiAtlas)
            sprTop->sprite = ui->uiAtlas->GetSprite(kMedals[static_cast<size_t>(Id)]);
    }
    if (lbId) {
        lbId->node().SetActive(!medal);
        lbId->text = medal ? std::string() : std::to_string(Id + 1) + ".";
    }
    if (lbName)
        lbName->text = itemInfor.name;
    // A player with no entry for this board shows 0.
    const auto score = itemInfor.scores.find(std::string(boardId));
    if (lbScore)
        lbScore->text = "Score: " + std::to_string(score == itemInfor.scores.end() ? 0 : score->second);
}

bool LeaderboardObject::SetPicture(uint64_t forGeneration, std::shared_ptr<hr::Texture> picture) {
    if (forGeneration != generation || !sprAvatar)
        return false;
    sprAvatar->sprite = hr::Sprite::WholeTexture("avatar", std::move(picture));
    return true;
}
