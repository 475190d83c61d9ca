#pragma once
// Writer of texture-coordinate grid files ("QIMFF001", ".qim"): a grid of (u, v) cells, row 0
// first; (-1, -1) marks a cell without a coordinate. The project has a reader but no writer.
#include <array>
#include <string>
#include <vector>

namespace modelgen {

struct QimGrid {
    int width = 0;  // cells per row
    int height = 0; // rows
    std::vector<std::array<float, 2>> cells;
};

bool writeQimGrid(const std::string& path, const QimGrid& grid);

} // namespace modelgen
