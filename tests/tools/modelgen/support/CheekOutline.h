#pragma once
// The far cheek's outline as the program's view first shows a face: turned 20 degrees (0.35 rad) towards the
// subject's right and looked at from 11.5 degrees (0.2 rad) above, so that the subject's left cheek makes the
// outline on the right of the picture. From the row of the cheekbone down to the row of the jaw's angle a real
// face's outline runs nearly straight; a face whose outline sinks in under the cheekbone, with the jaw bulging
// out again below, reads as pinched.
#include "modelgen/mesh/HeadMesh.h"

#include <vector>

class CheekOutlineFinder {
public:
    // The skin's triangles without the far ear's, which stands out of the outline of a face with large or
    // protruding ears as real ears do. The rows are those of vertices that lie at the far cheekbone and at the far
    // angle of the jaw on the mean head, so that they follow a longer or shorter face.
    explicit CheekOutlineFinder(const modelgen::MeshPart& meanSkin);

    // How far the outline between the two rows sinks in at most under a straight line between two of its points,
    // in % of the face's width, the distance between its cheekbones. `skin` holds the face's skin positions.
    double deepestDip(const modelgen::MeshPart& skin) const;

private:
    std::vector<modelgen::Triangle> withoutTheEar_;
    size_t cheekbone_ = 0, cheekboneRight_ = 0, jawAngle_ = 0;
};
