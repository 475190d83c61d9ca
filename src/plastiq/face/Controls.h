#pragma once
// Face controls of a model set: the statistics of the five racial groups that turn attributes
// (age, gender, caricature, asymmetry, race morphs) into moves of the face coefficients, random
// faces, noise and blending. Filled by the control-file reader; does nothing until loaded.

#include "plastiq/face/CoeffSet.h"

#include <array>
#include <cstdint>
#include <string>

class QutBinaryFileC;
class QanReadBudget;

constexpr int kQanGroupCount = 5; // 0 "All Races", 1 "African", 2 "European", 3 "East Asian", 4 "South Asian"

enum QanLinearControlKind { QAN_AGE = 0, QAN_GENDER = 1 };
enum QanCaricatureKind { QAN_CARICATURE = 0, QAN_ASYMMETRY = 1 };

// A slider of the Shape or Colour page: a 1 x n direction over one block.
struct QanNamedControl {
    QanBlock direction;
    std::string name;
    std::wstring wideName;
    bool wideNameFlag = false;
};

using QanFloat2x2 = std::array<float, 4>; // row-major a, b, c, d
using QanFloat2 = std::array<float, 2>;

// 1/(ad - bc) x [d, -b; -c, a], in float.
QanFloat2x2 qanInvert2x2(const QanFloat2x2& m);
QanFloat2 qanMul2x2(const QanFloat2x2& m, const QanFloat2& v);

class QanControlsC {
public:
    // The statistics half of the control file, after the named controls; sizes are gs, ga, ts, ta
    // and `budget` holds the bytes still unread.
    bool read(QutBinaryFileC& file, QanReadBudget& budget, const int32_t sizes[4]);
    bool loaded() const { return loaded_; }

    float linearValue(int group, int control, int channel, const QanCoeffSet& coeffs) const;
    // Moves the channel's symmetric block so that age and gender read the wanted values
    // (age clamped to [15, 65], gender to [-4, 4]).
    void setAgeGender(int group, int channel, const QanFloat2& ageGender, QanCoeffSet& coeffs) const;
    float caricature(int group, int channel, int kind, const QanCoeffSet& coeffs) const;
    void setCaricature(int group, int channel, int kind, float value, QanCoeffSet& coeffs) const;
    float raceMorphValue(int source, int target, const QanCoeffSet& coeffs) const;
    void setRaceMorph(int source, int target, float value, QanCoeffSet& coeffs) const;
    void addNoise(float amount, const QanCoeffSet& in, QanCoeffSet& out) const;
    void blendBlock(int channel, int symmetry, float w, const QanCoeffSet& a, const QanCoeffSet& b,
                    QanCoeffSet& out) const;
    // sexType 0 male, 1 female (gender runs from -4, very male, to 4, very female), 2 either.
    void randomFace(int group, int sexType, QanCoeffSet& out) const;
    void randomGendered(int distribution, QanCoeffSet& out) const;

    bool hasGenderDistributions() const { return !genders_[0].joint.empty(); }

private:
    struct GroupStats {
        QanBlock meanShape, meanTexture, joint, whitenShape, whitenTexture;
    };
    struct LinearControl {
        QanBlock direction;
        float inverseSquaredNorm = 0.0f;
        float offset = 0.0f;
    };
    struct RaceMorph {
        QanBlock shape, texture;
        float inverseSquaredNorm = 0.0f;
        float offset = 0.0f;
    };
    struct AgeGenderBasis {
        QanBlock e1, e2;
        QanFloat2x2 inverseGram{};
    };
    struct GenderDistribution {
        QanBlock meanShape, meanTexture, joint;
    };

    bool readLinearControls(QutBinaryFileC& file);
    bool readRaceMorphs(QutBinaryFileC& file);
    bool readGroupStatistics(QutBinaryFileC& file);
    void deriveAgeGenderBases();
    bool readGenderDistributions(QutBinaryFileC& file);
    bool readBlock(QutBinaryFileC& file, QanBlock& block, uint32_t rows, uint32_t cols);

    const QanBlock& whitening(int group, int channel) const;
    const QanBlock& mean(int group, int channel) const;
    // The symmetric blocks stacked and coloured by `joint`, plus the means.
    void colourNormals(const QanBlock& joint, const QanBlock& meanShape, const QanBlock& meanTexture,
                       QanCoeffSet& out) const;
    void fillNormals(QanCoeffSet& out) const;
    float genderTarget(int group, int sexType, const QanCoeffSet& coeffs) const;

    bool loaded_ = false;
    uint32_t sizes_[4] = {};
    GroupStats groups_[kQanGroupCount];
    LinearControl linear_[kQanGroupCount][2][2];
    RaceMorph race_[kQanGroupCount][kQanGroupCount];
    AgeGenderBasis bases_[kQanGroupCount][2];
    GenderDistribution genders_[2];
};
