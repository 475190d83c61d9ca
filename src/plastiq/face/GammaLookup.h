#pragma once
// The texture's gamma: a float colour value through the 256-entry gamma table, interpolated.

#include "plastiq/image/QimImgT.h"

#include <array>

// The gamma table's value at v (clamped to [0, 254.99]) with linear interpolation, written into
// one channel of a texture pixel.
class QanGammaLookup {
public:
    QanGammaLookup(const unsigned char (&table)[256], int channel) : table_(table), channel_(channel) {}
    unsigned char operator()(float v) const;
    void operator()(float v, QimRgba8& pixel) const;

private:
    const unsigned char (&table_)[256];
    int channel_;
};

// The three colour planes (red, green, blue) through the gamma lookup into the colour bytes of
// the image, which has the planes' size; alpha is left alone. Every byte is the one
// QanGammaLookup gives for its value.
void qanMapPlanesThroughGamma(const unsigned char (&table)[256], const std::array<QimFloatImage, 3>& planes,
                              QimRgbaImage& image);
// The same for the rows [firstRow, endRow) alone; two threads may map different rows of one image
// whose pixels it owns alone.
void qanMapPlaneRowsThroughGamma(const unsigned char (&table)[256], const std::array<QimFloatImage, 3>& planes,
                                 QimRgbaImage& image, int firstRow, int endRow);
