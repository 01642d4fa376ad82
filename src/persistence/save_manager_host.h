#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/match_environment.h"
#include "model/types.h"

namespace bivo {

class BivoCurrentMatch;

// Why the player's progress is not being kept right now.
enum class BivoSavesNotKeptReason {
    // Writing a save file failed: the data folder is read-only, full or unusable. Saving resumes
    // on its own once a write works again.
    WRITE_FAILED,
    // Another copy of the game holds the data folder: this one never writes the save files.
    OTHER_INSTANCE,
};

// What the save manager takes from the game manager: the board chosen on the menus, the place of
// the current match, the environment a new match is built with, and the error reports. The game
// manager implements it; tests use a small fake.
class BivoSaveManagerHost {
public:
    virtual ~BivoSaveManagerHost() = default;

    // The difficulty chosen on the main menu (`selectedDiff`).
    virtual BivoDifficultyType GetSelectedDiff() const = 0;
    // The board chosen on the board selection (`selectedBoardNum`), −1 when none.
    virtual std::int32_t GetSelectedBoardNum() const = 0;

    // Makes the match the game's `currentMatch`, replacing the one before.
    virtual void SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) = 0;
    // What a new match needs from outside (clock, random numbers, toast, analytics).
    virtual BivoMatchEnvironment BuildMatchEnvironment() = 0;

    // A failed platform call (writing a save file, reading one): logged and sent to analytics as
    // "ERROR__" + code with the extra information; the caller carries on.
    virtual void ReportError(const std::string& errorCode, const std::string& extraInfo) = 0;

    // Tells the player, once per outage, that progress cannot be kept right now (the game
    // manager shows it as a toast). Called while a board is open or just before one opens, so
    // that the match screen shows it.
    virtual void ShowSavesNotKept(BivoSavesNotKeptReason /*reason*/) {}
};

}  // namespace bivo
