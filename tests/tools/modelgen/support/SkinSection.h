#pragma once
// A section of the skin, as its points' places along the section and their heights out of the skin there,
// and the depth of the deepest fold or hollow along it.
#include "modelgen/mesh/HeadMesh.h"

#include <utility>
#include <vector>

using Section = std::vector<std::pair<double, double>>;

// How far a section sinks at most under the straight line between two of its points: the depth of a fold
// or of the crease round a bulge.
double deepestDip(const Section& section);

// The largest change of a section's direction (degrees) between two of its steps that start within `span` of each
// other along it: a sharp ridge or crease turns the section by much over a short span, a soft one by little.
double sharpestTurn(const Section& section, double span);

// A horizontal section of the skin at height y as seen from the front, every millimetre from fromX to toX: x along
// it, z out of the skin.
Section sectionAcrossTheFront(const modelgen::MeshPart& skin, double y, double fromX, double toX);
