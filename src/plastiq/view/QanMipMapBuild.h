#pragma once
// Building a texture chain from an image whose sides are powers of two, and uploading it into
// an OpenGL texture object.

#include "plastiq/image/QimMipMapT.h"

#include <cstdint>

// Levels of halving sides; once the shorter side has reached 1 it stays 1 and those levels are
// left zero (transparent black). An existing chain of the same level-0 size is refilled in place.
void qanBuildMipMap(const QimRgbaImage& image, QimMipMapT<QimRgba8>& chain);

// Binds `name` and uploads the levels from the first whose larger side fits the implementation's
// maximum texture size, as OpenGL levels 0, 1, 2, ... With levelsDefined the texture object
// already holds levels of these sizes and only their texels are replaced, which spares the
// implementation a new allocation per level.
void qanUploadMipLevels(uint32_t name, const QimMipMapT<QimRgba8>& chain, int maxTextureSize,
                        bool levelsDefined = false);

// Binds `name` and gives it the sampling of every chain the view draws: repeated at the edges,
// blended within a level and between levels. OpenGL keeps these settings in the texture object
// bound at the time, so each texture gets them itself, whatever was bound before.
void qanSetMipMapSampling(uint32_t name);
