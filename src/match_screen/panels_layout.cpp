/*
 * Builds the node tree of the match screen's panels, the two-finger tip and the drag-controls
 * overlay, and connects their buttons to the panels script. BuildMatchPanelsLayout adds that
 * script first, because the builders that follow store node pointers in its link fields and attach
 * their listeners through it. PanelsBuild carries the screen and the script from one builder to
 * the next, with helpers for texts, titles, buttons and settings lines. The panel container, the
 * tip and the overlay are switched off once built, and the script shows them later by switching
 * nodes on, so names and links here must match what it looks up.
 */
#include "match_screen/panels_layout.h"

#include <string>

#include "match_screen/hints_help_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panel_services.h"
#include "match_screen/panels_script.h"
#include "match_screen/widget_hold_down_button.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"
#include "tutorial/tutorial_illustrations_layout.h"

namespace bivo {

namespace {

// Colours shared by the builders below. AddButton paints every button it makes in BUTTON_COLOR, so
// a caller that wants another look has to overwrite the colour on the button it gets back.
constexpr Color TITLE_COLOR = Color::FromBytes(12, 58, 32);
constexpr Color BODY_COLOR = Color::FromBytes(30, 60, 40);
constexpr Color LINE_ON_COLOR = Color::FromBytes(46, 160, 90);
constexpr Color LINE_OFF_COLOR = Color::FromBytes(120, 130, 124);
// An alpha of 210 out of 255 is about 82 percent, so a little of what lies behind an overlay
// button still shows through.
constexpr Color OVERLAY_BUTTON_COLOR = Color::FromBytes(12, 58, 32, 210);
constexpr Color OVERLAY_GUTTER_COLOR = Color::FromBytes(18, 74, 42);
constexpr Color BUTTON_COLOR = Color::FromBytes(39, 135, 73);
constexpr Color BUTTON_WARN_COLOR = Color::FromBytes(196, 84, 56);
constexpr Color PANEL_COLOR = Color::FromBytes(243, 250, 245);

// Holds references only and lives on the stack of BuildMatchPanelsLayout, so nothing that outlasts
// the build may keep a reference to it. That is why click handlers capture the panels script, a
// behaviour of the screen's node, and not this struct.
struct PanelsBuild {
    BivoMatchScreenScript& screen;
    BivoMatchPanelsScript& panels;

    // The fallback is used only when there is no translation at all. A translation that exists but
    // is empty is still taken, and the label then stays blank.
    std::string Text(const char* key, const char* fallback) const {
        return screen.GetServices().GetTranslatedText(key).value_or(fallback);
    }

    // Creates a button, styles it, places it relative to its parent and connects the click in one
    // step. The returned reference lets a caller change colours or add an icon afterwards;
    // anything set here, such as the bold label, is in force until then.
    template <typename Fn>
    Button& AddButton(Node& parent, const char* name, const std::string& sprite, Vec2 size,
                      const std::string& text, Vec2 pos, Fn&& onClick, float fontSize = 52.0f) {
        Button& b = CreateButton(parent, name, sprite, size, text, fontSize, Color::White());
        b.GetNode().GetSprite()->color = BUTTON_COLOR;
        // The label is looked up by name and may be absent, so the bold style is applied only when
        // it is found. Some buttons are made with empty text and carry an icon instead.
        if (Node* label = b.GetNode().FindChild("Text")) {
            label->GetText()->bold = true;
        }
        b.GetNode().SetLocalPosition(pos.x, pos.y);
        panels.Listen(b.onClick, std::forward<Fn>(onClick));
        return b;
    }

    // The height is given from the panel's middle. On the settings panel, 1500 units tall, y = 620
    // puts the title's middle 130 units below the upper edge at 750.
    Node& AddTitle(Node& panel, const std::string& text, float y) {
        Node& title = CreateLabel(panel, "Title", text, {720.0f, 110.0f}, 68.0f, TITLE_COLOR);
        title.GetText()->bold = true;
        title.SetLocalPosition(0.0f, y);
        return title;
    }

    // A line of the settings panel in its on or off look: an icon and its words on a bar.
    template <typename Fn>
    Node& AddSettingsLine(Node& panel, const char* name, const char* icon, const std::string& text,
                          bool on, float y, Fn&& onClick) {
        // The button is made without words because its own label would be centred over the icon's
        // place; the line gets a separate left-aligned label below.
        Button& line = AddButton(panel, name, "button_rect.svg", {640.0f, 130.0f}, "", {0.0f, y},
                                 std::forward<Fn>(onClick));
        // Replaces the colour AddButton has just set, so this has to come after that call. The
        // look is fixed at build time: a setting with two states gets two lines, and the script
        // shows one of them.
        line.GetNode().GetSprite()->color = on ? LINE_ON_COLOR : LINE_OFF_COLOR;
        // Across the 640 unit bar, which runs from -320 to 320, the icon covers -298 to -202 and
        // the label -190 to 290. A wider icon would run into the words after the 12 units between
        // them.
        Node& iconNode = CreateImage(line.GetNode(), "Icon", icon, {96.0f, 96.0f});
        // The picture lies on top of the button, so it must not take the tap meant for the button
        // beneath it.
        iconNode.GetSprite()->raycastTarget = false;
        iconNode.SetLocalPosition(-250.0f, 0.0f);
        // The name "Text" is a contract with RefreshSettingsPanel, which finds the palette line's
        // label by it to change the words. Renaming it would leave the palette line with its first
        // text.
        Node& label = CreateLabel(line.GetNode(), "Text", text, {480.0f, 110.0f}, 50.0f,
                                  Color::White(), TextAlignH::Left);
        label.SetLocalPosition(50.0f, 0.0f);
        return line.GetNode();
    }
};

// Lays out the settings from top to bottom in rows 140 units apart, from y = 390 down to -590.
// Rows are 130 units high, which leaves 10 between them; a new row needs the same step or the
// others must move. The panel itself stays active here and is hidden by its container, which
// BuildPanels switches off at the end.
void BuildSettingsPanel(PanelsBuild& b, Node& container) {
    BivoMatchScreenScript& screen = b.screen;
    BivoMatchPanelsScript& panels = b.panels;
    Node& panel =
        CreateImage(container, "PanelSettings", "panel_frame.svg", {860.0f, 1500.0f}, PANEL_COLOR);
    // This link is kept on the screen and not on the panels script, which asks its host for the
    // settings panel whenever it needs it.
    screen.linkPanelSettings = &panel;
    b.AddTitle(panel, b.Text("MatchSettingsTitle", "Settings"), 620.0f);
    b.AddButton(panel, "ButtonClose", "button_round.svg", {110.0f, 110.0f}, "", {340.0f, 620.0f},
                [&panels] { panels.HandleClickCloseSettingsPanel(); });
    // The button is found again by the name given just above, and the result is used without a
    // null check, so both names have to change together.
    Node& closeIcon =
        CreateImage(*panel.FindChild("ButtonClose"), "Icon", "icon_close.svg", {70.0f, 70.0f});
    closeIcon.GetSprite()->raycastTarget = false;

    // The palette line names the palette in use; a tap moves to the next one.
    panels.linkSettingsLinePalette =
        &b.AddSettingsLine(panel, "LinePalette", "icon_palette.svg",
                           b.Text("MatchSettingsPaletteStandard", "Colours: standard"), true,
                           390.0f, [&panels] { panels.HandleClickSettingsPalette(); });

    // The on and the off line share one handler, because a tap flips the stored setting whichever
    // line is showing. Both lines stand at y = 250, and RefreshSettingsPanel keeps exactly one of
    // them active.
    auto sound = [&panels] { panels.HandleClickSettingsSoundOnOff(); };
    panels.linkSettingsLineSoundOn =
        &b.AddSettingsLine(panel, "LineSoundOn", "icon_sound_on.svg",
                           b.Text("MatchSettingsSoundOn", "Sound: on"), true, 250.0f, sound);
    panels.linkSettingsLineSoundOff =
        &b.AddSettingsLine(panel, "LineSoundOff", "icon_sound_off.svg",
                           b.Text("MatchSettingsSoundOff", "Sound: off"), false, 250.0f, sound);
    // The same pairing at y = 110, with one difference: RefreshSettingsPanel hides both lines when
    // the match does not allow zoom and drag, and the row is then left empty.
    auto zoom = [&panels] { panels.HandleClickSettingsZoomOnOff(); };
    panels.linkSettingsLineZoomOn = &b.AddSettingsLine(
        panel, "LineZoomOn", "icon_zoom_in.svg",
        b.Text("MatchSettingsMoveButtonsOn", "Move buttons: on"), true, 110.0f, zoom);
    panels.linkSettingsLineZoomOff = &b.AddSettingsLine(
        panel, "LineZoomOff", "icon_zoom_in.svg",
        b.Text("MatchSettingsMoveButtonsOff", "Move buttons: off"), false, 110.0f, zoom);

    const Vec2 size{640.0f, 130.0f};
    // Continue does the same as the close button at the top and as a tap on the backdrop: all
    // three end in HandleClickCloseSettingsPanel.
    b.AddButton(panel, "ButtonContinue", "button_rect.svg", size,
                b.Text("MatchSettingsContinue", "Continue"), {0.0f, -30.0f},
                [&panels] { panels.HandleClickCloseSettingsPanel(); });
    b.AddButton(panel, "ButtonGetHints", "button_rect.svg", size,
                b.Text("MatchSettingsGetHints", "Get hints"), {0.0f, -170.0f},
                [&panels] { panels.HandleClickSettingsGetHints(); });
    b.AddButton(panel, "ButtonHelp", "button_rect.svg", size,
                b.Text("MatchSettingsHelp", "How to play"), {0.0f, -310.0f},
                [&panels] { panels.HandleClickSettingsShowControlsHelp(); });
    b.AddButton(panel, "ButtonRestart", "button_rect.svg", size,
                b.Text("MatchSettingsRestart", "Restart board"), {0.0f, -450.0f},
                [&panels] { panels.HandleClickSettingsShowRestartConfirmation(); });
    b.AddButton(panel, "ButtonExit", "button_rect.svg", size,
                b.Text("MatchSettingsExit", "Leave board"), {0.0f, -590.0f},
                [&panels] { panels.HandleClickSettingsExitMatch(); });
}

// The question asked before a restart. The two buttons are 330 units wide and centred at -185 and
// 185, so they cover -350 to -20 and 20 to 350 and leave 40 units between them, enough to keep a
// tap on one from landing on the other.
void BuildRestartPanel(PanelsBuild& b, Node& container) {
    BivoMatchPanelsScript& panels = b.panels;
    Node& panel = CreateImage(container, "PanelRestartMatch", "panel_frame.svg", {860.0f, 700.0f},
                              PANEL_COLOR);
    panels.linkPanelRestartMatch = &panel;
    b.AddTitle(panel, b.Text("MatchRestartTitle", "Restart this board?"), 282.0f);
    Node& body = CreateLabel(
        panel, "Body",
        b.Text("MatchRestartBody", "Every square goes back to empty. The clock is not reset."),
        {720.0f, 200.0f}, 46.0f, BODY_COLOR);
    body.SetLocalPosition(0.0f, 50.0f);
    // The warning colour is set on the finished button, since AddButton has already painted it in
    // the usual one. It sets the choice that clears the board apart from Cancel.
    b.AddButton(panel, "ButtonYes", "button_rect.svg", {330.0f, 140.0f},
                b.Text("MatchRestartYes", "Restart"), {-185.0f, -200.0f},
                [&panels] { panels.HandleClickRestartMatchAccept(); })
        .GetNode()
        .GetSprite()
        ->color = BUTTON_WARN_COLOR;
    b.AddButton(panel, "ButtonNo", "button_rect.svg", {330.0f, 140.0f},
                b.Text("MatchRestartNo", "Cancel"), {185.0f, -200.0f},
                [&panels] { panels.HandleClickRestartCancel(); });
    panel.SetActive(false);
}

// The help page, with the hints page built beside it. The two are siblings in the container and
// not nested, so the script can hide one and show the other while the container stays on.
void BuildHelpPanel(PanelsBuild& b, Node& container) {
    BivoMatchPanelsScript& panels = b.panels;
    Node& panel =
        CreateImage(container, "PanelHelp", "panel_frame.svg", {900.0f, 1400.0f}, PANEL_COLOR);
    panels.linkPanelHelp = &panel;
    b.AddTitle(panel, b.Text("MatchHelpTitle", "How to play"), 580.0f);
    Node& rules = CreateLabel(panel, "Rules",
                              b.Text("MatchHelpRules",
                                     "Put one tent next to each tree, above, below or "
                                     "beside it. Tents never touch, "
                                     "not even diagonally. The numbers say how many "
                                     "tents each row and column holds."),
                              {720.0f, 420.0f}, 42.0f, BODY_COLOR, TextAlignH::Left);
    rules.SetLocalPosition(0.0f, 190.0f);
    // Text starts at the upper edge of its box: 190 + 210 = 400 here, and -150 + 260 = 110 for the
    // controls text. The rules therefore have 290 units of height before they reach the next text,
    // which matters for longer translations.
    rules.GetText()->alignV = TextAlignV::Top;
    Node& controls =
        CreateLabel(panel, "Controls",
                    b.Text("MatchHelpControls",
                           "Tap a square: grass, then tent, then empty again. Drag over squares to "
                           "fill them "
                           "with grass. Tap a tree, or drag from a tree to its tent, to link them. "
                           "Two "
                           "fingers move and zoom the board; the move buttons do the same."),
                    {720.0f, 520.0f}, 42.0f, BODY_COLOR, TextAlignH::Left);
    controls.SetLocalPosition(0.0f, -150.0f);
    // From 110 down to the upper edge of the licences line at -310 there are 420 units for these
    // words, less than the 520 of the box itself.
    controls.GetText()->alignV = TextAlignV::Top;
    b.AddButton(
        panel, "ButtonHintsHelp", "button_rect.svg", {620.0f, 110.0f},
        b.Text("HelpHintsButton", "How the hints think"), {0.0f, -450.0f},
        [&panels] { panels.HandleClickShowHintsHelp(); }, 44.0f);
    b.AddButton(panel, "ButtonClose", "button_rect.svg", {500.0f, 140.0f},
                b.Text("MatchHelpClose", "Got it"), {0.0f, -590.0f},
                [&panels] { panels.HandleClickCloseHelp(); });
    // A plain line of words under the controls that opens the licence notices of the game's
    // components.
    Button& licences = b.AddButton(
        panel, "ButtonLicences", "", {560.0f, 70.0f}, b.Text("MatchHelpLicences", "Licences"),
        {0.0f, -345.0f}, [&panels] { panels.HandleClickHelpLicences(); }, 40.0f);
    // AddButton gave this button the usual fill and a bold label. An alpha of 0 takes the fill
    // away again, and the words get the button colour instead, so they do not stand white on the
    // pale panel.
    licences.GetNode().GetSprite()->color = Color::FromBytes(0, 0, 0, 0);
    if (Node* label = licences.GetNode().FindChild("Text")) {
        label->GetText()->bold = false;
        label->GetText()->color = BUTTON_COLOR;
    }
    panel.SetActive(false);
    // The text callback captures the builder struct by reference, so it may be called only while
    // the page is being built and must not be stored. It passes the key as its own fallback, so a
    // missing translation shows the key.
    panels.linkPanelHintsHelp =
        &BuildHintsHelpPage(container, panels, [&b](const char* key) { return b.Text(key, key); });
}

// Builds the shared container and everything in it. The container dims what is behind it with
// black at alpha 150 of 255, about 59 percent, and is the single switch that shows or hides all
// panels together.
void BuildPanels(PanelsBuild& b, Node& canvas) {
    BivoMatchScreenScript& screen = b.screen;
    // The size of zero does not matter, because StretchToParent right after it makes the node fill
    // the canvas. The same holds for the backdrop below.
    Node* container =
        &CreateImage(canvas, "PanelsContainer", "", {0.0f, 0.0f}, Color::FromBytes(0, 0, 0, 150));
    StretchToParent(*container);
    screen.linkContainerPanels = container;
    // The backdrop behind the panels: a tap on it closes the settings panel.
    Node& bkg = CreateImage(*container, "PanelBkg", "", {0.0f, 0.0f}, Color::FromBytes(0, 0, 0, 0));
    StretchToParent(bkg);
    // First among the siblings means behind the panels, so a tap on a panel does not count as a
    // tap on the backdrop.
    bkg.SetSiblingIndex(0);
    Button& bkgButton = bkg.AddBehaviour<Button>();
    bkgButton.pressedColor = Color::White();
    BivoMatchPanelsScript& panels = b.panels;
    panels.Listen(bkgButton.onClick, [&panels] { panels.HandleClickPanelBkg(); });

    BuildSettingsPanel(b, *container);
    BuildRestartPanel(b, *container);
    BuildHelpPanel(b, *container);
    // Switched off last, so the match starts without a panel. Showing one later takes both the
    // container and the panel to be active.
    container->SetActive(false);
}

// The small tip under the top bar: two fingers move and zoom the board.
void BuildHelpTwoFingers(PanelsBuild& b, Node& canvas) {
    // The tip is a child of the canvas and not of the panel container, so it can be shown while
    // the board is in play and is not hidden along with the panels.
    BivoMatchPanelsScript& panels = b.panels;
    Node& help = CreateImage(canvas, "SubpanelHelpTwoFingers", "panel_frame.svg", {900.0f, 220.0f},
                             PANEL_COLOR);
    // Anchored to the middle of the canvas's upper edge, so the y of -560 set next runs downwards
    // from there and the distance to the top stays the same on taller screens.
    help.GetRectTransform()->SetFixed({0.5f, 1.0f}, {900.0f, 220.0f});
    help.SetLocalPosition(0.0f, -560.0f);
    // Two fingers opening and closing at the left show the gesture the words describe; the words
    // for a mouse (the wheel zooms) get the magnifier instead.
    if (b.screen.GetServices().SpeaksOfTheMouse()) {
        Node& zoom =
            CreateImage(help, "IconZoom", "icon_zoom_in.svg", {120.0f, 120.0f}, TITLE_COLOR);
        zoom.GetSprite()->raycastTarget = false;
        zoom.SetLocalPosition(-345.0f, 0.0f);
    } else {
        BuildExplainPinchIllustration(help, "ExplainPinch", {160.0f, 160.0f})
            .SetLocalPosition(-345.0f, 0.0f);
    }
    // Within the tip's 900 units, a 160 unit picture ends at -265, the words run from -260 to 300,
    // and the close button starts at 320. Widening any of the three needs room from the others.
    Node& text =
        CreateLabel(help, "Text",
                    b.Text("MatchHelpTwoFingers", "Tip: two fingers also move and zoom the board."),
                    {560.0f, 180.0f}, 44.0f, BODY_COLOR, TextAlignH::Left);
    text.SetLocalPosition(20.0f, 0.0f);
    Button& close =
        b.AddButton(help, "ButtonClose", "button_round.svg", {100.0f, 100.0f}, "", {370.0f, 0.0f},
                    [&panels] { panels.HandleClickCloseHelpTwoFingers(); });
    CreateImage(close.GetNode(), "Icon", "icon_close.svg", {64.0f, 64.0f})
        .GetSprite()
        ->raycastTarget = false;
    help.SetActive(false);
    panels.linkSubpanelHelpTwoFingers = &help;
}

// The drag-controls overlay between the top bar and the banner: arrows at the four edges, the
// zoom slider at the bottom, a hide button at the top right.
void BuildDragOverlay(PanelsBuild& b, Node& canvas) {
    BivoMatchPanelsScript& panels = b.panels;
    // Starts stretched over the whole canvas; RefreshDragOverlaySizeDeltas later shrinks it to the
    // room between the bars. Its children are anchored to its edges and so move along without
    // being placed again.
    Node& overlay = CreateUiNode(canvas, "OverlayV2PanelSliders");
    StretchToParent(overlay);
    // The group's alpha fades the whole overlay at once. It starts at 0 with the node switched
    // off, and UpdateDragControlsOverlayFade switches the node on when a fade begins.
    CanvasGroup& group = overlay.AddBehaviour<CanvasGroup>();
    group.SetAlpha(0.0f);
    panels.linkOverlayV2PanelSlidersRT = &overlay;
    panels.linkOverlayV2PanelSlidersCG = &group;
    // Behind the buttons, the gutters they stand in: the board shrinks into the room between
    // them, so no square or count is under a button (placed by the screen with the free area).
    for (const char* name : {"GutterLeft", "GutterRight", "GutterBottom", "GutterTop"}) {
        Node& gutter = CreateImage(overlay, name, "", {0.0f, 0.0f}, OVERLAY_GUTTER_COLOR);
        gutter.GetRectTransform()->SetFixed({0.0f, 0.0f}, {0.0f, 0.0f});
        gutter.GetSprite()->raycastTarget = false;
        panels.linkOverlayGutters.push_back(&gutter);
    }

    // One row for each arrow. The anchor names the overlay edge it belongs to and the offset
    // points inwards: negative from the top and the right, positive from the bottom and the left.
    // The down arrow sits at 200 to clear the zoom bar below it.
    struct Arrow {
        const char* name;
        const char* icon;
        BivoDirectionType dir;
        Vec2 anchor;
        Vec2 pos;
    };
    const Arrow arrows[] = {
        {"ButtonArrowUp", "icon_arrow_up.svg", BivoDirectionType::UP, {0.5f, 1.0f}, {0, -110}},
        {"ButtonArrowRight",
         "icon_arrow_right.svg",
         BivoDirectionType::RIGHT,
         {1.0f, 0.5f},
         {-30, 0}},
        {"ButtonArrowDown", "icon_arrow_down.svg", BivoDirectionType::DOWN, {0.5f, 0.0f}, {0, 200}},
        {"ButtonArrowLeft", "icon_arrow_left.svg", BivoDirectionType::LEFT, {0.0f, 0.5f}, {30, 0}},
    };
    // The arrows, the zoom bar and the drag explainer fold away together with the hide button.
    Node& controls = CreateUiNode(overlay, "Controls");
    StretchToParent(controls);
    panels.linkOverlaySlidersControls = &controls;
    for (const Arrow& a : arrows) {
        Button& button = CreateButton(controls, a.name, "button_round.svg", {150.0f, 150.0f});
        button.GetNode().GetSprite()->color = OVERLAY_BUTTON_COLOR;
        button.GetNode().GetRectTransform()->SetFixed(a.anchor, {150.0f, 150.0f});
        button.GetNode().SetLocalPosition(a.pos.x, a.pos.y);
        CreateImage(button.GetNode(), "Icon", a.icon, {96.0f, 96.0f}).GetSprite()->raycastTarget =
            false;
        // The arrows have no click listener. Each hands its direction and a pointer to the panels
        // script to a hold-down behaviour, so the script has to exist for as long as the arrows
        // do.
        button.GetNode().AddBehaviour<BivoHoldDownButtonScript>(a.dir, &panels);
    }

    // Zoom: a slider between a zoom-in and a zoom-out picture (left = nearest).
    Node& zoomBar =
        CreateImage(controls, "ZoomBar", "button_rect.svg", {900.0f, 150.0f}, OVERLAY_BUTTON_COLOR);
    zoomBar.GetRectTransform()->SetFixed({0.5f, 0.0f}, {900.0f, 150.0f});
    zoomBar.SetLocalPosition(0.0f, 30.0f);
    CreateImage(zoomBar, "IconZoomIn", "icon_zoom_in.svg", {90.0f, 90.0f})
        .SetLocalPosition(-385.0f, 0.0f);
    CreateImage(zoomBar, "IconZoomOut", "icon_zoom_out.svg", {90.0f, 90.0f})
        .SetLocalPosition(385.0f, 0.0f);
    Slider& slider =
        CreateSlider(zoomBar, "SliderZoom", {640.0f, 60.0f}, Color::FromBytes(200, 230, 210),
                     Color::FromBytes(39, 209, 105), "button_round.svg");
    panels.Listen(slider.onValueChanged,
                  [&panels](float v) { panels.HandleOnSliderChangedZoom(v); });
    panels.linkSliderZoom = &slider;
    // Above the zoom bar, a pressing hand sways left and right: the board follows a drag.
    Node& drag = BuildExplainDragIllustration(controls, "ExplainDrag", {130.0f, 130.0f});
    drag.GetRectTransform()->SetFixed({0.5f, 0.0f}, {130.0f, 130.0f});
    drag.SetLocalPosition(-250.0f, 215.0f);
    drag.SetOpacity(0.85f);

    // Placed on the overlay and not under the controls node, so it stays available while the
    // arrows are folded away. It closes the whole overlay, unlike the fold button at the top left.
    Button& hide =
        CreateButton(overlay, "ButtonHideDragControls", "button_round.svg", {110.0f, 110.0f});
    hide.GetNode().GetSprite()->color = OVERLAY_BUTTON_COLOR;
    hide.GetNode().GetRectTransform()->SetFixed({1.0f, 1.0f}, {110.0f, 110.0f});
    hide.GetNode().SetLocalPosition(-30.0f, -110.0f);
    CreateImage(hide.GetNode(), "Icon", "icon_close.svg", {70.0f, 70.0f})
        .GetSprite()
        ->raycastTarget = false;
    panels.Listen(hide.onClick, [&panels] { panels.HandleClickHideDragControls(); });

    // At the top left: fold the move buttons away to see the whole board, and bring them back.
    const auto cornerButton = [&](const char* name, const char* icon) -> Button& {
        Button& button = CreateButton(overlay, name, "button_round.svg", {110.0f, 110.0f});
        button.GetNode().GetSprite()->color = OVERLAY_BUTTON_COLOR;
        button.GetNode().GetRectTransform()->SetFixed({0.0f, 1.0f}, {110.0f, 110.0f});
        button.GetNode().SetLocalPosition(30.0f, -110.0f);
        CreateImage(button.GetNode(), "Icon", icon, {70.0f, 70.0f}).GetSprite()->raycastTarget =
            false;
        return button;
    };
    Button& foldAway = cornerButton("ButtonOverlaySlidersHide", "icon_controls_hide.svg");
    panels.Listen(foldAway.onClick, [&panels] { panels.HandleClickedButtonOverlaySlidersHide(); });
    panels.linkButtonOverlaySlidersHide = &foldAway.GetNode();
    Button& bringBack = cornerButton("ButtonOverlaySlidersShow", "icon_controls_show.svg");
    panels.Listen(bringBack.onClick, [&panels] { panels.HandleClickedButtonOverlaySlidersShow(); });
    panels.linkButtonOverlaySlidersShow = &bringBack.GetNode();
    bringBack.GetNode().SetActive(false);
    overlay.SetActive(false);
}

// The top bar's drag-controls button and the tap on the clock.
void BuildTopBarExtras(PanelsBuild& b) {
    // Adds to parts that the screen layout has already built. Each half is skipped when its link
    // is null, and the matching link in the panels script is then not set here, which is why the
    // script checks those links before use.
    BivoMatchScreenScript& screen = b.screen;
    BivoMatchPanelsScript& panels = b.panels;
    if (screen.linkTopBarPanelRT != nullptr) {
        Button& drag = CreateButton(*screen.linkTopBarPanelRT, "ButtonShowDragControls",
                                    "icon_zoom_in.svg", {100.0f, 100.0f});
        drag.GetNode().GetRectTransform()->SetFixed({0.0f, 0.5f}, {100.0f, 100.0f});
        drag.GetNode().SetLocalPosition(310.0f, 0.0f);  // 40 units right of the assistant's
        panels.Listen(drag.onClick, [&panels] { panels.HandleClickTopBarShowHideDragControls(); });
        // Visibility is not settled here: the script's Start shows the button only when the match
        // allows zoom and drag.
        panels.linkTopBarButtonShowDragControls = &drag;
    }
    if (screen.linkClockText != nullptr) {
        Node& clock = *screen.linkClockText;
        if (clock.GetText() != nullptr) {
            // The text has to receive taps itself, since the button added below sits on the same
            // node and there is no separate background to press.
            clock.GetText()->raycastTarget = true;
        }
        // This group lets a tap hide the clock by its alpha while the node stays active.
        panels.linkClockBlockAlpha = &clock.AddBehaviour<CanvasGroup>();
        Button& tap = clock.AddBehaviour<Button>();
        tap.pressedColor = Color::White();
        panels.Listen(tap.onClick, [&panels] { panels.HandleClickClockText(); });
    }
}

}  // namespace

// Has to run once the screen has its top bar and clock links, since the extras attach to them. The
// panels script takes ownership of the settings services built for it.
void BuildMatchPanelsLayout(Node& canvas, BivoMatchScreenScript& screen) {
    Node& screenNode = screen.GetNode();
    auto& panels = screenNode.AddBehaviour<BivoMatchPanelsScript>(
        screen, BuildPanelServicesFor(screen.GetServices()));
    screen.panelsScript = &panels;
    PanelsBuild b{screen, panels};
    BuildTopBarExtras(b);
    BuildDragOverlay(b, canvas);
    BuildHelpTwoFingers(b, canvas);
    // Sets screen.linkContainerPanels, which the last statement uses without a null check, so this
    // call cannot be dropped or moved below it.
    BuildPanels(b, canvas);
    // The panels stay in front of the overlay and the tip.
    screen.linkContainerPanels->SetAsLastSibling();
}

}  // namespace bivo
