/*
 * Reads a part's material keys from its keyword file, and gives the drawing hooks empty bodies, so
 * a part without OpenGL reports successful initialisation and draws nothing.
 */
#include "plastiq/face/SurfMix.h"

void QanSurfMixC::readMaterial(const QutKeywordFileC& keywords)
{
    double value = 0.0;
    if (keywords.getShininess(value))
        material_.shininess = float(value);
    if (keywords.getFresnelLow(value))
        material_.fresnelLow = float(value);
    if (keywords.getFresnelHigh(value))
        material_.fresnelHigh = float(value);
    material_.alphaRender = keywords.hasAlphaRender();
    // Only a positive value sets two-sidedness; nothing here clears it, so a later read cannot
    // undo it.
    if (keywords.getNumber("RENDER2SIDED", value) && value > 0.0)
        material_.twoSided = true;
}

bool QanSurfMixC::initGl(int32_t)
{
    return true;
}

void QanSurfMixC::render(bool, bool, bool, bool, bool)
{}

void QanSurfMixC::buildSpecularMap(float, float, float, const std::vector<QanLight>&)
{}
