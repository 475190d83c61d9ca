#pragma once
// The layout both morph files share: signature, 14 header words (unused ones 0), then the
// symmetric and the asymmetric morphs.
#include "LeBytes.h"

#include <initializer_list>
#include <vector>

namespace modelfiles {

template <typename Morph, typename EncodeMorph>
Bytes encodeMorphFile(const char* signature, std::initializer_list<uint32_t> header,
                      const std::vector<Morph>& symmetric, const std::vector<Morph>& asymmetric,
                      EncodeMorph encodeMorph)
{
    LeBytes out;
    out.text(signature);
    for (uint32_t word : header)
        out.u32(word);
    for (size_t reserved = header.size(); reserved < 14; ++reserved)
        out.u32(0);
    for (const auto* set : {&symmetric, &asymmetric})
        for (const Morph& morph : *set)
            encodeMorph(out, morph);
    return out.take();
}

} // namespace modelfiles
