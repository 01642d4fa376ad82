#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bivo {

// A lines x cols grid stored row by row; grid(line, col). Callers check the bounds.
template <typename T>
class BivoGrid {
public:
    BivoGrid() = default;
    BivoGrid(std::int32_t lines, std::int32_t cols, const T& value)
        : lines_(lines),
          cols_(cols),
          cells_(lines > 0 && cols > 0
                     ? static_cast<std::size_t>(lines) * static_cast<std::size_t>(cols)
                     : 0,
                 Cell{value}) {}

    std::int32_t Lines() const { return lines_; }
    std::int32_t Cols() const { return cols_; }

    const T& operator()(std::int32_t line, std::int32_t col) const {
        return cells_[static_cast<std::size_t>(line * cols_ + col)].value;
    }
    T& operator()(std::int32_t line, std::int32_t col) {
        return cells_[static_cast<std::size_t>(line * cols_ + col)].value;
    }
    // Square by square index, row by row.
    const T& operator[](std::size_t index) const { return cells_[index].value; }
    std::size_t Size() const { return cells_.size(); }

    void Fill(const T& value) { cells_.assign(cells_.size(), Cell{value}); }

    bool operator==(const BivoGrid& other) const = default;

private:
    // Wrapped so that a grid of bool hands out real references.
    struct Cell {
        T value;
        bool operator==(const Cell& other) const = default;
    };
    std::int32_t lines_ = 0;
    std::int32_t cols_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace bivo
