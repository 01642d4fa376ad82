/*
 * Looks up a 1-based difficulty number in the enum table; the error text gives the 0-based index,
 * so 0 reports -1.
 */
#include "model/types.h"

#include <stdexcept>

namespace bivo {

BivoDifficultyType BivoDifficultyTypeMethods::GetTypeFromDiffNum(std::int32_t diffNum) {
    if (diffNum < 1 || diffNum > static_cast<std::int32_t>(enumTypesArray.size())) {
        throw std::out_of_range("Index was outside the bounds of the array: " +
                                std::to_string(diffNum - 1));
    }
    return enumTypesArray[static_cast<std::size_t>(diffNum - 1)];
}

}  // namespace bivo
