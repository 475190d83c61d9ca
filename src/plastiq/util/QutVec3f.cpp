/*
 * Prints the vector with temporary stream settings; the caller's flags and precision are saved
 * first and put back afterwards.
 */
#include "plastiq/util/QutVec3f.h"

std::ostream& operator<<(std::ostream& out, const QutVec3f& v)
{
    const std::ios_base::fmtflags flags = out.flags();
    const std::streamsize precision = out.precision();
    out.setf(std::ios_base::fixed, std::ios_base::floatfield);
    out.setf(std::ios_base::showpos);
    out.precision(4);
    out << '(' << v.x << ',' << v.y << ',' << v.z << ')';
    out.flags(flags);
    out.precision(precision);
    return out;
}
