#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/types.h"
#include "solver/deduction.h"

namespace bivo {

// The words of a next step: one or two sentences in the player's language that name the rule,
// the counts and the squares as the board shows them (rows and columns counted from 1, as the
// header labels read).
class BivoNextStepText {
public:
    // The text of a translation key; none when it cannot be had (the key itself is shown then).
    using Lookup = std::function<std::optional<std::string>(const std::string& key)>;

    explicit BivoNextStepText(Lookup lookup) : lookup_(std::move(lookup)) {}

    // On the tutorial board the tutorial's own sentence for the rule is used where it has one.
    std::string Build(const BivoDeductionData& step, bool isTutorial) const;
    // When the rules find nothing more to decide.
    std::string BuildNoStep() const { return Text("NextStepNoneFound"); }

    // The translation key of a step's sentence (the tutorial's or the game's own).
    static std::string KeyFor(const BivoDeductionData& step, bool isTutorial);

private:
    std::string Text(const std::string& key) const;
    std::string SquareName(SquarePos square) const;
    std::string LineName(bool isLine, std::int32_t index) const;
    std::string TentWord(std::int32_t count) const;

    Lookup lookup_;
};

}  // namespace bivo
