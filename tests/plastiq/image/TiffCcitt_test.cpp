#include "plastiq/image/TiffCcitt.h"

#include <gtest/gtest.h>

namespace {

using plastiq::image::detail::CcittCode;
using plastiq::image::detail::ccittCodes;

// A typing slip in a code table shows up as a code that is a prefix of another, or a
// run missing from the 0..63, 64..2560 sequence.
TEST(TiffCcittCodes, EachColourIsAPrefixFreeCodeOverEveryRun)
{
    for (bool black : {false, true}) {
        const std::vector<CcittCode>& codes = ccittCodes(black);
        ASSERT_EQ(codes.size(), 104u);
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(codes[i].run, i < 64 ? i : 64 * (i - 63)) << "entry " << i;
            for (size_t j = 0; j < codes.size(); ++j) {
                if (i == j || codes[i].length > codes[j].length)
                    continue;
                const unsigned shift = codes[j].length - codes[i].length;
                EXPECT_NE(codes[j].bits >> shift, codes[i].bits)
                    << (black ? "black" : "white") << " run " << codes[i].run << " prefixes run " << codes[j].run;
            }
        }
    }
}

} // namespace
