#pragma once
// The ranges of colour that people's skin, hair, lips and brows have, and which texels of the skin layout show
// which of them. Colours are judged as the program shows them: the texture value clamped and raised by the
// default texture gamma, then split into brightness and chroma (the full-range luma and chroma of digital
// video). The skin's chroma box is the one published for detecting skin in photographs of people of every
// complexion (Cb 77..127, Cr 133..173), its limits next to grey closing in on grey in proportion to the luma
// below 40, as any hue's chroma does in the dark; hair and brows may be any shade from black through browns, blonds and
// reds to grey and white, but never bluer nor greener than grey (below a luma of 20 they are black, whatever
// hue is left); lips are redder than skin. Irises run from pale blues and greys through greens and hazels to browns
// and near black: never as orange as amber glass (Cb below 98) nor as blue as paint (Cb above 160, Cr below 100).
#include "modelgen/common/ColourImage.h"
#include "modelgen/paint/TexelSurface.h"

#include <string>
#include <vector>

struct Chroma {
    double luma = 0.0, cb = 128.0, cr = 128.0;
};

// The texture value as the program shows it at its default gamma, as luma and chroma.
Chroma shownChroma(const modelgen::Rgb& texture);

// A shown colour in CIELAB (D65 white), taking the screen's values as sRGB: the space in which people's skin
// colours are published, as lightness L*, hue angle atan2(b*, a*) and chroma hypot(a*, b*).
struct Lab {
    double lightness = 0.0, a = 0.0, b = 0.0;
    double hueDegrees() const;
    double chroma() const;
};
Lab shownLab(const Chroma& shown);

struct ColourRange {
    const char* region;
    double lumaLow, lumaHigh, cbLow, cbHigh, crLow, crHigh;
    bool holds(const Chroma& c) const;
    // The range's chroma whatever the luma: the hue a face keeps when the Generate page's colour caricature takes
    // it far past any person's lightness. Towards white, as towards black, the limits next to grey close in on it
    // (within a step of the display's 8 bits); paler than any skin (luma above 240) a colour reads as white.
    bool holdsHue(const Chroma& c) const;
    std::string describe(const Chroma& c) const;
};

enum class Feature { skin, hair, lips, brows, irises };

// The range each feature must keep, by Feature.
const ColourRange& rangeOf(Feature feature);

// The texels of the skin layout that show one feature throughout, row-major indices. Skin leaves out the
// nostrils, the ears' canals, the lids' margins and the hairline's edge, whose paint is their own. The program shows
// the irises from the eye texture, so none of the skin layout's texels counts for them.
std::vector<size_t> texelsShowing(const modelgen::TexelSurface& surface, Feature feature);

// The texels of an eye texture of `side` texels that show the iris, between the pupil's edge and the dark ring round
// the iris, row-major indices.
std::vector<size_t> irisTexels(int side);
