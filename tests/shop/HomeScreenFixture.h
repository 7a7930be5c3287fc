#pragma once
// The home screen of the whole game for the tests of the shops and receipts, with the windows
// they close or refresh made on demand.

#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hr::test {

class HomeScreenFixture : public ::testing::Test {
protected:
    HomeScreenFixture() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        EXPECT_TRUE(world->Launch());
        ui = UISupport::Instance;
        profile = PlayerData::Instance;
        RemoteCfg::instance->RemoteDict[RemoteKey::MaxLive] = RemoteValue(9);
        ui->header->SetActive(true);
    }

    Node *HomeRoot() { return world->engine().FindNode("Home"); }
    Node *Popup(std::string_view name) const { return ui->popupParent->Find(name); }

    // A window on the home screen with its "Window", shown and slid into place: the home
    // scene's own when it has one of that name, else one made here.
    template <class T> T *OpenWindow(const std::string &name) {
        T *window = nullptr;
        if (Node *own = HomeRoot()->Find(name))
            window = own->GetComponent<T>();
        if (!window) {
            Node *root = world->engine().CreateNode(name, HomeRoot());
            RectTransform::Of(*root);
            RectTransform::Of(*world->engine().CreateNode("Window", root)).node().SetActive(false);
            window = root->AddComponent<T>();
        }
        window->SettingWindow();
        window->ShowUI();
        world->Step(20);
        return window;
    }

    void Click(const std::string &path) {
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }

    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    UISupport *ui = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace hr::test
