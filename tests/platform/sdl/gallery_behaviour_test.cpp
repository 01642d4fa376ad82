// The gallery's behaviour on the headless backend: tabs and keys switch pages, the sound buttons
// play their clips, the slider sets the opacity group, typed text is echoed.
#include <gtest/gtest.h>

#include "app/gallery.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::ResourcesFolder;

// Gives each test its own harness with the gallery started and one frame run. Tests then send
// input, call Step so that the scene handles it, and look at nodes by path.
class GalleryBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<HeadlessHarness>(ResourceLocator(ResourcesFolder()));
        RegisterGalleryScene(harness_->GetEngine());
        harness_->StartScene(SCENE_GALLERY);
        harness_->Step();
        gallery_ = harness_->GetWorld().FindBehaviour<BivoGalleryScript>();
        ASSERT_NE(gallery_, nullptr);
    }
    // Asks for the state in the hierarchy, so a node under an inactive parent counts as hidden
    // even if it is active itself.
    bool Shown(const std::string& path) { return harness_->Find(path).IsActiveInHierarchy(); }

    std::unique_ptr<HeadlessHarness> harness_;
    // Not owned: it points into the harness's world, so it must not be used once harness_ is gone.
    BivoGalleryScript* gallery_ = nullptr;
};

TEST_F(GalleryBehaviourTest, TabsAndArrowKeysSwitchPagesWithTheirWorldBoards) {
    EXPECT_EQ(gallery_->GetPage(), 0);
    EXPECT_TRUE(Shown("GalleryBoard"));
    EXPECT_FALSE(Shown("Canvas/PageSprites"));
    harness_->TapNode(harness_->Find("Canvas/TopBar/TabSprites"));
    harness_->Step();
    EXPECT_EQ(gallery_->GetPage(), 1);
    EXPECT_TRUE(Shown("Canvas/PageSprites"));
    EXPECT_FALSE(Shown("GalleryBoard"));
    EXPECT_FALSE(Shown("Canvas/PageBoard"));
    harness_->KeyDown(Key::Right);
    harness_->Step();
    // Released and stepped, so that the next KeyDown is a new press rather than a key still held.
    harness_->KeyUp(Key::Right);
    harness_->Step();
    EXPECT_EQ(gallery_->GetPage(), 2);
    EXPECT_TRUE(Shown("GalleryBigBoard"));
    harness_->KeyDown(Key::Right);
    harness_->Step();
    EXPECT_EQ(gallery_->GetPage(), 0);  // wraps around
    EXPECT_FALSE(Shown("GalleryBigBoard"));
    EXPECT_TRUE(Shown("GalleryBoard"));
}

TEST_F(GalleryBehaviourTest, EachSoundButtonPlaysItsClip) {
    const std::vector<std::string> clips = ListGallerySounds(harness_->GetEngine());
    ASSERT_FALSE(clips.empty());
    for (const std::string& clip : clips) {
        // The button is named after the part of the clip name behind its first slash: "a/b" gives
        // "Sound_b". Without a slash, find returns npos, adding 1 wraps to 0 and the whole name is
        // used.
        harness_->TapNode(harness_->Find("Canvas/PageBoard/Widgets/SoundGrid/Sound_" +
                                         clip.substr(clip.find('/') + 1)));
        harness_->Step();
        ASSERT_FALSE(harness_->PlayedClips().empty());
        EXPECT_EQ(harness_->PlayedClips().back(), clip);
    }
    // Equal totals mean that each tap played one clip and that nothing else sounded, not even at
    // the start of the scene.
    EXPECT_EQ(harness_->PlayedClips().size(), clips.size());
}

TEST_F(GalleryBehaviourTest, SliderSetsTheGroupOpacityAndTypedTextIsEchoed) {
    const std::string w = "Canvas/PageBoard/Widgets/";
    CanvasGroup* group = harness_->Find(w + "OpacityGroup").GetBehaviour<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.7f);
    EXPECT_EQ(harness_->Find(w + "OpacityValue").GetText()->text, "Opacity <b>0.70</b>");
    // A tap at the slider's left end sets it near 0.
    const Node& slider = harness_->Find(w + "OpacitySlider");
    const Vec2 center = harness_->NodeScreenCenter(slider);
    // The rect is in canvas units and taps are in screen pixels, hence the scale factor.
    const float widthPixels = slider.GetRectTransform()->canvasRect.width *
                              harness_->Find("Canvas").GetBehaviour<Canvas>()->GetScaleFactor();
    // One pixel inside the left edge: a centre at x 270 and a width of 200 give 171. The tolerance
    // below allows for that pixel.
    harness_->TapScreen({center.x - widthPixels * 0.5f + 1.0f, center.y});
    harness_->Step();
    EXPECT_NEAR(group->GetAlpha(), 0.0f, 0.02f);

    harness_->TapNode(harness_->Find(w + "TextInput"));
    harness_->TypeText("tent");
    harness_->Step();
    EXPECT_EQ(harness_->Find(w + "Typed").GetText()->text, "Typed: <b>tent</b>");
    // While typing, the arrow keys belong to the field, not the pages.
    harness_->KeyDown(Key::Right);
    harness_->Step();
    // Had the pages taken the key, this would be 1.
    EXPECT_EQ(gallery_->GetPage(), 0);
}

TEST_F(GalleryBehaviourTest, BackKeyQuits) {
    // No Step follows, so the quit request must be visible as soon as PressBack returns.
    harness_->PressBack();
    EXPECT_TRUE(harness_->GetBackend().IsQuitRequested());
}

}  // namespace
}  // namespace bivo
