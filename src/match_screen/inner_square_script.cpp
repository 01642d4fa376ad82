/*
 * Shows one square of the board and animates its background, tree, tent, link arrow and error
 * balloon. InitializeSquare comes first: it binds the square to its host, match and layers and
 * sets isInitialized, without which refreshes and hint flashes do nothing. RefreshAllLayers then
 * compares the layers with the match, which is only read here, and starts a sequence where a
 * change takes time. Fades, flashes, the tree and tent animations and the validation pulse in
 * Update share the background: bkgColorState holds the state last asked for, and bkgColorSlot_
 * runs one fade or flash at a time.
 */
#include "match_screen/inner_square_script.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "match_screen/board_view_host.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/random.h"
#include "platform/scene/node.h"

namespace bivo {

namespace {

// Moves value toward target by at most maxStep.
float MoveTowards(float value, float target, float maxStep) {
    // Within one step it lands on the target itself, so repeated calls settle instead of swinging
    // around it: 0.95 toward 1.0 with a step of 0.1 gives 1.0, not 1.05.
    if (std::fabs(target - value) <= maxStep) {
        return target;
    }
    return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

float BivoInnerSquareScript::Now() const {
    return MatchNow(*this);
}
float BivoInnerSquareScript::FrameTime() const {
    return MatchFrameTime(*this);
}

// The opening animations call this again around their first waits, so the host's mark is renewed
// while squares are still coming in.
void BivoInnerSquareScript::SetInitializingNow() {
    if (linkScreenMatch != nullptr) {
        linkScreenMatch->MarkSquaresOpeningNow();
    }
}

bool BivoInnerSquareScript::IsLayerShown(const Node* layer) const {
    return layer != nullptr && layer->IsActiveSelf();
}

Color BivoInnerSquareScript::GetColorOfState(BivoBkgColorState state, float highlightFactor,
                                             const BivoBoardPalette& palette) {
    switch (state) {
        case BivoBkgColorState::GRASS:
            return palette.squareGrass;
        case BivoBkgColorState::UNKNOWN:
            return palette.squareUnknown;
        case BivoBkgColorState::HIGHLIGHT: {
            // A factor of 0 halves the palette's colour, 0.5 leaves it as it is and 1 makes it
            // half as bright again. The other states ignore the factor.
            const float f = highlightFactor + 0.5f;
            const Color& h = palette.squareHighlight;
            return {f * h.r, f * h.g, f * h.b, 1.0f};
        }
        case BivoBkgColorState::HIDDEN:
        case BivoBkgColorState::NOT_INITIALIZED:
            break;
    }
    // Hidden keeps the grass channels and drops only the alpha, which matters to
    // AnimateBkgColorTo: it compares channels, not alpha.
    return palette.squareGrass.WithAlpha(0.0f);
}

const BivoBoardPalette& BivoInnerSquareScript::Palette() const {
    return linkScreenMatch != nullptr ? linkScreenMatch->GetPalette()
                                      : GetBoardPalette(BivoPaletteType::STANDARD);
}

void BivoInnerSquareScript::RefreshPaletteColors() {
    if (!isInitialized) {
        return;
    }
    // A fade or pulse under way picks the new colours up on its next step; a square at rest
    // changes at once.
    if (linkLayerBkgImage != nullptr && bkgColorState != BivoBkgColorState::HIGHLIGHT &&
        bkgColorState != BivoBkgColorState::NOT_INITIALIZED) {
        linkLayerBkgImage->color = GetColorOfState(bkgColorState, 0.0f, Palette());
    }
    if (linkLayerLink != nullptr && linkLayerLink->GetSprite() != nullptr) {
        linkLayerLink->GetSprite()->color = Palette().linkArrow;
    }
    // A balloon's picture can come from the palette, so one on display is looked up again;
    // ShowBalloonLayer swaps it when the name differs.
    if (linkLayerErrorBalloon != nullptr && linkLayerErrorBalloon->IsActiveSelf()) {
        RefreshBalloon();
    }
}

// LayerBkg is required and the other layers are optional, but a tree or tent layer needs at least
// one sprite to pick from; otherwise this throws. Without a current match it returns early and the
// square stays uninitialized.
void BivoInnerSquareScript::InitializeSquare(BivoBoardViewHost* refScreenScript, int refLine,
                                             int refCol) {
    linkScreenMatch = refScreenScript;
    squareLine = refLine;
    squareCol = refCol;
    currentMatch = refScreenScript != nullptr ? refScreenScript->GetCurrentMatch() : nullptr;
    if (currentMatch == nullptr) {
        return;
    }

    Node& node = GetNode();
    linkLayerBkg = node.FindChild("LayerBkg");
    if (linkLayerBkg == nullptr) {
        throw std::invalid_argument("square template without LayerBkg");
    }
    linkLayerBkgImage = linkLayerBkg->GetSprite();
    if (linkLayerBkgImage == nullptr) {
        linkLayerBkgImage = &linkLayerBkg->AddSprite();
    }
    linkLayerTree = node.FindChild("LayerTree");
    linkLayerTent = node.FindChild("LayerTent");
    linkLayerLink = node.FindChild("LayerLink");
    linkLayerErrorBalloon = node.FindChild("LayerErrorBalloon");

    RandomSource& random = linkScreenMatch->GetRandom();
    if (linkLayerTree != nullptr) {
        if (linkSpriteTrees.empty()) {
            throw std::invalid_argument("tree sprites empty");
        }
        SpriteRenderer& sprite = linkLayerTree->GetSprite() != nullptr ? *linkLayerTree->GetSprite()
                                                                       : linkLayerTree->AddSprite();
        // Picture and mirroring come from the host's random source, first for the tree and then
        // for the tent. With a fixed seed, reordering these draws changes how the board looks.
        sprite.sprite = linkSpriteTrees[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(linkSpriteTrees.size())))];
        sprite.flipX = random.Range(0, 1000) >= 500;
        // The sequence hides the link layer, so the layer pointers above must be set before it
        // starts.
        StartAnimateShowTree();
    }
    if (linkLayerTent != nullptr) {
        if (linkSpriteTents.empty()) {
            throw std::invalid_argument("tent sprites empty");
        }
        SpriteRenderer& sprite = linkLayerTent->GetSprite() != nullptr ? *linkLayerTent->GetSprite()
                                                                       : linkLayerTent->AddSprite();
        sprite.sprite = linkSpriteTents[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(linkSpriteTents.size())))];
        sprite.flipX = random.Range(0, 1000) >= 500;
        // Starting inactive makes the first RefreshAllLayers see a difference on a tent square and
        // play the growing animation.
        linkLayerTent->SetLocalScale({0.0f, 0.0f});
        linkLayerTent->SetActive(false);
    }
    SetBkgColorState(BivoBkgColorState::HIDDEN, true, 0.0f);
    if (linkLayerErrorBalloon != nullptr) {
        linkLayerErrorBalloon->SetActive(false);
    }
    isInitialized = true;
}

void BivoInnerSquareScript::RefreshAllLayers() {
    if (!isInitialized) {
        return;
    }
    // While a refresh of every balloon is pending they change together, later.
    if (!linkScreenMatch->IsAllBalloonsRefreshPending()) {
        RefreshBalloon();
    }
    if (linkLayerTree != nullptr) {
        // Must come before the colour is chosen: GetColorStateFromSquareState asks whether this
        // layer is active, not whether the model has a tree.
        linkLayerTree->SetActive(currentMatch->HasTreeAt(squareLine, squareCol));
        SetBkgColorState(GetColorStateFromSquareState(), false, 0.0f);
    }
    if (linkLayerTent != nullptr) {
        const bool isTent =
            currentMatch->GetSquareState(squareLine, squareCol) == BivoSquareState::TENT;
        if (isTent != IsTentLayerShown()) {
            // AnimateShowHideTent sets the background as well, so the branch below is for squares
            // whose tent layer already matches.
            tentScaleSlot_.Start(AnimateShowHideTent());
        } else if (bkgColorState != GetColorStateFromSquareState()) {
            // Reached only without a tree layer: with one, the call above has already brought
            // bkgColorState to this value.
            StartSequence(AnimateInitializeGrassOrUnknownSquare());
        }
    }
    if (linkLayerLink != nullptr) {
        const BivoLinkDirectionType link = currentMatch->GetTreeLink(squareLine, squareCol);
        linkLayerLink->SetActive(link != BivoLinkDirectionType::TREE_NOT_LINKED);
        if (SpriteRenderer* sprite = linkLayerLink->GetSprite()) {
            sprite->color = Palette().linkArrow;
        }
        // The arrow's picture points right; turn it toward the tent.
        switch (link) {
            case BivoLinkDirectionType::LINK_UP:
                // Angles are in degrees, counterclockwise from the right.
                linkLayerLink->SetLocalRotation(90.0f);
                break;
            case BivoLinkDirectionType::LINK_RIGHT:
                linkLayerLink->SetLocalRotation(0.0f);
                break;
            case BivoLinkDirectionType::LINK_DOWN:
                linkLayerLink->SetLocalRotation(-90.0f);
                break;
            case BivoLinkDirectionType::LINK_LEFT:
                linkLayerLink->SetLocalRotation(180.0f);
                break;
            default:
                break;
        }
    }
}

// Gives the background a square has at rest. A tent counts as GRASS because it stands on grass,
// and a square without a match counts as UNKNOWN.
BivoBkgColorState BivoInnerSquareScript::GetColorStateFromSquareState() const {
    if (IsLayerShown(linkLayerTree)) {
        return BivoBkgColorState::HIDDEN;
    }
    if (currentMatch == nullptr ||
        currentMatch->GetSquareState(squareLine, squareCol) == BivoSquareState::UNKNOWN) {
        return BivoBkgColorState::UNKNOWN;
    }
    return BivoBkgColorState::GRASS;
}

// Asking for the state already set is ignored, so repeated refreshes do not restart a fade. Two
// cases pass regardless: HIGHLIGHT, whose colour also depends on the factor, and an instant
// change, which has to replace a fade still on its way.
void BivoInnerSquareScript::SetBkgColorState(BivoBkgColorState newBkgState, bool isInstantly,
                                             float hightlightFactor) {
    if (newBkgState != BivoBkgColorState::HIGHLIGHT && newBkgState == bkgColorState &&
        !isInstantly) {
        return;
    }
    if (isInstantly) {
        bkgColorSlot_.Stop();  // a fade or flash under way would paint over it
        ApplyBkgColorState(newBkgState, hightlightFactor);
        return;
    }
    // Recorded when the fade starts, so this is where the colour is heading, not yet what is seen.
    bkgColorState = newBkgState;
    bkgColorSlot_.Start(
        AnimateBkgColorTo(GetColorOfState(newBkgState, hightlightFactor, Palette())));
}

// Leaves bkgColorSlot_ alone. AnimateHighlightFlash runs in that slot and must use this method: an
// instant SetBkgColorState would stop the flash from inside itself.
void BivoInnerSquareScript::ApplyBkgColorState(BivoBkgColorState newBkgState,
                                               float hightlightFactor) {
    bkgColorState = newBkgState;
    if (linkLayerBkgImage != nullptr) {
        linkLayerBkgImage->color = GetColorOfState(newBkgState, hightlightFactor, Palette());
    }
}

Sequence BivoInnerSquareScript::AnimateBkgColorTo(Color target) {
    co_await WaitFrames(1);
    if (linkLayerBkgImage == nullptr) {
        co_return;
    }
    // Starts from the colour on screen, so a fade that replaces another goes on from where that
    // one stood.
    float r = linkLayerBkgImage->color.r;
    float g = linkLayerBkgImage->color.g;
    float b = linkLayerBkgImage->color.b;
    while (true) {
        // Alpha is not compared. From HIDDEN to GRASS the channels are already equal, so the
        // target is taken at once without any steps.
        if (std::fabs(r - target.r) <= 0.001f && std::fabs(g - target.g) <= 0.001f &&
            std::fabs(b - target.b) <= 0.001f) {
            linkLayerBkgImage->color = target;
            co_return;
        }
        const float dt = FrameTime();
        // Red moves at 2.5 per second, green and blue at 1.5: a difference of 0.3 takes 0.12 s in
        // red and 0.2 s in green.
        r = MoveTowards(r, target.r, 2.5f * dt);
        g = MoveTowards(g, target.g, 1.5f * dt);
        b = MoveTowards(b, target.b, 1.5f * dt);
        linkLayerBkgImage->color = {r, g, b, 1.0f};
        co_await WaitFrames(1);
    }
}

float BivoInnerSquareScript::GetDelayForMatchLoad() const {
    if (linkScreenMatch != nullptr && linkScreenMatch->GetTimeSinceLoadOrRestart() < 1.0f) {
        return static_cast<float>(squareLine + squareCol) *
               BivoUtil::ANIM_MATCH_START_SQUARE_TIME_MS;
    }
    return 0.0f;
}

float BivoInnerSquareScript::GetDelayForMatchEndAnim(int refLine, int refCol) {
    return static_cast<float>(refLine + refCol) * 0.03f;
}

Sequence BivoInnerSquareScript::AnimateInitializeGrassOrUnknownSquare() {
    // Decided once before the waits, so a sequence that began as an opening stays one even if the
    // first second runs out meanwhile.
    const bool isStartAnim = linkScreenMatch->GetTimeSinceLoadOrRestart() < 1.0f;
    if (isStartAnim) {
        SetInitializingNow();
    }
    co_await WaitFrames(3);
    if (isStartAnim) {
        SetInitializingNow();
        co_await WaitSeconds(GetDelayForMatchLoad());
        SetInitializingNow();
    }
    // The state is read after the waits, so a change made during them is the one shown.
    SetBkgColorState(GetColorStateFromSquareState(), false, 0.0f);
}

Sequence BivoInnerSquareScript::AnimateShowHideTent() {
    co_await WaitFrames(3);
    linkLayerTent->SetActive(true);
    // Read after the three frames, so a square toggled again in that time animates to its newest
    // state.
    const BivoSquareState state = currentMatch->GetSquareState(squareLine, squareCol);
    if (state != BivoSquareState::TENT) {
        SetBkgColorState(
            state == BivoSquareState::GRASS ? BivoBkgColorState::GRASS : BivoBkgColorState::UNKNOWN,
            false, 0.0f);
        // Shrinks from the current scale, which may be partway through growing. From 1.0 down to
        // 0.2 at 6.5 per second takes about 0.12 s; the layer then goes inactive at 0.2, where the
        // next growth begins.
        float scale = linkLayerTent->GetLocalScale().x;
        while (scale > 0.2f) {
            scale = std::max(0.0f, scale - 6.5f * FrameTime());
            linkLayerTent->SetLocalScale(scale);
            co_await WaitFrames(1);
        }
        linkLayerTent->SetLocalScale(0.2f);
        linkLayerTent->SetActive(false);
        co_return;
    }
    co_await WaitSeconds(GetDelayForMatchLoad());
    SetBkgColorState(BivoBkgColorState::GRASS, false, 0.0f);
    // Lifts the initial scale of 0 to 0.2, and otherwise continues from the size a replaced
    // animation left.
    float scale = std::max(0.2f, linkLayerTent->GetLocalScale().x);
    linkLayerTent->SetLocalScale(scale);
    // Grows past full size to 1.1, holds for 0.2 s and settles back to 1.0. The limit sits just
    // under 1.1 so that the clamped value ends the loop despite float rounding.
    while (scale < 1.099f) {
        scale = std::min(1.1f, scale + 6.5f * FrameTime());
        linkLayerTent->SetLocalScale(scale);
        co_await WaitFrames(1);
    }
    co_await WaitSeconds(0.2);
    while (scale > 1.01f) {
        scale = std::max(1.0f, scale - 2.5f * FrameTime());
        linkLayerTent->SetLocalScale(scale);
        co_await WaitFrames(1);
    }
    linkLayerTent->SetLocalScale(1.0f);
}

void BivoInnerSquareScript::StartAnimateShowTree() {
    // An inactive square starts no sequence here, so its tree keeps the scale it has.
    if (linkLayerTree != nullptr && GetNode().IsActiveInHierarchy()) {
        treeScaleSlot_.Start(AnimateShowTree());
    }
}

Sequence BivoInnerSquareScript::AnimateShowTree() {
    auto hideLink = [this] {
        if (linkLayerLink != nullptr) {
            linkLayerLink->SetActive(false);
        }
    };
    SetInitializingNow();
    // Scale 0 keeps the tree out of sight while it waits for its turn on the diagonal.
    linkLayerTree->SetLocalScale({0.0f, 0.0f});
    SetBkgColorState(BivoBkgColorState::HIDDEN, true, 0.0f);
    hideLink();
    co_await WaitFrames(3);

    // Hidden again after each wait, because a RefreshAllLayers in between can switch the link on
    // or start a background fade.
    hideLink();
    SetInitializingNow();
    SetBkgColorState(BivoBkgColorState::HIDDEN, true, 0.0f);
    co_await WaitSeconds(GetDelayForMatchLoad());

    hideLink();
    SetInitializingNow();
    float scale = 0.2f;
    linkLayerTree->SetLocalScale(scale);
    // From 0.2 to 1.1 at 2.5 per second takes about 0.36 s, slower than a tent's growth.
    while (scale < 1.099f) {
        scale = std::min(1.1f, scale + 2.5f * FrameTime());
        linkLayerTree->SetLocalScale(scale);
        co_await WaitFrames(1);
    }
    if (linkLayerLink != nullptr) {
        // The arrow returns only once the tree has grown, and by the link the match holds now. Its
        // rotation is left to RefreshAllLayers.
        linkLayerLink->SetActive(currentMatch->GetTreeLink(squareLine, squareCol) !=
                                 BivoLinkDirectionType::TREE_NOT_LINKED);
    }
    co_await WaitSeconds(0.2);
    while (scale > 1.01f) {
        scale = std::max(1.0f, scale - 1.5f * FrameTime());
        linkLayerTree->SetLocalScale(scale);
        co_await WaitFrames(1);
    }
    linkLayerTree->SetLocalScale(1.0f);
    co_await WaitFrames(1);
    SetBkgColorState(BivoBkgColorState::HIDDEN, true, 0.0f);
}

void BivoInnerSquareScript::RefreshBalloon() {
    if (!isInitialized) {
        return;
    }
    // The model knows which balloon comes first when a square breaks several rules.
    if (const auto balloon = currentMatch->GetErrorBalloonOfSquare(squareLine, squareCol)) {
        ShowBalloonLayer(*balloon);
    } else {
        HideBalloonLayer();
    }
}

const std::string& BivoInnerSquareScript::GetBallonSprite(
    BivoSquareErrorBalloonType balloonType) const {
    switch (balloonType) {
        case BivoSquareErrorBalloonType::ADJACENT_TENTS:
            return linkSpriteBallonAdjacent;
        case BivoSquareErrorBalloonType::TENT_WITHOUT_TREE:
            return linkSpriteBallonMissingTree;
        case BivoSquareErrorBalloonType::TREE_WITHOUT_TENT:
            return linkSpriteBallonMissingTent;
        case BivoSquareErrorBalloonType::TREE_WITHOUT_OWN_TENT:
            return linkSpriteBallonSharedTent;
    }
    // Reached only by a value outside the four types.
    throw std::out_of_range("balloonType");
}

void BivoInnerSquareScript::ShowBalloonLayer(BivoSquareErrorBalloonType balloonType) {
    if (linkLayerErrorBalloon == nullptr) {
        return;
    }
    const auto& sprites = Palette().balloonSprites;
    const auto index = static_cast<std::size_t>(balloonType);
    // The palette's own picture comes first; a type past the end of its list, or one with an empty
    // name, falls back to GetBallonSprite.
    const std::string_view own = index < sprites.size() ? sprites[index] : std::string_view{};
    const std::string picture = own.empty() ? GetBallonSprite(balloonType) : std::string(own);
    SpriteRenderer* sprite = linkLayerErrorBalloon->GetSprite();
    if (sprite == nullptr) {
        sprite = &linkLayerErrorBalloon->AddSprite();
    }
    // Nothing changed, so the host is not asked for another refresh. Without this return, a
    // refresh of every balloon would keep requesting the next one.
    if (linkLayerErrorBalloon->IsActiveSelf() && sprite->sprite == picture) {
        return;
    }
    sprite->sprite = picture;
    linkLayerErrorBalloon->SetActive(true);
    linkScreenMatch->SetPendingRefreshAllBallons(0.0f);
}

void BivoInnerSquareScript::HideBalloonLayer() {
    if (linkLayerErrorBalloon == nullptr || !linkLayerErrorBalloon->IsActiveSelf()) {
        return;
    }
    linkLayerErrorBalloon->SetActive(false);
    linkScreenMatch->SetPendingRefreshAllBallons(0.0f);
}

void BivoInnerSquareScript::RefreshActivateHighlightSquareForValidationError() {
    // Update does the pulsing from this time on; calling again during a pulse extends it.
    highlightSquareTime = Now();
}

void BivoInnerSquareScript::Update() {
    // A negative time means that no pulse is running.
    if (highlightSquareTime < 0.0f) {
        return;
    }
    // The pulse lasts 0.7 s, then the resting colour returns at once. highlightSquareAnimGrow
    // keeps its direction: if it was falling, the next pulse's first step goes below 0, is clamped
    // and turns upward.
    if (Now() - highlightSquareTime > 0.7f) {
        highlightSquareTime = -999.0f;
        highlightSquareAnimFactor = 0.0f;
        SetBkgColorState(GetColorStateFromSquareState(), true, 0.0f);
        return;
    }
    // At 3.3 per second a sweep from 0 to 1 takes about 0.3 s, so a pulse has time for a little
    // over two sweeps.
    const float step = 3.3f * FrameTime();
    highlightSquareAnimFactor += highlightSquareAnimGrow ? step : -step;
    if (highlightSquareAnimFactor >= 1.0f) {
        highlightSquareAnimFactor = 1.0f;
        highlightSquareAnimGrow = false;
    } else if (highlightSquareAnimFactor <= 0.0f) {
        highlightSquareAnimFactor = 0.0f;
        highlightSquareAnimGrow = true;
    }
    // Being instant, this stops any fade or flash in bkgColorSlot_ on every frame of the pulse, so
    // the pulse wins over a hint's highlight.
    SetBkgColorState(BivoBkgColorState::HIGHLIGHT, true, highlightSquareAnimFactor);
}

Sequence BivoInnerSquareScript::AnimateHighlightFlash(float waitBefore, float duration) {
    co_await WaitSeconds(waitBefore);
    // From here bkgColorState is HIGHLIGHT, so a refresh during the flash sees a different state
    // and replaces the flash with a fade.
    ApplyBkgColorState(BivoBkgColorState::HIGHLIGHT, 1.0f);
    co_await WaitSeconds(duration);
    // Looked up at the end, so a square changed during the flash comes out in its new colour.
    ApplyBkgColorState(GetColorStateFromSquareState(), 0.0f);
}

void BivoInnerSquareScript::HintQuickHighlightSquareBeforeChange() {
    if (isInitialized) {
        // At 0.2 s the flash fits within the 0.3 s that the hint sequence waits before its first
        // change.
        bkgColorSlot_.Start(AnimateHighlightFlash(0.0f, 0.2f));
    }
}

void BivoInnerSquareScript::HintLongHighlightSquareChanged() {
    if (isInitialized) {
        // Lasts 0.5 s, which can outlast the hint's step: in a row of ten the next square follows
        // after 2.0 / 10 = 0.2 s, so neighbouring flashes overlap, each in its own square's slot.
        bkgColorSlot_.Start(AnimateHighlightFlash(0.0f, 0.1f + 0.4f));
    }
}

void BivoInnerSquareScript::StartAnimHighlightSquareTutorial() {
    if (isInitialized) {
        bkgColorSlot_.Start(AnimateHighlightFlash(0.2f, 0.5f));
    }
}

void BivoInnerSquareScript::StartAnimationMatchEnd(float totalDurationSecs) {
    if (isInitialized &&
        currentMatch->GetSquareState(squareLine, squareCol) == BivoSquareState::TENT) {
        smallStarSlot_.Start(FadeInSmallStar(totalDurationSecs));
    }
}

Sequence BivoInnerSquareScript::FadeInSmallStar(float totalDurationSecs) {
    // What remains after the far corner's delay, so that the last star finishes at about
    // totalDurationSecs. On a 10 by 10 board with 2 s, the corner waits 18 * 0.03 = 0.54 s and
    // each fade takes 1.46 s. The floor of 0.5 s lets a short total run over.
    const float duration =
        std::max(totalDurationSecs -
                     GetDelayForMatchEndAnim(currentMatch->numLines - 1, currentMatch->numCols - 1),
                 0.5f);
    co_await WaitSeconds(GetDelayForMatchEndAnim(squareLine, squareCol));
    // Without a star template the tent stays as it is, since the fade-out belongs to the same
    // loop.
    if (!smallStarTemplate) {
        co_return;
    }
    Node& star = Instantiate(smallStarTemplate, *linkLayerBkg, "SmallStar", {0.0f, 0.0f, -0.1f});
    SpriteRenderer* starSprite = star.GetSprite();
    SpriteRenderer* tentSprite = linkLayerTent != nullptr ? linkLayerTent->GetSprite() : nullptr;
    if (starSprite != nullptr) {
        starSprite->color = Color::White().WithAlpha(0.0f);
    }
    float a = 0.0f;
    // The two alphas add up to 1, so the tent gives way to the star at the same pace.
    while (a < 1.0f) {
        if (starSprite != nullptr) {
            starSprite->color = Color::White().WithAlpha(a);
        }
        if (tentSprite != nullptr) {
            tentSprite->color = Color::White().WithAlpha(1.0f - a);
        }
        a += FrameTime() / duration;
        co_await WaitFrames(1);
    }
    // The last step overshoots 1: end exactly on the star.
    if (starSprite != nullptr) {
        starSprite->color = Color::White();
    }
    if (tentSprite != nullptr) {
        tentSprite->color = Color::White().WithAlpha(0.0f);
    }
}

}  // namespace bivo
