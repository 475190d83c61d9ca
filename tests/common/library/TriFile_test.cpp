// The library's build of the TRI reader: plain files only.
#include "common/TriFile.h"

#include "common/LastError.h"
#include "modelfiles/TriWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryTriFileTest, ReadsPlainFilesAndRefusesScrambledOnes)
{
    modelfiles::TriContent content;
    content.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    content.triangles = {{0, 1, 2}};
    content.targetMorphs = {{u"Lift", {2}, {{0, 2, 0}}}};
    auto units = modelfiles::encodeTriUnits(content);
    ASSERT_TRUE(modelfiles::writeFileBytes("qd.tri", modelfiles::joinUnits(units)));
    lastErrorClear();
    QanTriMesh mesh;
    // The mesh holds four vertices against three base ones: the single vertex that "Lift" moves is
    // counted past the base.
    ASSERT_TRUE(qanReadTriFile("qd.tri", mesh));
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.baseVertexCount(), 3u);
    EXPECT_EQ(mesh.targetMorphs.at(0).name, "Lift");

    // Setting the sixth byte of the first unit to '1' makes the reader refuse the file as not
    // readable, naming the path, though qanIsTriFile still recognises it.
    units[0][5] = '1';
    ASSERT_TRUE(modelfiles::writeFileBytes("qd.tri", modelfiles::joinUnits(units)));
    EXPECT_FALSE(qanReadTriFile("qd.tri", mesh));
    std::string detail;
    EXPECT_EQ(lastErrorGet(detail), LE_FILE_NOT_READABLE);
    EXPECT_EQ(detail, "qd.tri");
    EXPECT_TRUE(qanIsTriFile("qd.tri"));
    lastErrorClear();
}

} // namespace
