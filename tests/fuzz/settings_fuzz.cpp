// The stored settings and counters as a damaged or hand-edited store may hold them: each key
// absent, any integer or any text (the input says which, key by key). The screens that read them
// run headless on the real game manager: the main menu with its daily reward, the board
// selection of the difficulty the input picks (paged by the stored middle board), a board opened
// from it with the real match screen, and back, for a few seconds each, with no error.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "../menus/menu_fixture.h"
#include "fuzz_support.h"

using namespace bivo;

namespace {

// Reads the input byte by byte; past its end every read gives zeros.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::int32_t Int() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | Byte();
        }
        std::int32_t out;
        std::memcpy(&out, &value, sizeof out);
        return out;
    }
    std::string Text() {
        const std::size_t length = Byte() % 48;
        std::string text;
        for (std::size_t i = 0; i < length && pos_ < size_; ++i) {
            text += static_cast<char>(Byte());
        }
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::vector<std::string> SettingKeys() {
    using P = BivoPrefsManager;
    std::vector<std::string> keys = {
        P::PREF_IS_SOUND_ENABLED,
        P::PREF_OWNED_COINS,
        P::PREF_NUM_MATCHES_FINISHED,
        P::PREF_LAST_ASKED_RATE_GAME,
        P::PREF_NUM_TIMES_ASKED_RATE,
        P::PREF_HAS_RATED_THE_GAME,
        P::PREF_LAST_USER_COUNTRY_CODE,
        P::PREF_MINUTES_PLAYED_WITHOUT_INTERSTITIAL,
        P::PREF_LAST_PLAYED_VIDEO_TYPE,
        P::PREF_LAST_GIVEN_DAILY_REWARD,
        P::PREF_LAST_VIDEO_WATCHED_FOR_DAILY_REWARD_EXTRA_HINTS,
        P::PREF_LAST_VIDEO_WATCHED_MATCH_HINTS,
        P::PREF_USED_TWO_FINGERS_TO_ZOOM,
        P::PREF_USED_TWO_FINGERS_TO_DRAG,
    };
    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        keys.push_back(P::GetKeyPerDiff(P::PREF_NUM_MATCHES_FINISHED_DIFF_, diff));
        keys.push_back(P::GetKeyPerDiff(P::PREF_BOARD_MIDDLE_ELEM_NUMBER_, diff));
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    static const std::vector<std::string> keys = SettingKeys();
    InputReader input(data, size);
    testing::MenuRigOptions options;
    options.realMatchScreen = true;
    options.deviceLanguage = (input.Byte() & 1) != 0 ? "pt" : "en";
    testing::MenuRig rig(options);
    for (const std::string& key : keys) {
        switch (input.Byte() % 3) {
            case 1:
                rig.store->SetInt(key, input.Int());
                break;
            case 2:
                rig.store->SetString(key, input.Text());
                break;
            default:
                break;  // absent
        }
    }
    const BivoDifficultyType diff = BivoDifficultyTypeMethods::enumTypesArray[input.Byte() % 5];
    try {
        rig.Open("SceneMainMenu", 1.0);
        rig.GM().selectedDiff = diff;
        rig.Open("SceneSelBoards", 0.5);
        for (int page = input.Byte() % 3; page > 0; --page) {
            if (rig.IsShown("Canvas/BottomBar/ButtonNextPage")) {
                rig.Tap("Canvas/BottomBar/ButtonNextPage");
            }
        }
        Node& tiles = rig.Find("Canvas/BoardsContainer");
        for (std::size_t i = 0; i < tiles.GetChildCount(); ++i) {
            Node& tile = tiles.GetChild(i);
            if (tile.IsActiveInHierarchy()) {
                rig.H().TapNode(tile);
                break;
            }
        }
        rig.H().StepSeconds(2.0);
        rig.H().PressBack();
        rig.H().StepSeconds(1.0);
    } catch (const std::exception& e) {
        fuzz::Finding("the screens reading the settings", e);
    }
    return 0;
}
