#include "shell/FlatEffect.h"

#include "platform/engine/Node.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"

#include <string>

void FlatEffect::AddEffectInGame(glm::vec3 /*uiTargetPos*/, glm::vec3 /*worldsourcePos*/, hr::Node *targetBar,
                                 FlatEffectType type) {
    ++inGameFlights;
    if (!targetBar)
        return;
    targetBar->SetActive(true);
    GameController *game = GameController::Instance;
    hr::Node *value = targetBar->Find("Value");
    auto *text = value ? value->GetComponent<hr::Text>() : nullptr;
    if (!game || !text)
        return;
    int total = type == FlatEffectType::INGAME_GOLD      ? game->GetGold()
                : type == FlatEffectType::INGAME_MISTERY ? game->GetMistery()
                                                         : game->GetNote();
    text->text = std::to_string(total);
}
