// Every template and scene of the packed assets builds, and every part its behaviours look up
// by name is there: each is made the way the game makes it (popups through the popup factory
// with their initialisers, scenes loaded), and the log holds no error.

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"
#include "platform/services/Files.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace hr::test {
namespace {

// Template paths ("Prefabs/Popup/PauseGame") of every JSON file under `folder` of the assets.
std::vector<std::string> TemplatesUnder(const std::string &folder) {
    namespace fs = std::filesystem;
    const fs::path assets = Files::DefaultAssetsFolder();
    std::vector<std::string> paths;
    for (const auto &entry : fs::recursive_directory_iterator(assets / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(fs::relative(entry.path(), assets).replace_extension().generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

int PopupsOnLayer() { return UISupport::Instance->popupParent->ChildCount(); }

} // namespace

TEST(Templates, EveryTemplateAndSceneBuildsWithEveryPartBound) {
    TempFolder data;
    ShellWorld world(data.Path());
    world.MakeReturningPlayer();
    ASSERT_TRUE(world.Launch()) << world.Errors(); // the launch scene, then "1.Home"
    ASSERT_EQ(world.engine().CurrentSceneName(), "1.Home");

    // Each popup as the game opens it: by name through the factory, or made at once.
    const std::map<std::string, std::function<void()>> openers = {
        {"NoticeMessage", [] { UISupport::ShowNoticeMessage("A notice"); }},
        {"SystemMessage", [] { UISupport::ShowSystemMessage("A system message"); }},
        {"AchievementNotice", [] { UISupport::ShowAchievementNotice(std::nullopt); }},
        {"ReceiveCurrency", [] { UISupport::ShowReceiveCurrency(Currency::GOLD, 10, 1, Currency::NONE, 0, 0); }},
        {"ReceiveSpecial", [] { UISupport::ShowReceiveSpecial(Currency::BALL, 2); }},
    };
    const std::vector<std::string> inTheRun = {"ContinuePlay"};
    std::vector<std::string> popups = TemplatesUnder("Prefabs/Popup");
    ASSERT_FALSE(popups.empty());
    for (const std::string &path : popups) {
        const std::string name = path.substr(std::string("Prefabs/Popup/").size());
        if (std::find(inTheRun.begin(), inTheRun.end(), name) != inTheRun.end())
            continue;
        SCOPED_TRACE(name);
        const int before = PopupsOnLayer();
        if (auto opener = openers.find(name); opener != openers.end()) {
            opener->second(); // made in the calling frame
        } else {
            UISupport::ShowPopup(name, 0.0f);
            world.Step(); // made a frame later
        }
        EXPECT_EQ(PopupsOnLayer(), before + 1) << "'" << name << "' was made under the popup layer";
        world.Step(2);
    }

    // Icons, balls and road items: built on their own.
    for (const std::string &folder :
         {std::string("Prefabs/Effect"), std::string("Prefabs/Ball"), std::string("Prefabs/Road"),
          std::string("Prefabs/UI"), std::string("Prefabs/Window")}) {
        if (!std::filesystem::exists(std::filesystem::path(Files::DefaultAssetsFolder()) / folder))
            continue;
        for (const std::string &path : TemplatesUnder(folder)) {
            SCOPED_TRACE(path);
            Node *copy = world.engine().Instantiate(path);
            ASSERT_NE(copy, nullptr);
            world.Step();
            copy->Destroy();
            world.Step();
        }
    }

    // The game scene, and the popup that only opens in a run.
    GSetting::SelectedId = 0;
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game"); // the song's files are put in place first
    ASSERT_TRUE(world.StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world.Errors();
    world.Step(2);
    const int before = PopupsOnLayer();
    UISupport::ShowPopup("ContinuePlay", 0.0f);
    world.Step();
    EXPECT_EQ(PopupsOnLayer(), before + 1);
    world.Step(2);

    // Every scene is one of those loaded above.
    for (const std::string &scene : TemplatesUnder("Scenes")) {
        SCOPED_TRACE(scene);
        const std::string name = scene.substr(std::string("Scenes/").size());
        EXPECT_TRUE(name == ShellWorld::kLaunchScene || name == "1.Home" || name == "2.Game")
            << "a scene this test does not load yet";
    }
    EXPECT_EQ(world.Errors(), "");
}

TEST(Templates, GatesAndTheMysteryBoxWearTheirMaterials) {
    TempFolder data;
    ShellWorld world(data.Path());
    struct Case {
        const char *prefab, *part, *material, *shader;
    } cases[] = {
        {"Prefabs/Road/ColorGate", "Body", "Materials/Gate", "Gate"},
        {"Prefabs/Road/WhiteGate", "Body", "Materials/WhiteGate", "Gate"},
        {"Prefabs/Road/MisteryBox", "Box", "Materials/Box", "Standard"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefab);
        Node *copy = world.engine().Instantiate(c.prefab);
        ASSERT_NE(copy, nullptr);
        Node *part = copy->Find(c.part);
        ASSERT_NE(part, nullptr);
        const MeshRenderer *renderer = part->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial(), nullptr);
        EXPECT_EQ(renderer->sharedMaterial(), Resources::Load<Material>(c.material));
        EXPECT_EQ(renderer->sharedMaterial()->shader(), c.shader);
        EXPECT_NE(renderer->sharedMaterial()->mainTexture(), nullptr) << "its texture loads";
        copy->Destroy();
        world.Step();
    }
    EXPECT_EQ(world.Errors(), "");
}

} // namespace hr::test
