#pragma once
// Dense symmetric matrices for the population statistics: n x n, row-major, double precision.
#include <cstddef>
#include <vector>

namespace modelgen {

struct SymmetricMatrix {
    int n = 0;
    std::vector<double> values; // n x n, row-major

    explicit SymmetricMatrix(int size = 0, double diagonal = 0.0);
    double& at(int r, int c) { return values[static_cast<std::size_t>(r) * n + c]; }
    double at(int r, int c) const { return values[static_cast<std::size_t>(r) * n + c]; }
    // this += weight x v v^T
    void addOuter(const std::vector<double>& v, double weight);
};

// M^power through the eigen-decomposition; every eigenvalue must be positive.
SymmetricMatrix symmetricPower(const SymmetricMatrix& m, double power);

// The top-left block [first, first + size) on both axes.
SymmetricMatrix block(const SymmetricMatrix& m, int first, int size);

std::vector<float> toFloats(const SymmetricMatrix& m);

} // namespace modelgen
