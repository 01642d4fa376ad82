/*
 * Builds the assistant's widgets for a match screen: a button with a badge in the top bar, and a
 * bar at the bottom of the canvas that holds several faces (no issues, one issue, the next step,
 * the hint shop, the tutorial). BuildAssistantLayout first adds the overlay script to the screen's
 * node, because the helpers store pointers to the widgets in its link fields and most click
 * handlers call it. A second script, for the next step, is added on the way and tied to the
 * overlay script and the screen. The code sets places, first texts and clicks; it picks no face to
 * show and leaves the bar hidden.
 */
#include "match_screen/assistant_layout.h"

#include <string>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/next_step_script.h"
#include "match_screen/widget_hold_down_button.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/widgets.h"

namespace bivo {

namespace {

constexpr float BAR_HEIGHT = 400.0f;
// The last byte is the opacity: 242 of 255 is about 95%, so a little of what lies behind the bar
// shows through.
constexpr Color BAR_COLOR = Color::FromBytes(14, 66, 37, 242);
constexpr Color TEXT_COLOR = Color::FromBytes(236, 255, 240);
constexpr Color GOLD = Color::FromBytes(255, 214, 74);
constexpr Color HINT_BUTTON_COLOR = Color::FromBytes(247, 186, 44);
constexpr Color SOFT_BUTTON_COLOR = Color::FromBytes(39, 209, 105);

// The fallback is used when the services have no translation for the key; a translation that
// exists but is empty is kept. The lookup runs once, while the layout is built, so a label keeps
// that wording until something sets its text again.
std::string TextOr(BivoMatchScreenScript& screen, const char* key, const char* fallback) {
    return screen.GetServices().GetTranslatedText(key).value_or(fallback);
}

// For pictures laid on top of a button: without this the picture could catch the press meant for
// the button below it. A node without a sprite is left as it is.
void NotTouchable(Node& node) {
    if (node.GetSprite() != nullptr) {
        node.GetSprite()->raycastTarget = false;
    }
}

// The assistant's button in the top bar, right of the menu button, with its badge.
void BuildTopBarButton(BivoMatchScreenScript& screen, BivoMatchAssistantOverlayScript& assistant) {
    // Without a top bar panel the button is left out and its three links are not set here, but the
    // caller still goes on to build the bar.
    if (screen.linkTopBarPanelRT == nullptr) {
        return;
    }
    Button& button = CreateButton(*screen.linkTopBarPanelRT, "ButtonAssistant", "icon_hint.svg",
                                  {100.0f, 100.0f});
    // Anchored to the middle of the panel's left edge, so the button keeps its distance from the
    // menu button when the panel's width changes.
    button.GetNode().GetRectTransform()->SetFixed({0.0f, 0.5f}, {100.0f, 100.0f});
    button.GetNode().SetLocalPosition(170.0f, 0.0f);  // 40 units right of the menu button
    // This click goes to the screen and not to the assistant's script, as the clicks inside the
    // bar do. The handler holds the screen by reference, so the screen must be alive whenever it
    // can fire.
    screen.Listen(button.onClick, [&screen] { screen.HandleClickTopBarHint(); });
    assistant.linkTopBarButtonAssistant = &button;

    Node& badge = CreateImage(button.GetNode(), "Badge", "button_round.svg", {54.0f, 54.0f},
                              Color::FromBytes(222, 52, 52));
    // Puts the badge over the button's upper right corner. The button reaches 50 units from its
    // centre, the badge 36 + 27 = 63 to the right and 30 + 27 = 57 up, so it sticks out by 13 and
    // 7 units.
    badge.SetLocalPosition(36.0f, 30.0f);
    NotTouchable(badge);
    Node& badgeText = CreateLabel(badge, "BadgeText", "0", {54.0f, 50.0f}, 38.0f);
    badgeText.GetText()->bold = true;
    assistant.linkTopBarButtonAssistantBadgeImage = &badge;
    assistant.linkTopBarButtonAssistantBadgeText = &badgeText;
}

// A tinted round button with an icon at 62% of its size, so a 90-unit button gets an icon of about
// 56 units. The caller attaches the click and stores the link.
Button& BuildIconButton(Node& parent, const char* name, const char* icon, Vec2 size, Vec2 at,
                        Color color) {
    Button& button = CreateButton(parent, name, "button_round.svg", size);
    button.GetNode().GetSprite()->color = color;
    button.GetNode().SetLocalPosition(at.x, at.y);
    Node& image = CreateImage(button.GetNode(), "Icon", icon, {size.x * 0.62f, size.y * 0.62f});
    NotTouchable(image);
    return button;
}

// The hint shop: coins owned, the price of a hint with its button, the video offer.
void BuildUseHintBlock(Node& bar, BivoMatchScreenScript& screen,
                       BivoMatchAssistantOverlayScript& assistant) {
    Node& block = CreateUiNode(bar, "RightBlocksUseHint", {1000.0f, 260.0f});
    block.SetLocalPosition(0.0f, -45.0f);
    assistant.linkRightBlocksUseHint = &block;

    Node& panel = CreateUiNode(block, "PanelUseHint", {1000.0f, 260.0f});
    assistant.linkPanelUseHint = &panel;

    // Three blocks side by side inside the bar's rounded ends (the bar's face stops about 26 units
    // short of each screen edge): the coins owned, the hint's price with its button, the video.
    Node& owned =
        CreateLabel(panel, "CoinsOwnedLabel", TextOr(screen, "AssistantYourCoins", "Your coins"),
                    {260.0f, 60.0f}, 40.0f, TEXT_COLOR);
    // Measured from the panel's centre, the three columns are -480 to -220 for this label, -190 to
    // 110 for the hint button and 130 to 480 for the video button. The gaps are only 30 and 20
    // units, so widening one column means moving its neighbour.
    owned.SetLocalPosition(-350.0f, 70.0f);
    Node& coin = CreateImage(panel, "CoinsIcon", "coin.svg", {90.0f, 90.0f});
    coin.SetLocalPosition(-410.0f, -20.0f);
    NotTouchable(coin);
    Node& coins =
        CreateLabel(panel, "CoinsCountText", "0", {150.0f, 90.0f}, 72.0f, GOLD, TextAlignH::Left);
    coins.GetText()->bold = true;
    // The box runs from -350 to -200, between the coin's right edge at -365 and the hint button's
    // left edge at -190. Left alignment keeps the number beside the coin however many digits it
    // has.
    coins.SetLocalPosition(-275.0f, -20.0f);
    assistant.linkCoinsCountText = &coins;

    Button& use = CreateButton(panel, "ButtonUseHint", "button_rect.svg", {300.0f, 200.0f});
    use.GetNode().GetSprite()->color = HINT_BUTTON_COLOR;
    use.GetNode().SetLocalPosition(-40.0f, 0.0f);
    assistant.Listen(use.onClick, [&assistant] { assistant.HandleClickUseHint(); });
    // The group sits on the button's own node, so it acts on the face, the words and the price
    // together.
    assistant.linkButtonUseHintGroup = &use.GetNode().AddBehaviour<CanvasGroup>();
    Node& useText =
        CreateLabel(use.GetNode(), "Text", TextOr(screen, "AssistantUseHint", "Use hint"),
                    {270.0f, 70.0f}, 48.0f, Color::FromBytes(60, 36, 0));
    useText.GetText()->bold = true;
    // The price stands right under these words, so a long translation must stay on one line and
    // not wrap down onto it.
    useText.GetText()->wrap = false;
    useText.SetLocalPosition(0.0f, 40.0f);
    Node& priceCoin = CreateImage(use.GetNode(), "PriceIcon", "coin.svg", {64.0f, 64.0f});
    priceCoin.SetLocalPosition(-40.0f, -36.0f);
    NotTouchable(priceCoin);
    Node& price = CreateLabel(use.GetNode(), "HintPriceText", "1", {120.0f, 64.0f}, 52.0f,
                              Color::FromBytes(60, 36, 0), TextAlignH::Left);
    price.GetText()->bold = true;
    price.SetLocalPosition(62.0f, -36.0f);
    assistant.linkHintPriceText = &price;

    // The offer is written on two lines ("Watch a video" / "and get 7 coins") under its icon.
    Button& video = CreateButton(panel, "ButtonWatchVideo", "button_rect.svg", {350.0f, 200.0f});
    video.GetNode().GetSprite()->color = SOFT_BUTTON_COLOR;
    video.GetNode().SetLocalPosition(305.0f, 0.0f);
    assistant.Listen(video.onClick, [&assistant] { assistant.HandleClickWatchVideo(); });
    Node& videoIcon = CreateImage(video.GetNode(), "Icon", "icon_video.svg", {64.0f, 64.0f});
    videoIcon.SetLocalPosition(0.0f, 52.0f);
    NotTouchable(videoIcon);
    Node& videoText = CreateLabel(video.GetNode(), "CoinsOnVideoText", "", {320.0f, 100.0f}, 38.0f,
                                  Color::FromBytes(10, 50, 25));
    videoText.GetText()->bold = true;
    // The words fill -80 to 20 and the icon above them 20 to 84, so the two just meet. A taller
    // text box would run into the icon.
    videoText.SetLocalPosition(0.0f, -30.0f);
    assistant.linkTextCoinsEarnedOnWatchVideo = &videoText;
}

// The "Next step" button under the no-issues words, and the face that shows a step.
void BuildNextStepBlocks(Node& bar, Node& noIssues, BivoMatchScreenScript& screen,
                         BivoMatchAssistantOverlayScript& assistant) {
    auto& nextStep = screen.GetNode().AddBehaviour<BivoNextStepScript>(screen);
    nextStep.assistantScript = &assistant;
    // Looked up once, so the camera script must already be on the screen's node when the layout is
    // built; one added later would not be picked up here.
    nextStep.cameraScript = screen.GetNode().GetBehaviour<BivoMatchCameraScript>();
    assistant.nextStepScript = &nextStep;
    screen.nextStepScript = &nextStep;

    Button& ask = CreateButton(noIssues, "ButtonNextStep", "button_rect.svg", {460.0f, 120.0f});
    ask.GetNode().GetSprite()->color = SOFT_BUTTON_COLOR;
    ask.GetNode().SetLocalPosition(0.0f, -60.0f);
    // The words' box ends where the price's coin begins (the refresh moves them to the middle
    // when the step is free), so a long "Next step" never runs under the coin.
    Node& askText =
        CreateLabel(ask.GetNode(), "Text", TextOr(screen, "NextStepButton", "Next step"),
                    {320.0f, 80.0f}, 44.0f, Color::FromBytes(10, 50, 25));
    askText.GetText()->bold = true;
    // The position is a constant of the overlay script because the label is also moved after it is
    // built; sharing the value keeps both places in step.
    askText.SetLocalPosition(BivoMatchAssistantOverlayScript::NEXT_STEP_TEXT_X_BESIDE_PRICE, 0.0f);
    Node& price = CreateUiNode(ask.GetNode(), "Price", {110.0f, 80.0f});
    price.SetLocalPosition(170.0f, 0.0f);
    Node& priceCoin = CreateImage(price, "PriceIcon", "coin.svg", {56.0f, 56.0f});
    priceCoin.SetLocalPosition(-22.0f, 0.0f);
    NotTouchable(priceCoin);
    Node& priceText = CreateLabel(price, "PriceText", "1", {50.0f, 60.0f}, 44.0f,
                                  Color::FromBytes(10, 50, 25), TextAlignH::Left);
    priceText.GetText()->bold = true;
    priceText.SetLocalPosition(30.0f, 0.0f);
    // The coin and the number are children of this one node, so a single switch shows or hides the
    // whole price.
    price.SetActive(false);
    assistant.Listen(ask.onClick, [&nextStep] { nextStep.HandleClickNextStep(); });
    assistant.linkButtonNextStep = &ask;
    assistant.linkButtonNextStepText = &askText;
    assistant.linkNextStepPrice = &price;
    assistant.linkNextStepPriceText = &priceText;

    // A step's words right of the hint shop's button, on the whole height below the title;
    // "Do it" stands in the title's line, left of the close button.
    Node& block = CreateUiNode(bar, "RightBlocksNextStep", {780.0f, 270.0f});
    block.SetLocalPosition(120.0f, -45.0f);
    Node& body = CreateLabel(block, "NextStepBody", "", {760.0f, 250.0f}, 38.0f, TEXT_COLOR,
                             TextAlignH::Left);
    Button& doIt = CreateButton(block, "ButtonDoIt", "button_rect.svg", {210.0f, 90.0f});
    doIt.GetNode().GetSprite()->color = HINT_BUTTON_COLOR;
    // The button is a child of the block, so it goes away with it, and its place adds to the
    // block's: x is 120 + 180 = 300 and y is -45 + 185 = 140, the height of the title and the
    // close button. It ends at 405, 15 units before the close button begins at 420.
    doIt.GetNode().SetLocalPosition(180.0f, 185.0f);
    Node& doItText = CreateLabel(doIt.GetNode(), "Text", TextOr(screen, "NextStepDoIt", "Do it"),
                                 {190.0f, 70.0f}, 42.0f, Color::FromBytes(60, 36, 0));
    doItText.GetText()->bold = true;
    // The click sound is played here, before the step is carried out. Without services only the
    // sound is skipped; the step still runs.
    assistant.Listen(doIt.onClick, [&nextStep, &assistant] {
        if (BivoAssistantServices* services = assistant.GetServices()) {
            services->PlayButtonSound();
        }
        nextStep.HandleClickDoIt();
    });
    block.SetActive(false);
    assistant.linkRightBlocksNextStep = &block;
    assistant.linkRightBlocksNextStepBody = &body;
    assistant.linkButtonDoIt = &doIt;
}

}  // namespace

// Call it once for a screen, after the top bar panel's link is set and the camera script is added,
// since both are read during the build. Another call would create another bar and point the links
// at the new widgets.
void BuildAssistantLayout(Node& canvas, BivoMatchScreenScript& screen) {
    auto& assistant = screen.GetNode().AddBehaviour<BivoMatchAssistantOverlayScript>(screen);
    screen.assistantScript = &assistant;
    BuildTopBarButton(screen, assistant);

    // The bar: the whole width, standing on the banner's backdrop. The toast looks it up by its
    // name to stand clear of it.
    Node& bar = CreateImage(canvas, "BottomAssistantContainer", "button_rect.svg",
                            {0.0f, BAR_HEIGHT}, BAR_COLOR);
    RectTransform& rt = *bar.GetRectTransform();
    // The anchors are the canvas's two bottom corners, so the width in sizeDelta is added to the
    // canvas's own: on a canvas 1080 units wide the bar is 1080 - 24 = 1056, with 12 free on each
    // side. The pivot on the bottom edge makes the bar grow upwards from where it stands.
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 0.0f};
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {-24.0f, BAR_HEIGHT};
    assistant.linkContainer = &bar;
    assistant.linkContainerGroup = &bar.AddBehaviour<CanvasGroup>();

    Node& title = CreateLabel(bar, "TitleText", "", {760.0f, 80.0f}, 52.0f, GOLD, TextAlignH::Left);
    title.GetText()->bold = true;
    title.SetLocalPosition(-100.0f, 140.0f);
    assistant.linkTitleText = &title;

    Button& minimize = BuildIconButton(bar, "ButtonMinimize", "icon_close.svg", {90.0f, 90.0f},
                                       {465.0f, 140.0f}, Color::FromBytes(255, 255, 255, 60));
    assistant.Listen(minimize.onClick, [&assistant] { assistant.HandleClickCloseAssistant(); });
    assistant.linkButtonMinimize = &minimize;

    // Left: the way into the hint shop.
    Button& getHints = CreateButton(bar, "ButtonGetHints", "button_rect.svg", {220.0f, 230.0f});
    getHints.GetNode().GetSprite()->color = HINT_BUTTON_COLOR;
    getHints.GetNode().SetLocalPosition(-395.0f, -45.0f);
    Node& bulb = CreateImage(getHints.GetNode(), "Icon", "icon_hint.svg", {100.0f, 100.0f},
                             Color::FromBytes(60, 36, 0));
    bulb.SetLocalPosition(0.0f, 30.0f);
    NotTouchable(bulb);
    Node& getHintsText =
        CreateLabel(getHints.GetNode(), "Text", TextOr(screen, "AssistantGetHints", "Hints"),
                    {200.0f, 60.0f}, 42.0f, Color::FromBytes(60, 36, 0));
    getHintsText.GetText()->bold = true;
    getHintsText.SetLocalPosition(0.0f, -60.0f);
    assistant.Listen(getHints.onClick,
                     [&assistant] { assistant.HandleClickLeftButtonNeedHints(); });
    assistant.linkButtonGetHints = &getHints;

    // Right: no issues (with the way to the next step), or the selected issue between the
    // previous and next buttons.
    Node& noIssues = CreateUiNode(bar, "RightBlocksNoIssues", {760.0f, 250.0f});
    // The faces on the right share this centre. This one starts at 120 - 380 = -260, which is 25
    // units right of the Hints button's edge at -285.
    noIssues.SetLocalPosition(120.0f, -45.0f);
    assistant.linkRightBlocksNoIssues = &noIssues;
    Node& noIssuesText =
        CreateLabel(noIssues, "NoIssuesText",
                    TextOr(screen, "AssistantNoIssues", "No broken rules so far. Keep going!"),
                    {700.0f, 110.0f}, 44.0f, TEXT_COLOR);
    noIssuesText.SetLocalPosition(0.0f, 70.0f);
    // Needs the no-issues node to exist: the button that asks for a step becomes its child and
    // shows with it, while the face with the step's words hangs on the bar itself.
    BuildNextStepBlocks(bar, noIssues, screen, assistant);

    Node& info = CreateUiNode(bar, "RightBlocksIssueInfo", {760.0f, 250.0f});
    info.SetLocalPosition(120.0f, -45.0f);
    assistant.linkRightBlocksIssueInfo = &info;
    Node& body = CreateLabel(info, "IssueInfoBody", "", {600.0f, 250.0f}, 40.0f, TEXT_COLOR);
    assistant.linkRightBlocksIssueInfoBody = &body;
    Node& loading =
        CreateImage(info, "OverlayLoading", "menus/spinner.svg", {110.0f, 110.0f}, TEXT_COLOR);
    NotTouchable(loading);
    loading.AddBehaviour<BivoInfiniteRotationImage>();  // a turning spinner, not a still picture
    loading.SetActive(false);
    assistant.linkRightBlockOverlayLoading = &loading;

    // The two arrows fill the outer ends of the issue's face, -260 to -170 and 410 to 500. They
    // are children of the bar and not of that face, so hiding the face leaves them visible; they
    // have to be switched through their own links.
    Button& prev = BuildIconButton(bar, "ButtonPrevIssue", "icon_arrow_left.svg", {90.0f, 90.0f},
                                   {-215.0f, -45.0f}, SOFT_BUTTON_COLOR);
    assistant.Listen(prev.onClick, [&assistant] { assistant.HandleClickNextPrevIssue(false); });
    assistant.linkButtonPrevIssue = &prev;
    Button& next = BuildIconButton(bar, "ButtonNextIssue", "icon_arrow_right.svg", {90.0f, 90.0f},
                                   {455.0f, -45.0f}, SOFT_BUTTON_COLOR);
    assistant.Listen(next.onClick, [&assistant] { assistant.HandleClickNextPrevIssue(true); });
    assistant.linkButtonNextIssue = &next;

    // The hint shop is 1000 units wide and centred, so it lies over the Hints button and the faces
    // on the right; these should be hidden while it shows.
    BuildUseHintBlock(bar, screen, assistant);

    // The tutorial's words, over the whole width.
    Node& tutorial = CreateUiNode(bar, "BlockTutorial", {1000.0f, 280.0f});
    tutorial.SetLocalPosition(0.0f, -40.0f);
    Node& tutorialBody =
        CreateLabel(tutorial, "TutorialBodyText", "", {980.0f, 190.0f}, 42.0f, TEXT_COLOR);
    // The explanation fills -55 to 135 and the action line below it -135 to -55, so they meet
    // without overlapping. With the block's own -40 the explanation's top is at 95, just under the
    // title's lower edge at 100.
    tutorialBody.SetLocalPosition(0.0f, 40.0f);
    Node& tutorialAction =
        CreateLabel(tutorial, "TutorialActionText", "", {980.0f, 80.0f}, 42.0f, GOLD);
    tutorialAction.GetText()->bold = true;
    tutorialAction.SetLocalPosition(0.0f, -95.0f);
    tutorial.SetActive(false);
    assistant.linkBlockTutorial = &tutorial;
    assistant.linkTutorialBodyText = &tutorialBody;
    assistant.linkTutorialActionText = &tutorialAction;

    // Hiding the bar hides all that is in it, but each face keeps its own state. The next step,
    // the tutorial and the spinner were switched off above; the no-issues words, the issue's face
    // and the hint shop were not, so a face has to be chosen before the bar is shown, or these
    // would appear on top of each other.
    bar.SetActive(false);
}

}  // namespace bivo
