/*
 * Turns a failed CommonCheck into the matching internal-error id and hands it to internalError, so
 * every check in the common code is reported through the one internal-error path.
 */
#include "common/CommonCheck.h"

#include "plastiq/util/InternalError.h"

void commonCheckFailed(CommonCheck check)
{
    namespace ids = internal_error_ids;
    // A value with no case falls out of the switch and nothing is reported.
    switch (check) {
    case CommonCheck::LastErrorDetailTooLong:
        return internalError(ids::lastErrorDetailTooLong);
    case CommonCheck::BinaryFileSignatureLength:
        return internalError(ids::binaryFileSignatureLength);
    case CommonCheck::BinaryFileSetSignatureLength:
        return internalError(ids::binaryFileSetSignatureLength);
    case CommonCheck::BinaryFileSetSignatureWhileOpen:
        return internalError(ids::binaryFileSetSignatureWhileOpen);
    case CommonCheck::BinaryFileAtEndNotOpen:
        return internalError(ids::binaryFileAtEndNotOpen);
    case CommonCheck::Log2OfZero:
        return internalError(ids::log2OfZero);
    case CommonCheck::SplitPathBaseOrder:
        return internalError(ids::splitPathBaseOrder);
    }
}
