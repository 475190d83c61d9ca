#pragma once
// The head's own shading, baked into its colour: a viewer that lights the face from the front (the
// program's default light) leaves eye sockets, the sides of the nose and the skin under the jaw as bright
// as the cheek, while a person's skin there is darker because the head itself keeps the light away.
#include "modelgen/mesh/HeadMesh.h"

#include <vector>

namespace modelgen {

// Per skin vertex, how open its sky is: the cosine-weighted share of the hemisphere over the vertex that
// no nearby part of the head (skin or eyes) closes, 1 on open skin. Equal for mirrored vertices.
std::vector<double> skinOpenness(const HeadMesh& mesh);

// The factor by which the skin's colour is darkened at a given openness: 1 on open skin, kept subtle.
double bakedShade(double openness);

} // namespace modelgen
