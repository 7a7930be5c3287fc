/*
 * Checks how JSON templates become node trees: building a whole template or one part of it,
 * binding components to children by path, and reporting bad paths and bad content. Each test
 * writes the files it needs into a temporary folder, builds from them through the engine, then
 * looks at the nodes and the captured log. Properties are applied before Awake runs, so a
 * behaviour can bind its children and read their values there. Content errors are logged with the
 * template and node path while the rest of the tree is still built; a missing file, invalid JSON
 * or a refused path gives null.
 */
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/AssetFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::TempFolder;
using hr::test::WriteAsset;

namespace {

// Has no properties of its own, so it serves both as a type to bind to and as a component that
// must report any property given to it.
struct Button : Component {};

// A behaviour that finds its parts by child name in Awake, as the game's do.
class PopupNotice : public Component {
public:
    Button *btnOk = nullptr;
    Button *btnMissing = nullptr;
    Node *title = nullptr;
    // A copy taken during Awake. Reading the collider after Instantiate returns could not show
    // whether its size was set before or after Awake.
    glm::vec3 boxSizeAtAwake{0.0f};

private:
    void Awake() override {
        btnOk = Bind<Button>("Buttons/btnOk");
        title = Bind<Node>("Title");
        if (auto *box = Bind<BoxCollider>("Buttons/btnOk"))
            boxSizeAtAwake = box->size;
        // Only the variant tagged Broken looks for the absent button, so the normal popup logs no
        // bind error.
        if (node().CompareTag("Broken"))
            btnMissing = Bind<Button>("Buttons/btnGone");
    }
};

// The inactive Title and the disabled sphere are there on purpose: a bind must still find the
// first, and physics must not count the second. btnOk has no transform, so its local position is
// the default of zero.
constexpr const char *kPopup = R"({
  "name": "PopupNotice", "tag": "Popup",
  "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
  "components": [ { "type": "PopupNotice" } ],
  "children": [
    { "name": "Title", "active": false },
    { "name": "Buttons", "children": [
      { "name": "btnOk", "components": [
        { "type": "Button" },
        { "type": "BoxCollider", "size": [4, 1, 0.5], "center": [0, 1, 0], "isMover": true },
        { "type": "SphereCollider", "radius": 3, "enabled": false } ] } ] } ]
})";

// The folder is declared before the engine, so it exists when the engine is given its path and is
// removed only after the engine is gone.
struct Fixture {
    TempFolder assets;
    HeadlessRunner run{HeadlessOptions{.assetsFolder = assets.Path()}};
    Fixture() {
        run.engine().Behaviours().Register<PopupNotice>("PopupNotice");
        run.engine().Behaviours().Register<Button>("Button");
    }
};

} // namespace

TEST(Template, BuildsTheTreeWithItsPropertiesBeforeAwake) {
    Fixture f;
    WriteAsset(f.assets, "Prefabs/Popup/PopupNotice.json", kPopup);
    Node *canvas = f.run.engine().CreateNode("Canvas");
    Node *popup = f.run.engine().Instantiate("Prefabs/Popup/PopupNotice", canvas);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Parent(), canvas);
    EXPECT_EQ(popup->Tag(), "Popup");
    EXPECT_EQ(popup->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(popup->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(popup->LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(popup->TemplatePath(), "Prefabs/Popup/PopupNotice");
    // The template path is set on nodes below the root too, not just on the root.
    EXPECT_EQ(popup->Find("Buttons/btnOk")->TemplatePath(), "Prefabs/Popup/PopupNotice");

    auto *behaviour = popup->GetComponent<PopupNotice>();
    ASSERT_NE(behaviour, nullptr);
    Node *ok = popup->Find("Buttons/btnOk");
    EXPECT_EQ(behaviour->btnOk, ok->GetComponent<Button>());
    EXPECT_EQ(behaviour->title, popup->Find("Title"));
    EXPECT_FALSE(behaviour->title->ActiveSelf());
    EXPECT_EQ(behaviour->boxSizeAtAwake, glm::vec3(4, 1, 0.5f)); // properties were in before Awake
    auto *box = ok->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isMover);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    auto *sphere = ok->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->radius, 3.0f);
    EXPECT_FALSE(sphere->enabled());
    EXPECT_EQ(f.run.engine().Physics().ColliderCount(), 1u); // only the enabled one registered

    // A second copy is a separate tree.
    Node *second = f.run.engine().Instantiate("Prefabs/Popup/PopupNotice");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Find("Buttons/btnOk"), ok);
    // With no parent given, the copy becomes a root.
    EXPECT_EQ(second->Parent(), nullptr);
}

TEST(Template, APartIsCopiedAsTheTemplateDescribesItWhateverTheLiveCopyBecame) {
    Fixture f;
    WriteAsset(f.assets, "Prefabs/Popup/PopupNotice.json", kPopup);
    Node *popup = f.run.engine().Instantiate("Prefabs/Popup/PopupNotice");
    ASSERT_NE(popup, nullptr);
    Node *live = popup->Find("Buttons/btnOk");
    // Moves and resizes the live button so that a copy made from it, and not from the template,
    // would show 9, 9, 9 and a size of 1.
    live->SetLocalPosition(glm::vec3(9, 9, 9));
    live->GetComponent<BoxCollider>()->size = glm::vec3(1.0f);

    Node *copy = f.run.engine().InstantiatePart("Prefabs/Popup/PopupNotice", "Buttons/btnOk", popup->Find("Buttons"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, live);
    EXPECT_EQ(copy->Name(), "btnOk");
    EXPECT_EQ(copy->Parent(), popup->Find("Buttons"));
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, glm::vec3(4, 1, 0.5f));
    // The live button and its copy now share a parent and a name, so a lookup by path can no
    // longer tell them apart by name alone.
    EXPECT_EQ(popup->Find("Buttons")->ChildCount(), 2);

    LogCapture log;
    // The three paths fail in different ways: an unknown last name, an empty segment between two
    // slashes, and an unknown first name. The empty segment is not skipped, or the second path
    // would find btnOk.
    for (const char *missing : {"Buttons/btnNo", "Buttons//btnOk", "Nope"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(f.run.engine().InstantiatePart("Prefabs/Popup/PopupNotice", missing, popup), nullptr);
    }
    EXPECT_TRUE(log.Contains("template 'Prefabs/Popup/PopupNotice' has no part 'Buttons/btnNo'", LogLevel::Error));
    EXPECT_EQ(f.run.engine().InstantiatePart("Prefabs/Nope", "Title", popup), nullptr);
}

TEST(Template, AMissingChildOrComponentNamesTheTemplateAndThePath) {
    Fixture f;
    std::string broken = kPopup;
    // Replaces the tag only. The 7 characters are the five letters and both quotes, and the
    // closing quote keeps the search from matching the name PopupNotice, which comes first in the
    // text.
    broken.replace(broken.find("\"Popup\""), 7, "\"Broken\"");
    WriteAsset(f.assets, "Prefabs/Popup/Broken.json", broken);
    LogCapture log;
    Node *popup = f.run.engine().Instantiate("Prefabs/Popup/Broken");
    // A failed bind leaves a null field and a log line; the popup itself is still built.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetComponent<PopupNotice>()->btnMissing, nullptr);
    EXPECT_TRUE(
        log.Contains("Component::Bind: template 'Prefabs/Popup/Broken': 'PopupNotice' has no child 'Buttons/btnGone'",
                     LogLevel::Error));

    // The child is there but lacks the component.
    Node *bare = f.run.engine().CreateNode("Bare");
    // A child with the right name but no Button, so the path is found and only the component
    // lookup fails.
    f.run.engine().CreateNode("Title", bare);
    struct Binder : Component {
        void Awake() override { Bind<Button>("Title"); }
    };
    // Needed for the last check below: the earlier message contains 'Buttons/btnGone', which would
    // already match a search for Button.
    log.Clear();
    // Awake runs inside AddComponent, as the node is active, so the message can be checked without
    // a step.
    bare->AddComponent<Binder>();
    // These nodes were made in code, so there is no template path to name and '(none)' stands in
    // its place.
    EXPECT_TRUE(log.Contains("Component::Bind: template '(none)': child 'Title' of 'Bare' has no", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Button", LogLevel::Error));
}

TEST(Template, AMissingTemplateIsNullAndLoggedOnce) {
    Fixture f;
    LogCapture log;
    EXPECT_EQ(f.run.engine().Instantiate("Prefabs/Nope"), nullptr);
    EXPECT_EQ(f.run.engine().Instantiate("Prefabs/Nope"), nullptr);
    EXPECT_FALSE(f.run.engine().Templates().Exists("Prefabs/Nope"));
    int lines = 0;
    for (const LogLine &l : log.Lines())
        lines += l.text.find("template 'Prefabs/Nope' not found") != std::string::npos;
    // Two failed builds and the Exists query together leave a single line, so code that retries
    // each frame does not flood the log.
    EXPECT_EQ(lines, 1);
}

TEST(Template, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
    Fixture f;
    WriteAsset(f.assets, "Prefabs/X.json", R"({"name": "X"})");
    // Several of these, such as Prefabs/../Prefabs/X, would lead to the file just written if they
    // were resolved, so a null result comes from the refusal and not from a missing file.
    const char *bad[] = {"",           "../Prefabs/X", "Prefabs/../Prefabs/X", "/Prefabs/X",
                         "Prefabs//X", "Prefabs\\X",   "./Prefabs/X",          "Prefabs/X/"};
    for (const char *path : bad) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the refusal of an earlier one cannot satisfy the check
        // for this one.
        LogCapture log;
        EXPECT_EQ(f.run.engine().Instantiate(path), nullptr);
        EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
    }
    // The plain path still loads, which shows that the file is there and that the refusals did not
    // block it.
    EXPECT_NE(f.run.engine().Instantiate("Prefabs/X"), nullptr);
}

TEST(Template, BadContentIsReportedWithTheNodeAndTheRestIsBuilt) {
    Fixture f;
    WriteAsset(f.assets, "Prefabs/Bad.json", R"({
      "name": "Bad", "colour": "red",
      "transform": { "position": [1, "x", 3] },
      "children": [ { "name": "Kid", "components": [
          { "type": "Nonesuch" },
          { "type": "BoxCollider", "size": "big" },
          { "type": "Button", "label": "OK" } ] },
        { "name": "Fine" } ]
    })");
    // Cut off after the key, so parsing fails as a whole and, unlike the template above, there is
    // no tree to build.
    WriteAsset(f.assets, "Prefabs/NotJson.json", R"({"name": )");
    LogCapture log;
    Node *bad = f.run.engine().Instantiate("Prefabs/Bad");
    ASSERT_NE(bad, nullptr);
    // One bad element drops the whole position: the result is 0, 0, 0 and not 1, 0, 3.
    EXPECT_EQ(bad->LocalPosition(), glm::vec3(0));
    EXPECT_NE(bad->Find("Fine"), nullptr);
    EXPECT_EQ(bad->Find("Kid")->GetComponent<BoxCollider>()->size, glm::vec3(1)); // default kept
    const char *expected[] = {
        "template 'Prefabs/Bad': node 'Bad': unknown key \"colour\"",
        "template 'Prefabs/Bad': node 'Bad': transform \"position\" should be 3 numbers",
        "template 'Prefabs/Bad': node 'Bad/Kid': unknown component type 'Nonesuch'",
        "template 'Prefabs/Bad': node 'Bad/Kid': component 'BoxCollider': 'size' should be 3 numbers",
        "template 'Prefabs/Bad': node 'Bad/Kid': component 'Button' takes no properties",
    };
    for (const char *e : expected) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(log.Contains(e, LogLevel::Error));
    }
    // Reported on the first build only.
    log.Clear();
    // The second build succeeds like the first, with the same defaults, but repeats none of the
    // five messages.
    EXPECT_NE(f.run.engine().Instantiate("Prefabs/Bad"), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(f.run.engine().Instantiate("Prefabs/NotJson"), nullptr);
    EXPECT_TRUE(log.Contains("template 'Prefabs/NotJson' is not valid JSON", LogLevel::Error));
}

TEST(Template, RegisteredNodeFieldsAreReadForTheirNode) {
    Fixture f;
    struct Rect : Component {
        glm::vec2 size{0.0f};
    };
    // The callback runs for a node that has the key, with a reader over that key's value. Rect is
    // not registered as a component type; it gets onto the node only because the callback adds it.
    f.run.engine().Behaviours().RegisterNodeField("rect", [](Node &node, PropertyReader &p) {
        // The child's rect has no size, so its component is added with the fallback of 0, 0 and
        // the only complaint is about the pivot.
        node.AddComponent<Rect>()->size = p.Vec2("size", {0, 0});
        if (p.Has("pivot"))
            p.Fail("'pivot' is not read yet");
    });
    WriteAsset(f.assets, "Prefabs/Ui.json",
               R"({"name": "Ui", "rect": {"size": [1080, 1920]}, "children": [{"name": "In", "rect": {"pivot": 1}}]})");
    LogCapture log;
    Node *ui = f.run.engine().Instantiate("Prefabs/Ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetComponent<Rect>()->size, glm::vec2(1080, 1920));
    // The callback supplies just the last part of the message; the node path and the field name
    // are put in front of it by the engine.
    EXPECT_TRUE(log.Contains("node 'Ui/In': field \"rect\": 'pivot' is not read yet", LogLevel::Error));
}
