#pragma once
// Small TRI meshes written by the tests themselves, and the surfaces loaded from them.

#include "modelfiles/TriWriter.h"
#include "ravelfit/core/diagnostics/MvOut.h"
#include "ravelfit/model/QanSurface.h"

#include <gtest/gtest.h>

#include <string>

// Five vertices in a plane z = 3 around their mean (1, 5, 3): the centre, then +x, -x, +y, -y
// (offsets 1, 1, 2, 2); three triangles fanning from the centre.
inline modelfiles::TriContent fanMesh()
{
    modelfiles::TriContent mesh;
    mesh.vertices = {{1, 5, 3}, {2, 5, 3}, {0, 5, 3}, {1, 7, 3}, {1, 3, 3}};
    mesh.triangles = {{0, 1, 3}, {0, 3, 2}, {0, 2, 4}};
    return mesh;
}

inline QanSurface loadedSurface(const modelfiles::TriContent& content, const std::string& path)
{
    EXPECT_TRUE(modelfiles::writeTriFile(path, content));
    QanSurface surface;
    EXPECT_TRUE(qanLoadSurface(path, surface));
    return surface;
}

// Keeps the loaders' summary lines off the console while alive, so that a test can compare the
// console text of a failed check alone.
class QuietLog {
public:
    QuietLog() { mvout.logToConsole(false); }
    ~QuietLog() { mvout.logToConsole(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};
