/*
 * Builds a popup from JSON templates and follows it from files on disk to a click that closes it.
 * The templates, an atlas description and its picture are written to a temporary folder, which
 * both the headless runner and the resource scope use as their root. The root template is
 * instantiated first because the popup is attached to its PopupUI layer. After one frame the test
 * reads rectangles, component properties and references, then clicks the close button, whose
 * listener destroys the popup.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/Log.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Text.h"
#include "tests/platform/engine/AssetFiles.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::ExpectRect;

namespace {

// A 4 x 4 white RGBA picture.
constexpr unsigned char kWhitePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x8f, 0x06, 0x18, 0x48, 0x17, 0x00, 0x00, 0x78, 0x3c,
    0x3f, 0xc1, 0x58, 0xee, 0x29, 0xa8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// PopupUI is stretched over the canvas with no size delta, so a popup stretched over it covers the
// whole 1080 x 1920 canvas.
constexpr const char *kRoot = R"({
  "name": "UISupport",
  "components": [ { "type": "Canvas", "sortOrder": 1 } ],
  "children": [
    { "name": "PopupUI", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
    { "name": "EventSystem", "components": [ { "type": "UiEventSystem", "dragThreshold": 12 } ] }
  ]
})";

// The alignment "MiddleCentre" is misspelt on purpose: the test expects an error naming the node
// and the property, and the rest of the Text still read. Tiles a to d carry no rect of their own;
// the grid gives them their cells.
constexpr const char *kNotice = R"({
  "name": "NoticeMessage",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] },
  "components": [ { "type": "Image", "color": [0, 0, 0, 0.6] }, { "type": "FadeGroup", "alpha": 0.5 } ],
  "children": [
    { "name": "Window",
      "rect": { "anchors": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [800, 500], "anchoredPosition": [0, -200] },
      "components": [ { "type": "Image", "sprite": { "atlas": "Atlases/UI", "name": "panel" }, "imageType": "Sliced" } ],
      "children": [
        { "name": "2.Message", "rect": { "sizeDelta": [400, 100], "anchoredPosition": [0, 50] },
          "components": [ { "type": "Text", "text": "Not enough gold", "color": [1, 0.5, 0], "bestFit": true, "bestFitMinSize": 10,
                            "bestFitMaxSize": 80, "alignment": "MiddleCentre" } ] },
        { "name": "0.BtnClose",
          "rect": { "anchors": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100], "anchoredPosition": [-10, -10] },
          "components": [ { "type": "Image", "sprite": { "atlas": "Atlases/UI", "name": "btn_close" } },
                          { "type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1] } ] },
        { "name": "List",
          "rect": { "anchors": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [700, 200], "anchoredPosition": [0, 20] },
          "components": [ { "type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport",
                            "horizontal": false, "movementType": "Clamped" } ],
          "children": [
            { "name": "Viewport", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Image" } ],
              "children": [
                { "name": "Content", "rect": { "anchors": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [700, 600] },
                  "components": [ { "type": "GridLayout", "cellSize": [200, 90], "spacing": [10, 10], "columns": 3 } ],
                  "children": [ { "name": "a" }, { "name": "b" }, { "name": "c" }, { "name": "d" } ] } ] } ] }
      ] }
  ]
})";

} // namespace

TEST(UiComponents, APopupTemplateBuildsLaysOutAndClicks) {
    test::TempFolder assets;
    test::WriteAsset(assets, "Prefabs/Ui/Root.json", kRoot);
    test::WriteAsset(assets, "Prefabs/Popup/NoticeMessage.json", kNotice);
    // The panel covers the whole 4 x 4 picture and has a one-pixel border on each side for the
    // sliced window image; the close button uses a 2 x 2 part of the same picture.
    test::WriteAsset(assets, "Atlases/UI.json",
                     R"({ "sprites": [ { "name": "panel", "rect": [0, 0, 4, 4], "border": [1, 1, 1, 1] },
                                       { "name": "btn_close", "rect": [0, 0, 2, 2] } ] })");
    // The stream is a temporary, so the picture is flushed and closed at the end of this
    // statement, before anything loads the atlas.
    std::ofstream(assets / "Atlases/UI.png", std::ios::binary)
        .write(reinterpret_cast<const char *>(kWhitePng), sizeof kWhitePng);
    HeadlessRunner run(HeadlessOptions{.assetsFolder = assets.Path()});
    Resources::Scope resources(assets.Path());
    // The driver gets a way to advance frames. The lambda holds the runner by reference, so the
    // runner has to outlive the driver, as the declaration order ensures.
    UiDriver ui(run.engine(), [&] { run.Step(); });

    Node *root = run.engine().Instantiate("Prefabs/Ui/Root");
    ASSERT_NE(root, nullptr);
    // The capture starts after the root is built, so the error found below comes from the popup's
    // template.
    LogCapture log;
    Node *popup = run.engine().Instantiate("Prefabs/Popup/NoticeMessage", root->Find("PopupUI"));
    ASSERT_NE(popup, nullptr);
    // The node path in the message starts at the template's own root, not at the UISupport node it
    // is attached under.
    EXPECT_TRUE(log.Contains("TemplateLibrary: template 'Prefabs/Popup/NoticeMessage': node "
                             "'NoticeMessage/Window/2.Message': component 'Text': 'alignment' must be one of "
                             "UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, "
                             "LowerCenter, LowerRight (\"MiddleCentre\")",
                             LogLevel::Error));
    run.Step();

    // The layout as authored, measured in the parents the nodes joined after they were read.
    ExpectRect(popup->GetComponent<RectTransform>()->CanvasRect(), {{0, 0}, {1080, 1920}});
    // The window hangs 200 below the canvas's top: 1920 - 200 = 1720 down to 1220, and 540 - 400 =
    // 140 to 940 across.
    ExpectRect(ui.Find("NoticeMessage/Window")->GetComponent<RectTransform>()->CanvasRect(),
               {{140, 1220}, {940, 1720}});
    ExpectRect(ui.Find("Window/0.BtnClose")->GetComponent<RectTransform>()->CanvasRect(), {{830, 1610}, {930, 1710}});
    ExpectRect(ui.Find("Window/List")->GetComponent<RectTransform>()->CanvasRect(), {{190, 1240}, {890, 1440}});
    // With three columns the fourth tile opens the second row. The content's top is the list's top
    // at 1440, so the tile's top is 1440 - 90 - 10 = 1340.
    ExpectRect(ui.Find("Content/d")->GetComponent<RectTransform>()->CanvasRect(), {{190, 1250}, {390, 1340}});

    // Components with their properties, and the parts found by path.
    Text *message = ui.Find("Window/2.Message")->GetComponent<Text>();
    EXPECT_EQ(message->text, "Not enough gold");
    // At 54 the line would be 405 wide, so it would wrap to two lines, 108 tall in a box of 100.
    EXPECT_EQ(message->ShownFontSize(), 53);                      // one line: 15 code points x 0.5 x 53 <= 400
    EXPECT_EQ(message->alignment, Alignment::UpperLeft);          // the misspelt name kept the default
    EXPECT_EQ(message->color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)); // three numbers: opaque
    Image *window = ui.Find("NoticeMessage/Window")->GetComponent<Image>();
    ASSERT_NE(window->sprite, nullptr);
    EXPECT_EQ(window->sprite->name, "panel");
    EXPECT_EQ(window->type, ImageType::Sliced);
    EXPECT_FLOAT_EQ(popup->GetComponent<Image>()->ShownColor().a, 0.3f); // 0.6 under a group at 0.5
    ScrollView *list = ui.Find("Window/List")->GetComponent<ScrollView>();
    // The template names the content by a path relative to the list's node; the reference must
    // lead to the very component found from outside.
    EXPECT_EQ(list->content.Get(), ui.Find("Viewport/Content")->GetComponent<RectTransform>());
    EXPECT_EQ(list->movementType, ScrollMovement::Clamped);
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(ui.Find("EventSystem")->GetComponent<UiEventSystem>()->dragThreshold, 12.0f);

    Button *close = ui.Find("Window/0.BtnClose")->GetComponent<Button>();
    EXPECT_EQ(close->pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The listener keeps a plain pointer to the popup, which is dead once the click has run, so
    // the last check looks the popup up by name instead.
    close->onClick.AddListener([popup] { popup->Destroy(); });
    ASSERT_TRUE(ui.Click("NoticeMessage/Window/0.BtnClose"));
    EXPECT_EQ(ui.Find("NoticeMessage"), nullptr);
}
