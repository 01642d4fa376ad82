// Save lines come from files a crash or a full disk may have damaged: any text must either give a
// record or be skipped, and a record's squares must turn into digits without reading past its text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/save_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (auto ongoing = bivo::BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(line)) {
        ongoing->BuildSquareStatesIntArray();
        ongoing->ToMatchSaveData();
    }
    bivo::BivoDynamicBoardFinishedDataRaw::BuildFromTextLine(line);
    return 0;
}
