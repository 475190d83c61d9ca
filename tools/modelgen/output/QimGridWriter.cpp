/*
 * Writes a grid through LeBytes: an eight-character tag, width, height and twelve zero words, then
 * two floats per cell in stored order.
 */
#include "QimGridWriter.h"

#include "modelfiles/LeBytes.h"

namespace modelgen {

bool writeQimGrid(const std::string& path, const QimGrid& grid)
{
    modelfiles::LeBytes out;
    out.text("QIMFF001");
    out.i32(grid.width);
    out.i32(grid.height);
    constexpr int kUnusedHeaderWords = 12; // 48 bytes
    for (int k = 0; k < kUnusedHeaderWords; ++k)
        out.u32(0);
    for (const auto& cell : grid.cells) {
        out.f32(cell[0]);
        out.f32(cell[1]);
    }
    return modelfiles::writeFileBytes(path, out.bytes());
}

} // namespace modelgen
