/*
 * Carries a board order to a background job as text and brings the finished board back to the
 * requester's callback. Request encodes the order and posts it. The job decodes that text and runs
 * MakeBoardLine, which tries one layout after another until one is accepted. The answer reaches
 * the callback once the owner calls DeliverFinished. The constructor registers the job under the
 * same name that Request posts to, so registration precedes a maker's first request.
 */
#include "solver/board_maker.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "model/board_raw.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"

namespace bivo {

namespace {

std::string MakeBoardJob(const std::string& input) {
    return BivoBoardMaker::MakeBoardLine(BivoBoardMaker::DecodeOrder(input));
}

// The whole part must be one number in the range of T. For "12x" from_chars stops at the x, so ptr
// falls short of the end and the order is refused; an empty part is refused too. A minus sign
// passes for the signed fields (size may be -1) but not for the unsigned seed.
template <typename T>
T ReadNumber(std::string_view text, const std::string& whole) {
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        throw std::invalid_argument("Bad board order: " + whole);
    }
    return value;
}

}  // namespace

BivoBoardMaker::BivoBoardMaker() {
    RegisterJob();
}

void BivoBoardMaker::RegisterJob() {
    RegisterBackgroundJob(JOB_NAME, &MakeBoardJob);
}

std::string BivoBoardMaker::EncodeOrder(const BivoBoardOrder& order) {
    return BivoDifficultyTypeMethods::GetStringOfType(order.diff) + ";" +
           std::to_string(order.boardNum) + ";" + std::to_string(order.size) + ";" +
           std::to_string(order.seed);
}

BivoBoardOrder BivoBoardMaker::DecodeOrder(const std::string& text) {
    std::string_view parts[4];
    std::size_t start = 0;
    // The first three parts end at a semicolon and the fourth takes all the rest, so a surplus
    // semicolon ends up in the seed text and fails in ReadNumber.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(';', start) : text.size();
        if (end == std::string::npos) {
            throw std::invalid_argument("Bad board order: " + text);
        }
        parts[i] = std::string_view(text).substr(start, end - start);
        start = end + 1;
    }
    BivoBoardOrder order;
    // An unknown difficulty name is reported like other broken parts: one exception type, with the
    // whole order in the message.
    try {
        order.diff = BivoDifficultyTypeMethods::GetTypeFromString(parts[0]);
    } catch (const std::exception&) {
        throw std::invalid_argument("Bad board order: " + text);
    }
    order.boardNum = ReadNumber<std::int32_t>(parts[1], text);
    order.size = ReadNumber<std::int32_t>(parts[2], text);
    order.seed = ReadNumber<std::uint64_t>(parts[3], text);
    return order;
}

std::string BivoBoardMaker::MakeBoardLine(const BivoBoardOrder& order) {
    BivoBoardgenRandom random;
    BivoBoardGenerator generator(random);
    const std::int32_t diffNum = BivoDifficultyTypeMethods::GetDiffNumFromType(order.diff);
    // The loop has no limit of its own: it ends with an accepted layout or an exception from a
    // call. Reseeding from k before each layout keeps an attempt independent of how many numbers
    // the earlier ones drew.
    for (std::uint64_t k = 0;; ++k) {
        random.Reseed(BivoBoardgenRandom::AttemptSeed(order.seed, diffNum, order.boardNum, k));
        const BivoGeneratedLayout layout =
            generator.GenerateLayout(order.diff, order.boardNum, order.size, false);
        if (BivoBoardGenerator::IsLayoutAccepted(layout)) {
            return BivoBoardGenerator::BuildBoard(order.diff, order.boardNum, layout)
                ->BuildTextLine();
        }
    }
}

void BivoBoardMaker::Request(const BivoBoardOrder& order, OnBoard onBoard) {
    jobs_.Post(JOB_NAME, EncodeOrder(order),
               [order, onBoard = std::move(onBoard)](const BackgroundJobAnswer& answer) {
                   if (onBoard) {
                       onBoard(order, BivoMadeBoard{answer.output, answer.error});
                   }
               });
}

void BivoBoardMaker::DeliverFinished() {
    jobs_.DeliverFinished();
}

std::size_t BivoBoardMaker::Pending() const {
    return jobs_.Pending();
}

}  // namespace bivo
