#pragma once
// The four coefficient blocks that place a face in the statistical model.

#include "plastiq/util/QutMatrixVT.h"

#include <vector>

using QanBlock = QutMatrixVT<float>;

enum QanChannel { QAN_SHAPE = 0, QAN_TEXTURE = 1 };
enum QanSymmetry { QAN_SYMMETRIC = 0, QAN_ASYMMETRIC = 1 };

// Blocks [channel][symmetry], each an n x 1 column; copies are deep. Stored and written in the
// order shape-symmetric, shape-asymmetric, texture-symmetric, texture-asymmetric.
struct QanCoeffSet {
    QanBlock blocks[2][2];

    QanBlock& block(int channel, int symmetry) { return blocks[channel][symmetry]; }
    const QanBlock& block(int channel, int symmetry) const { return blocks[channel][symmetry]; }
    // Block i of the stored order: i = channel x 2 + symmetry.
    QanBlock& block(int index) { return blocks[index / 2][index % 2]; }
    const QanBlock& block(int index) const { return blocks[index / 2][index % 2]; }

    bool operator==(const QanCoeffSet& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (block(i) != other.block(i))
                return false;
        return true;
    }
    bool operator!=(const QanCoeffSet& other) const { return !(*this == other); }
};

// `count` sets with empty blocks: the undo ring's storage.
using QanCoeffSetList = std::vector<QanCoeffSet>;

// A fitted control: value = sum over the four blocks of direction . coefficients + offset.
struct QanCoeffControl {
    float offset = 0.0f;
    float inverseSquaredNorm = 0.0f;
    QanCoeffSet direction;
};

// The Genetic page's variation: a face and its score.
struct QanGeneticVariation {
    QanCoeffSet coeffs;
    float score = 0.0f;
};

// Sum of a[i] x b[i] over the elements both have, accumulated in float.
float qanDot(const QanBlock& a, const QanBlock& b);
float qanSumOfSquares(const QanBlock& a);
// a += s x b (b's elements as a column of a's length).
void qanAddScaled(QanBlock& a, float s, const QanBlock& b);
// An n x 1 zero column.
QanBlock qanZeroColumn(uint32_t n);
