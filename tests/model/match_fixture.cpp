/*
 * Puts a match into a chosen position and draws it back as text. MatchWithState builds the board
 * from an answer drawing, then MarkSquares toggles squares until they look like a second drawing.
 * DrawMatch writes the same letters in the other direction, so its result can be compared with
 * such a drawing. BoardWithCounts serves tests that need a board whose counts do not come from
 * drawn tents.
 */
#include "match_fixture.h"

#include <stdexcept>

namespace bivo::test {

void MarkSquares(BivoCurrentMatch& match, const std::vector<std::string>& stateRows) {
    for (int l = 0; l < match.numLines; ++l) {
        for (int c = 0; c < match.numCols; ++c) {
            // A drawing smaller than the board throws here through at(); extra rows or columns are
            // ignored.
            const char want =
                stateRows.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(c));
            if (match.HasTreeAt(l, c)) {
                // Trees cannot be toggled into place, so a marks drawing made for another board is
                // stopped at the first tree it lacks.
                if (want != 'T') {
                    throw std::logic_error("state drawing differs from the board's trees");
                }
                continue;
            }
            // Any character other than 'G' and '#' asks for an undecided square.
            const BivoSquareState target = want == 'G'   ? BivoSquareState::GRASS
                                           : want == '#' ? BivoSquareState::TENT
                                                         : BivoSquareState::UNKNOWN;
            // Goes through the match's own toggle handler instead of setting the state. The loop
            // ends only at the target, so repeated toggles must reach each state that a drawing
            // can ask for.
            while (match.GetSquareState(l, c) != target) {
                match.HandleToggleSquare(l, c);
            }
        }
    }
}

std::unique_ptr<BivoCurrentMatch> MatchWithState(TestEnvironment& env,
                                                 const std::vector<std::string>& answerRows,
                                                 const std::vector<std::string>& stateRows,
                                                 BivoDifficultyType diff, int boardNum) {
    // The answer drawing needs a '#' for each tree, as BoardFromRows throws otherwise. The marks
    // drawing is free to leave tents out.
    auto match = BivoCurrentMatch::BuildFromStatic(BoardFromRows(answerRows, diff, boardNum), 0,
                                                   env.Build());
    MarkSquares(*match, stateRows);
    return match;
}

// Reads only the trees from the drawing. The counts are written as given, without being compared
// with the rows.
std::shared_ptr<BivoStaticBoardRaw> BoardWithCounts(const std::vector<std::string>& rows,
                                                    const std::vector<int>& lineCounts,
                                                    const std::vector<int>& colCounts,
                                                    BivoDifficultyType diff, int boardNum) {
    const int cols = static_cast<int>(rows.at(0).size());
    std::string trees;
    int numTrees = 0;
    for (int l = 0; l < static_cast<int>(rows.size()); ++l) {
        for (int c = 0; c < cols; ++c) {
            if (rows[l][c] == 'T') {
                // The old value is tested before the increment: it is 0 for the first tree, which
                // gets no comma, and the total is right after the loop.
                if (numTrees++) {
                    trees += ',';
                }
                trees += std::to_string(l * cols + c);
            }
        }
    }
    const auto join = [](const std::vector<int>& v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) {
                out += ',';
            }
            out += std::to_string(v[i]);
        }
        return out;
    };
    return std::make_shared<BivoStaticBoardRaw>(diff, boardNum, static_cast<int>(rows.size()), cols,
                                                numTrees, true, trees, join(lineCounts),
                                                join(colCounts), "");
}

std::vector<std::string> DrawMatch(const BivoCurrentMatch& match) {
    std::vector<std::string> rows;
    for (int l = 0; l < match.numLines; ++l) {
        std::string row;
        for (int c = 0; c < match.numCols; ++c) {
            // Trees are tested first, as in MarkSquares, so the state is read only for squares
            // that can be marked. A row marked "T.G#" is drawn back as "T.G#".
            if (match.HasTreeAt(l, c)) {
                row += 'T';
            } else {
                const auto s = match.GetSquareState(l, c);
                row += s == BivoSquareState::TENT ? '#' : s == BivoSquareState::GRASS ? 'G' : '.';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bivo::test
