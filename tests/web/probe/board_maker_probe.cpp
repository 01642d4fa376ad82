// A page of the browser tests' own, beside the game's worker module: the game's BivoBoardMaker as
// the web build has it, asked for the boards named in the page's address (?order=DIFF;board;
// size;seed, any number of times); a frame loop delivers them, and each answer is added to
// window.bivoProbe in the order delivered.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "solver/board_maker.h"

namespace {

bivo::BivoBoardMaker* maker = nullptr;

void Frame() {
    maker->DeliverFinished();
}

}  // namespace

int main(int argc, char** argv) {
    static bivo::BivoBoardMaker theMaker;
    maker = &theMaker;
    for (int i = 1; i < argc; ++i) {
        maker->Request(bivo::BivoBoardMaker::DecodeOrder(argv[i]),
                       [](const bivo::BivoBoardOrder& order, const bivo::BivoMadeBoard& made) {
                           const std::string text = bivo::BivoBoardMaker::EncodeOrder(order);
                           EM_ASM(
                               {
                                   window.bivoProbe.push({
                                       order : UTF8ToString($0),
                                       line : UTF8ToString($1),
                                       error : UTF8ToString($2)
                                   });
                               },
                               text.c_str(), made.boardLine.c_str(), made.error.c_str());
                       });
    }
    EM_ASM({ window.bivoProbePending = $0; }, static_cast<int>(maker->Pending()));
    emscripten_set_main_loop(&Frame, 0, true);
    return 0;
}
