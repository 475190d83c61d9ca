/*
 * Throws the MvExceptions for failed variant access; the data gives the wanted type's run-time
 * name, after the held type's name on a type mismatch.
 */
#include "ravelfit/core/graph/MvVariant.h"

#include "ravelfit/core/diagnostics/MvException.h"

void mvThrowVariantEmpty(const std::type_info& wanted)
{
    throw MvException("Variant NULL dereferenced as", wanted.name());
}

void mvThrowVariantIncompatible(const std::string& heldName, const std::type_info& wanted)
{
    throw MvException("Variant incompatible type dereference from/to", heldName + " / " + wanted.name());
}
