#pragma once
// Small software renderer for looking at generated heads: perspective, depth buffer, bilinear
// texture, one key light and a fill light. Natural frame of the generator (y up, z to the viewer).
#include "modelgen/common/ColourImage.h"
#include "modelgen/mesh/HeadMesh.h"

#include <vector>

namespace modelgen {

struct PreviewPart {
    const std::vector<Vec3>* positions = nullptr; // current geometry of the part
    const MeshPart* mesh = nullptr;               // triangles and texture coordinates
    const ColourImage* texture = nullptr;
};

struct PreviewView {
    int width = 360;
    int height = 440;
    double yawDegrees = 0.0; // head turned to its left for positive values
    double pitchDegrees = 0.0;
    Vec3 lookAt{0.0, -3.5, 0.0}; // the point in the middle of the picture
    double halfHeight = 15.0;    // centimetres from the middle to the top of the picture
    bool edges = false;          // draw the triangles' edges, to see how the mesh lies
    // The program's own default light instead of the key and fill lights: ambient 0.4 and one light of
    // 0.6 from the viewer, over the texture through the program's default gamma.
    bool programLight = false;
};

ColourImage renderPreview(const std::vector<PreviewPart>& parts, const PreviewView& view);

} // namespace modelgen
