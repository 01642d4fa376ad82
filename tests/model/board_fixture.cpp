/*
 * Turns boards drawn as text rows into the semicolon-separated line that the board parser reads.
 * BoardLineFromRows scans the drawing into tree, tent and count lists, gives each tree a tent of
 * its own, and writes the result. BoardFromRows sends that line through BuildFromTextLine with
 * parsing on, so a drawn board takes the same route as a typed one. LargeBoardRows generates a
 * drawing that can go in at the same entrance.
 */
#include "board_fixture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace bivo::test {

namespace {

std::string Join(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) {
            out += ',';
        }
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace

std::string BoardLineFromRows(const std::vector<std::string>& rows, BivoDifficultyType diff,
                              int boardNum) {
    const int lines = static_cast<int>(rows.size());
    // The first row sets the width and at(0) throws on an empty drawing. Later rows must be at
    // least as long, because rows[l][c] is not range-checked.
    const int cols = static_cast<int>(rows.at(0).size());
    std::vector<int> trees, tents, lineCounts(lines, 0), colCounts(cols, 0);
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < cols; ++c) {
            if (rows[l][c] == 'T') {
                trees.push_back(l * cols + c);
            } else if (rows[l][c] == '#') {
                tents.push_back(l * cols + c);
                ++lineCounts[l];
                ++colCounts[c];
            }
        }
    }
    // Pair trees with tents by augmenting paths (Kuhn's algorithm).
    std::vector<int> tentOwner(tents.size(), -1);
    // Compares lines and columns, not raw indexes: at width 4, squares 3 and 4 are (0,3) and
    // (1,0), which are not neighbours.
    const auto next = [&](int tree, int tent) {
        const int dl = tree / cols - tent / cols, dc = tree % cols - tent % cols;
        return (dl == 0 && (dc == 1 || dc == -1)) || (dc == 0 && (dl == 1 || dl == -1));
    };
    // An owned tent can still be taken if its owner finds another one. The shared seen list stops
    // the recursion from trying a tent twice, so it ends.
    std::function<bool(std::size_t, std::vector<bool>&)> augment = [&](std::size_t t,
                                                                       std::vector<bool>& seen) {
        for (std::size_t k = 0; k < tents.size(); ++k) {
            if (!seen[k] && next(trees[t], tents[k])) {
                seen[k] = true;
                if (tentOwner[k] < 0 || augment(static_cast<std::size_t>(tentOwner[k]), seen)) {
                    tentOwner[k] = static_cast<int>(t);
                    return true;
                }
            }
        }
        return false;
    };
    for (std::size_t t = 0; t < trees.size(); ++t) {
        std::vector<bool> seen(tents.size(), false);
        if (!augment(t, seen)) {
            throw std::logic_error("drawn board has a tree without a tent of its own");
        }
    }
    // Turns tent-to-tree into tree-to-tent order, since answer entry i must belong to tree i.
    std::vector<int> answer(trees.size(), -1);
    for (std::size_t k = 0; k < tents.size(); ++k) {
        if (tentOwner[k] >= 0) {
            answer[static_cast<std::size_t>(tentOwner[k])] = tents[k];
        }
    }
    return std::to_string(static_cast<int>(diff) + 1) + ";" + std::to_string(boardNum) + ";" +
           std::to_string(lines) + ";" + std::to_string(cols) + ";" + std::to_string(trees.size()) +
           ";" + Join(trees) + ";" + Join(lineCounts) + ";" + Join(colCounts) + ";" + Join(answer) +
           ";;;";
}

std::shared_ptr<BivoStaticBoardRaw> BoardFromRows(const std::vector<std::string>& rows,
                                                  BivoDifficultyType diff, int boardNum) {
    return BivoStaticBoardRaw::BuildFromTextLine(BoardLineFromRows(rows, diff, boardNum), true);
}

std::vector<std::string> LargeBoardRows() {
    // Tent places on even lines and columns never touch; each tent's tree sits below it (to its
    // right on the last line). A fixed scatter of 66 of the 288 places stays empty.
    std::vector<std::pair<unsigned, int>> places;
    for (int l = 0; l <= 32; l += 2) {
        // The last line stops at column 30 because its trees stand at c + 1. That makes 16 * 17 +
        // 16 = 288 places.
        for (int c = 0; c <= 30 || (l < 32 && c <= 32); c += 2) {
            // Unsigned multiplication wraps, so the sort order, and with it the drawing, is the
            // same on every run.
            places.emplace_back((static_cast<unsigned>(l * 33 + c) * 2654435761u) >> 7, l * 33 + c);
        }
    }
    std::sort(places.begin(), places.end());
    std::vector<std::string> rows(33, std::string(33, '.'));
    for (std::size_t i = 66; i < places.size(); ++i) {
        const int l = places[i].second / 33, c = places[i].second % 33;
        rows[l][c] = '#';
        if (l < 32) {
            rows[l + 1][c] = 'T';
        } else {
            rows[l][c + 1] = 'T';
        }
    }
    return rows;
}

}  // namespace bivo::test
