/*
 * Gives each usage event a fixed number and converts between an event and its text name. The enum
 * and the name array run in parallel, and both conversions pass the same array to the shared name
 * table. The analytics manager takes the names it sends from here, while the ads code picks an
 * interstitial event by the kind of moment.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// The usage events the game sends; the name sent is the value's name (cut by the name rule).
enum class BivoAnalyticsEvent : std::int32_t {
    SCREEN_MAIN_MENU = 0,
    SCREEN_SELECT_BOARD = 1,
    SCREEN_MATCH = 2,
    SELECT_LANGUAGE_EN = 3,
    SELECT_LANGUAGE_PT = 4,
    SELECT_LANGUAGE_ES = 5,
    MATCH_FINISHED_10 = 6,
    MATCH_FINISHED_20 = 7,
    MATCH_FINISHED_30 = 8,
    MATCH_FINISHED_50 = 9,
    MATCH_FINISHED_100 = 10,
    MATCH_FINISHED_200 = 11,
    MATCH_FINISHED_500 = 12,
    MATCH_FINISHED_1000 = 13,
    STARTED_TUTORIAL_MATCH = 14,
    // The five board events must stay consecutive: SendSelectBoardScreenEvent adds the
    // difficulty's number to this one, so 2 gives 15 + 2 = 17, SCREEN_SELECT_BOARD_HARD.
    SCREEN_SELECT_BOARD_EASY = 15,
    SCREEN_SELECT_BOARD_MEDIUM = 16,
    SCREEN_SELECT_BOARD_HARD = 17,
    SCREEN_SELECT_BOARD_EXTREME = 18,
    SCREEN_SELECT_BOARD_INSANE = 19,
    SELBOARD_SHOW_RATE = 20,
    SHOW_INTERSTITIAL_ON_RESUME = 21,
    SHOW_INTERSTITIAL_MATCH_IDLE = 22,
    SHOW_INTERSTITIAL_BETWEEN_MATCHES = 23,
    SELBOARD_ACCEPT_RATE = 24,
    SELBOARD_REJECT_RATE = 25,
    NO_MORE_HINTS_BUG = 26,
    BUG_FAILED_TO_CREATE_HINT = 27
};

class BivoAnalyticsEventMethods {
public:
    // Entry i names the event numbered i, so entry 20 is SELBOARD_SHOW_RATE. A new event needs its
    // name at the matching position, and the 28 raised here and in both lookups below.
    static constexpr std::array<std::string_view, 28> enumNames = {
        "SCREEN_MAIN_MENU",
        "SCREEN_SELECT_BOARD",
        "SCREEN_MATCH",
        "SELECT_LANGUAGE_EN",
        "SELECT_LANGUAGE_PT",
        "SELECT_LANGUAGE_ES",
        "MATCH_FINISHED_10",
        "MATCH_FINISHED_20",
        "MATCH_FINISHED_30",
        "MATCH_FINISHED_50",
        "MATCH_FINISHED_100",
        "MATCH_FINISHED_200",
        "MATCH_FINISHED_500",
        "MATCH_FINISHED_1000",
        "STARTED_TUTORIAL_MATCH",
        "SCREEN_SELECT_BOARD_EASY",
        "SCREEN_SELECT_BOARD_MEDIUM",
        "SCREEN_SELECT_BOARD_HARD",
        "SCREEN_SELECT_BOARD_EXTREME",
        "SCREEN_SELECT_BOARD_INSANE",
        "SELBOARD_SHOW_RATE",
        "SHOW_INTERSTITIAL_ON_RESUME",
        "SHOW_INTERSTITIAL_MATCH_IDLE",
        "SHOW_INTERSTITIAL_BETWEEN_MATCHES",
        "SELBOARD_ACCEPT_RATE",
        "SELBOARD_REJECT_RATE",
        "NO_MORE_HINTS_BUG",
        "BUG_FAILED_TO_CREATE_HINT"};

    static std::string GetStringOfType(BivoAnalyticsEvent type) {
        return BivoEnumNameTable<BivoAnalyticsEvent, 28>::GetStringOfType(type, enumNames);
    }
    // Exact name; anything else fails with "Unknown type: " + text.
    static BivoAnalyticsEvent GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoAnalyticsEvent, 28>::GetTypeFromString(text, enumNames);
    }
};

}  // namespace bivo
