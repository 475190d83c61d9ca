#pragma once
// Minimal PNG writer (8-bit RGB, stored deflate blocks) for looking at generated faces and textures.
#include <cstdint>
#include <string>
#include <vector>

namespace modelgen {

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb);
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace modelgen
