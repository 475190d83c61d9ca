/*
 * Maps each CommonCheck raised by the common code to its assertion id and hands it to
 * mvAssertFailed. That call prints, logs and throws, so no case reaches the next one even without
 * a break.
 */
#include "common/CommonCheck.h"

#include "ravelfit/core/diagnostics/MvAssert.h"

void commonCheckFailed(CommonCheck check)
{
    switch (check) {
    case CommonCheck::LastErrorDetailTooLong:
        mvAssertFailed(mvid::lastErrorDetailTooLong);
    case CommonCheck::BinaryFileSignatureLength:
        mvAssertFailed(mvid::binaryFileSignatureLength);
    case CommonCheck::BinaryFileSetSignatureLength:
        mvAssertFailed(mvid::binaryFileSetSignatureLength);
    case CommonCheck::BinaryFileSetSignatureWhileOpen:
        mvAssertFailed(mvid::binaryFileSetSignatureWhileOpen);
    case CommonCheck::BinaryFileAtEndNotOpen:
        mvAssertFailed(mvid::binaryFileAtEndNotOpen);
    case CommonCheck::Log2OfZero:
        mvAssertFailed(mvid::powerOf2Zero);
    case CommonCheck::SplitPathBaseOrder:
        mvAssertFailed(mvid::splitPathBaseOrder);
    }
}
