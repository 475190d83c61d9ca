/*
 * Helpers that build a test image either from a list of pixels in row order or from a formula of
 * (column, row). They return gtest AssertionResult values, so EXPECT_TRUE prints the reason a
 * check failed. The sizes are compared before any pixel is read, so at() is only called inside
 * both images. imagesEqual scans rows top to bottom and stops at the first pixel where == fails.
 * imagesNear does the same but lets each float channel differ by up to the tolerance.
 */
#pragma once
// Small images built in the tests, and comparisons that name the first differing pixel.

#include "ravelfit/core/image/QimImg.h"
#include "ravelfit/core/image/QimRgba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <vector>

template <typename T>
std::ostream& operator<<(std::ostream& os, const QimRgbaT<T>& p)
{
    // The unary plus promotes unsigned char channels to int, so a byte prints as a number such as
    // 200 rather than as a character; float channels print unchanged.
    return os << '(' << +p.r << ", " << +p.g << ", " << +p.b << ", " << +p.a << ')';
}

using PixelF = QimRgbaT<float>;
using PixelB = QimRgbaT<unsigned char>;
using ImageF = QimImgT<PixelF>;
using ImageB = QimImgT<PixelB>;

// An image of the given size whose pixels, in row order, are `pixels`.
template <typename T>
QimImgT<T> makeImage(unsigned width, unsigned height, std::initializer_list<T> pixels)
{
    QimImgT<T> img(width, height);
    // A count that differs from width times height is recorded as a non-fatal failure, and the
    // copy still goes ahead.
    EXPECT_EQ(pixels.size(), img.pixelCount());
    std::size_t i = 0;
    for (const T& p : pixels)
        img.data()[i++] = p;
    return img;
}

// Pixels from a formula of (column, row), so that images of any size have distinct content.
template <typename T, typename F>
QimImgT<T> makeImage(unsigned width, unsigned height, F pixelAt)
{
    QimImgT<T> img(width, height);
    for (unsigned r = 0; r < height; ++r)
        for (unsigned c = 0; c < width; ++c)
            img.at(c, r) = pixelAt(c, r);
    return img;
}

// This needs only operator== and operator<< on T, so it works for byte, float and RGBA pixels
// alike; equality is exact with no tolerance.
template <typename T>
::testing::AssertionResult imagesEqual(const QimImgT<T>& expected, const QimImgT<T>& actual)
{
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height() << ", expected "
                                             << expected.width() << " x " << expected.height();
    for (unsigned r = 0; r < expected.height(); ++r)
        for (unsigned c = 0; c < expected.width(); ++c)
            if (!(expected.at(c, r) == actual.at(c, r)))
                return ::testing::AssertionFailure() << "pixel (" << c << ", " << r << ") is " << actual.at(c, r)
                                                     << ", expected " << expected.at(c, r);
    return ::testing::AssertionSuccess();
}

// The check is written as !(difference <= tolerance), so a NaN in either pixel makes it fail. For
// example, 10 against 10.0005 with a tolerance of 1e-3 passes.
inline ::testing::AssertionResult pixelNear(const PixelF& expected, const PixelF& actual, float tolerance)
{
    for (unsigned c = 0; c < 4; ++c)
        if (!(std::fabs(expected[c] - actual[c]) <= tolerance))
            return ::testing::AssertionFailure() << actual << ", expected " << expected << " within " << tolerance;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult imagesNear(const ImageF& expected, const ImageF& actual, float tolerance)
{
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height() << ", expected "
                                             << expected.width() << " x " << expected.height();
    for (unsigned r = 0; r < expected.height(); ++r)
        for (unsigned c = 0; c < expected.width(); ++c) {
            ::testing::AssertionResult near = pixelNear(expected.at(c, r), actual.at(c, r), tolerance);
            if (!near)
                return near << " at pixel (" << c << ", " << r << ")";
        }
    return ::testing::AssertionSuccess();
}
