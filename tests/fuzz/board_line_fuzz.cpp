// Any text fed to the board-line reader either becomes a board whose arrays parse, or fails with
// one of the reader's own errors; it never crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "model/board_raw.h"
#include "platform/core/game_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    try {
        auto board = bivo::BivoStaticBoardRaw::BuildFromTextLine(line, false);
        board->GetArraysOrParseIfNeeded(true);
        board->BuildTextLine();
        board->GetArraysOrParseIfNeeded(false);
        board->BuildTextLine();
    } catch (const bivo::GameError&) {
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
