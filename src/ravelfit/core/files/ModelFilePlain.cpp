// The library's model files: plain only, so a scrambled file fails at open.
#include "common/ModelFileOpen.h"

std::unique_ptr<QutBinaryFileC> qanMakeModelFile(const std::string& /*path*/, const char* signature,
                                                 ScrambledFileKind /*kind*/)
{
    return std::make_unique<QutBinaryFileC>(signature);
}
