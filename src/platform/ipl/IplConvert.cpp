#include "platform/ipl/IplStatus.h"
#include "platform/ipl/ipl.h"

using platform::detail::setIplStatus;

void iplConvert(const IplImage* source, IplImage* target)
{
    if (!source || !target || !source->imageData || !target->imageData || source->nChannels != 1 ||
        target->nChannels != 1 || target->depth != kIplDepth8u || source->width != target->width ||
        source->height != target->height) {
        setIplStatus(kIplStatusBadArgument);
        return;
    }
    for (int y = 0; y < source->height; ++y) {
        const char* in = source->imageData + size_t(y) * source->widthStep;
        auto* out = reinterpret_cast<unsigned char*>(target->imageData) + size_t(y) * target->widthStep;
        for (int x = 0; x < source->width; ++x) {
            if (source->depth == kIplDepth32f) {
                // Rounded, keeping the low 8 bits as the image layer's own float conversion does.
                out[x] = static_cast<unsigned char>(int(reinterpret_cast<const float*>(in)[x] + 0.5f));
            } else if (source->depth == kIplDepth8u || source->depth == kIplDepth8s) {
                // Signed bytes keep their bit pattern, like the image layer's signed conversion.
                out[x] = static_cast<unsigned char>(in[x]);
            } else {
                setIplStatus(kIplStatusBadArgument);
                return;
            }
        }
    }
    setIplStatus(kIplStatusOk);
}
