/*
 * Builds dense symmetric matrices from a scaled identity plus weighted outer products, raises them
 * to a power through JAMA's eigen-decomposition, and cuts out diagonal blocks or copies them to
 * floats.
 */
#include "SymmetricMatrix.h"

#include <tnt/tnt.h>
#include <jama/jama_eig.h>

#include <cmath>
#include <stdexcept>

namespace modelgen {

SymmetricMatrix::SymmetricMatrix(int size, double diagonal) : n(size), values(static_cast<size_t>(size) * size, 0.0)
{
    for (int i = 0; i < n; ++i)
        at(i, i) = diagonal;
}

void SymmetricMatrix::addOuter(const std::vector<double>& v, double weight)
{
    // Both triangles get the same weight x v[r] x v[c], so symmetry is kept; v needs at least n
    // entries.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            at(r, c) += weight * v[r] * v[c];
}

SymmetricMatrix symmetricPower(const SymmetricMatrix& m, double power)
{
    // M = V diag(lambda) V^T, so M^p = V diag(lambda^p) V^T.
    TNT::Array2D<double> a(m.n, m.n);
    for (int r = 0; r < m.n; ++r)
        for (int c = 0; c < m.n; ++c)
            a[r][c] = m.at(r, c);
    JAMA::Eigenvalue<double> eig(a);
    TNT::Array2D<double> v;
    TNT::Array1D<double> lambda;
    eig.getV(v);
    eig.getRealEigenvalues(lambda);
    // Starts at zero and sums each eigenvector's outer product weighted by lambda^power: power
    // -0.5 turns eigenvalue 4 into 0.5.
    SymmetricMatrix out(m.n);
    for (int k = 0; k < m.n; ++k) {
        // Written negated so that a NaN eigenvalue throws as well as a zero or negative one.
        if (!(lambda[k] > 0.0))
            throw std::runtime_error("covariance is not positive definite");
        const double w = std::pow(lambda[k], power);
        for (int r = 0; r < m.n; ++r)
            for (int c = 0; c < m.n; ++c)
                out.at(r, c) += w * v[r][k] * v[c][k];
    }
    return out;
}

SymmetricMatrix block(const SymmetricMatrix& m, int first, int size)
{
    SymmetricMatrix out(size);
    // Needs first + size <= n.
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            out.at(r, c) = m.at(first + r, first + c);
    return out;
}

std::vector<float> toFloats(const SymmetricMatrix& m)
{
    // Copies all n x n row-major entries, narrowed to float.
    return std::vector<float>(m.values.begin(), m.values.end());
}

} // namespace modelgen
