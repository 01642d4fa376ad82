#include "match_screen/next_step_script.h"

#include <algorithm>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/match_time.h"
#include "match_screen/next_step_text.h"
#include "model/current_match.h"
#include "model/util.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "solver/deduction_finder.h"

namespace bivo {

namespace {

// A premise frame sits in front of its square, whose picture and balloon reach -0.13 in front of
// the square's -0.1, and behind the floating row and column counts at -0.15.
constexpr float MARKER_Z = -0.14f;

}  // namespace

int BivoNextStepScript::GetPriceInCoins(const BivoCurrentMatch& match) {
    if (match.IsTutorialMatch()) {
        return 0;
    }
    const BivoDifficultyType diff = match.boardRaw->diffType;
    return diff == BivoDifficultyType::EASY || diff == BivoDifficultyType::MEDIUM ? 0 : 1;
}

BivoCurrentMatch* BivoNextStepScript::Match() const {
    return screen_.GetCurrentMatch();
}

void BivoNextStepScript::HandleClickNextStep() {
    BivoCurrentMatch* match = Match();
    BivoAssistantServices* services =
        assistantScript != nullptr ? assistantScript->GetServices() : nullptr;
    if (match == nullptr || match->hasFinished || screen_.IsAnimatingHintRightNow()) {
        return;
    }
    if (services != nullptr) {
        services->PlayButtonSound();
    }
    const BivoStaticBoardRaw& board = *match->boardRaw;
    const BivoGrid<BivoSquareState>& marking = match->squareStateMatrix;
    const std::optional<SquarePos> wrong = BivoDeductionFinder::FindFirstWrongMark(board, marking);
    const bool showWrongSquare = wrong.has_value() && namedWrongMark_ == wrong;
    std::optional<BivoDeductionData> step =
        BivoDeductionFinder::BuildNextStep(board, marking, showWrongSquare);
    const bool sameAsShown = isShown_ && !HasMarkingChanged() && step.has_value() &&
                             step_.has_value() && step->rule == step_->rule &&
                             step->decided == step_->decided;
    const int price = GetPriceInCoins(*match);
    if (!sameAsShown && step.has_value() && price > 0 && services != nullptr) {
        const int coins = services->GetNumberOfCoins();
        if (coins < price) {
            services->ShowToast(services->GetNotEnoughCoinsForHint(coins, price));
            return;
        }
        services->SpendCoins(price);
    }
    EndStep();
    namedWrongMark_ = step.has_value() && step->rule == BivoDeductionRuleType::WRONG_MARK_ROW
                          ? wrong
                          : std::nullopt;
    // The words come from the bar's own services, which serve the bar's other texts.
    const BivoNextStepText words([services](const std::string& key) {
        return services != nullptr ? services->GetTranslatedText(key) : std::nullopt;
    });
    step_ = std::move(step);
    text_ = step_.has_value() ? words.Build(*step_, match->IsTutorialMatch()) : words.BuildNoStep();
    markingAtShow_ = marking;
    isShown_ = true;
    lastPulseTime_ = -999.0f;
    ShowMarkers();
    FlashPremiseLines();
    CenterCameraOnStep();
    screen_.SetHeaderSeqNumShownForIssue(true);
    // On the tutorial board the bar keeps the tutorial's face and its body takes the words.
    if (assistantScript != nullptr && match->IsTutorialMatch()) {
        assistantScript->SetPendingRefresh();
    } else if (assistantScript != nullptr) {
        assistantScript->ShowBottomBarAssistant(true);
    }
}

void BivoNextStepScript::HandleClickDoIt() {
    BivoCurrentMatch* match = Match();
    if (match == nullptr || !CanDoStep()) {
        return;
    }
    std::vector<SquarePos> squares;
    std::vector<BivoSquareState> states;
    for (const BivoDecidedSquare& decided : step_->decided) {
        squares.push_back(decided.square);
        states.push_back(decided.state);
    }
    SquarePos tree{-1, -1};
    BivoLinkDirectionType link = BivoLinkDirectionType::TREE_NOT_LINKED;
    if (match->isLinkEnabled && step_->tentOwnerTree.has_value() && squares.size() == 1) {
        tree = *step_->tentOwnerTree;
        link = BivoUtil::GetLinkDirection(tree.line, tree.col, squares[0].line, squares[0].col);
    }
    screen_.ApplyNextStepMove(
        BivoMove::SetSquares(std::move(squares), std::move(states), tree, link));
}

void BivoNextStepScript::EndStep() {
    const bool wasShown = isShown_;
    isShown_ = false;
    step_.reset();
    text_.clear();
    ClearMarkers();
    if (wasShown) {
        screen_.SetHeaderSeqNumShownForIssue(false);
        if (assistantScript != nullptr) {
            assistantScript->SetPendingRefresh();
        }
    }
}

void BivoNextStepScript::Update() {
    BivoCurrentMatch* match = Match();
    if (!isShown_ || match == nullptr) {
        return;
    }
    // A step made (by the button or by hand), any other change of the marks, a broken rule or a
    // finished board: the step has had its say.
    const bool made = step_.has_value() && !step_->decided.empty() && AreDecidedSquaresDecided();
    if (match->hasFinished || !match->activeValidationIssues.empty() || made ||
        (HasMarkingChanged() && !(step_.has_value() && !step_->decided.empty()))) {
        EndStep();
        return;
    }
    if (MatchNow(*this) >= lastPulseTime_ + TIME_PER_PULSE) {
        lastPulseTime_ = MatchNow(*this);
        PulseDecidedSquares();
    }
}

bool BivoNextStepScript::HasMarkingChanged() const {
    const BivoCurrentMatch* match = Match();
    if (match == nullptr || markingAtShow_.Size() != match->squareStateMatrix.Size()) {
        return true;
    }
    for (std::size_t i = 0; i < markingAtShow_.Size(); ++i) {
        if (markingAtShow_[i] != match->squareStateMatrix[i]) {
            return true;
        }
    }
    return false;
}

// Every square the step decides has changed from what it was when the step was shown.
bool BivoNextStepScript::AreDecidedSquaresDecided() const {
    const BivoCurrentMatch* match = Match();
    return std::all_of(step_->decided.begin(), step_->decided.end(),
                       [&](const BivoDecidedSquare& d) {
                           return match->GetSquareState(d.square.line, d.square.col) !=
                                  markingAtShow_(d.square.line, d.square.col);
                       });
}

void BivoNextStepScript::ShowMarkers() {
    const BivoCurrentMatch* match = Match();
    if (linkMarkersRoot == nullptr && screen_.linkWorldContainerSquares != nullptr) {
        linkMarkersRoot = &screen_.linkWorldContainerSquares->AddChild("NextStepMarkers");
    }
    if (linkMarkersRoot == nullptr || match == nullptr || !step_.has_value()) {
        return;
    }
    for (const SquarePos& square : step_->premiseSquares) {
        Node& marker = linkMarkersRoot->AddChild("PremiseSquare");
        marker.SetLocalPosition({match->ConvertSquareColToWorldX(square.col),
                                 match->ConvertSquareLineToWorldY(square.line), MARKER_Z});
        marker.AddSprite("step_premise.svg").size = {1.0f, 1.0f};
        markers_.push_back(&marker);
    }
}

void BivoNextStepScript::ClearMarkers() {
    for (Node* marker : markers_) {
        marker->Destroy();
    }
    markers_.clear();
}

// Only the squares still waiting for the step pulse.
void BivoNextStepScript::PulseDecidedSquares() {
    const BivoCurrentMatch* match = Match();
    for (const BivoDecidedSquare& decided : step_->decided) {
        if (match->GetSquareState(decided.square.line, decided.square.col) !=
            markingAtShow_(decided.square.line, decided.square.col)) {
            continue;
        }
        if (BivoInnerSquareScript* view =
                screen_.GetInnerSquareScript(decided.square.line, decided.square.col)) {
            view->RefreshActivateHighlightSquareForValidationError();
        }
    }
}

void BivoNextStepScript::FlashPremiseLines() {
    if (!step_.has_value()) {
        return;
    }
    for (const BivoDeductionLineCount& line : step_->premiseLines) {
        const auto& fixed =
            line.isLine ? screen_.GetHeaderLinesSquares() : screen_.GetHeaderColsSquares();
        const auto& floating = line.isLine ? screen_.GetFloatingHeaderLinesSquares()
                                           : screen_.GetFloatingHeaderColsSquares();
        const auto index = static_cast<std::size_t>(line.index);
        for (const auto* headers : {&fixed, &floating}) {
            if (index < headers->size() && (*headers)[index] != nullptr) {
                (*headers)[index]->StartAnimHighlightHeaderValidationWrongNumber();
            }
        }
    }
}

// The view moves to the first square the step decides (or, for a wrong mark's row, to that row:
// across the board it stays where the player looks, so it does not lead to the mark).
void BivoNextStepScript::CenterCameraOnStep() {
    const BivoCurrentMatch* match = Match();
    if (cameraScript == nullptr || match == nullptr || !match->IsZoomAndDragAllowed() ||
        !step_.has_value()) {
        return;
    }
    Vec2 world{0.0f, 0.0f};
    bool anyX = false;  // a row: any place along it will do
    bool anyY = false;  // a column
    if (!step_->decided.empty()) {
        const SquarePos at = step_->decided.front().square;
        world = {match->ConvertSquareColToWorldX(at.col),
                 match->ConvertSquareLineToWorldY(at.line)};
    } else if (!step_->premiseLines.empty()) {
        const BivoDeductionLineCount& line = step_->premiseLines.front();
        anyX = line.isLine;
        anyY = !line.isLine;
        world = {anyX ? 0.0f : match->ConvertSquareColToWorldX(line.index),
                 anyY ? 0.0f : match->ConvertSquareLineToWorldY(line.index)};
    } else {
        return;
    }
    // Left alone while the square is in the free area (a half square inside its edges); else it
    // is brought to the free area's middle, each direction only when it must.
    const Rect free = cameraScript->GetFreeWorldRect();
    const bool seenAcross = anyX || (world.x >= free.x + 0.5f && world.x <= free.XMax() - 0.5f);
    const bool seenUpDown = anyY || (world.y >= free.y + 0.5f && world.y <= free.YMax() - 0.5f);
    if (seenAcross && seenUpDown) {
        return;
    }
    const Vec2 middle = free.Center();
    cameraScript->CenterWorldPointInFreeArea(
        {seenAcross ? middle.x : world.x, seenUpDown ? middle.y : world.y},
        BivoZoomDragChangeSource::FROM_SYSTEM);
}

}  // namespace bivo
