#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bivo {

// The three languages of the game; their names are the codes used in resource names ("lang_PT").
enum class BivoLanguageType { EN = 0, PT = 1, ES = 2 };

class BivoLanguageTypeMethods {
public:
    static constexpr std::array<BivoLanguageType, 3> enumTypesArray = {
        BivoLanguageType::EN, BivoLanguageType::PT, BivoLanguageType::ES};

    // "EN", "PT" or "ES"; a value outside the enumeration fails with "Unknown type: " + number.
    static std::string GetStringOfType(BivoLanguageType type);
    // The language whose name (or number) equals the code exactly; anything else is EN. A code
    // neither a name nor a number logs "BivoLanguageType Error enum: " and the parse error.
    static BivoLanguageType GetTypeFromCode(std::string_view code);
};

}  // namespace bivo
