#include "QimGridWriter.h"

#include "modelfiles/LeBytes.h"

namespace modelgen {

bool writeQimGrid(const std::string& path, const QimGrid& grid)
{
    modelfiles::LeBytes out;
    out.text("QIMFF001");
    out.i32(grid.width);
    out.i32(grid.height);
    for (int k = 0; k < 12; ++k)
        out.u32(0); // 48 unused header bytes
    for (const auto& cell : grid.cells) {
        out.f32(cell[0]);
        out.f32(cell[1]);
    }
    return modelfiles::writeFileBytes(path, out.bytes());
}

} // namespace modelgen
