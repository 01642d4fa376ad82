#pragma once

#include <stdexcept>
#include <string>

namespace bivo {

// An error of the game's own logic that carries an exact message text (a broken board line, an
// unknown enumeration name, a missing translation). Callers catch it only where they must.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bivo
