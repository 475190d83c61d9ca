/*
 * Turns version facts gathered elsewhere into one text naming the Windows product, edition,
 * service pack and build. describeOsVersion picks a describer by platform id. 9x systems are named
 * by minor version and service-pack letter; NT systems join a product name, an edition and a
 * service-pack-and-build part. The registry is reached only through the two function fields of
 * OsVersionFacts, on the paths that need them, so no system call is made here. Unknown facts give
 * a fixed message, and an unknown platform an empty string.
 */
#include "plastiq/util/OsVersionText.h"

#include <cctype>
#include <string>

namespace {

constexpr uint32_t kPlatformWin32s = 0;
constexpr uint32_t kPlatformWindows = 1;
constexpr uint32_t kPlatformNt = 2;

constexpr uint8_t kWorkstation = 1;
constexpr uint8_t kServer = 3;

constexpr uint16_t kSuiteEnterprise = 0x0002;
constexpr uint16_t kSuiteDatacenter = 0x0080;
constexpr uint16_t kSuitePersonal = 0x0200;
constexpr uint16_t kSuiteBlade = 0x0400;

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The letter is the second character: a service pack text of " C" gives 'C', while an empty or
// one-character text gives '\0', which matches no case below.
char servicePackLetter(const OsVersionFacts& facts)
{
    return facts.servicePack.size() > 1 ? facts.servicePack[1] : '\0';
}

std::string describeWindows9x(const OsVersionFacts& facts)
{
    if (facts.major != 4)
        return "";
    const char letter = servicePackLetter(facts);
    switch (facts.minor) {
    case 0:
        return std::string("Microsoft Windows 95 ") + (letter == 'C' || letter == 'B' ? "OSR2 " : "");
    case 10:
        return std::string("Microsoft Windows 98 ") + (letter == 'A' ? "SE " : "");
    case 90:
        return "Microsoft Windows Millennium Edition\n";
    default:
        return "";
    }
}

std::string ntName(const OsVersionFacts& facts)
{
    if (facts.major == 5 && facts.minor == 2)
        return "Microsoft Windows Server 2003 family, ";
    if (facts.major == 5 && facts.minor == 1)
        return "Microsoft Windows XP ";
    if (facts.major == 5 && facts.minor == 0)
        return "Microsoft Windows 2000 ";
    // Any major of 4 or less counts as NT.
    if (facts.major <= 4)
        return "Microsoft Windows NT ";
    return "";
}

std::string ntServerEdition(const OsVersionFacts& facts)
{
    const uint16_t suite = facts.suiteMask;
    if (facts.major == 5 && facts.minor == 2) {
        if (suite & kSuiteDatacenter)
            return "Datacenter Edition ";
        if (suite & kSuiteEnterprise)
            return "Enterprise Edition ";
        // This is an exact match, not a bit test: only a mask with the blade bit alone gives Web
        // Edition, and blade together with any other bit falls to Standard.
        if (suite == kSuiteBlade)
            return "Web Edition ";
        return "Standard Edition ";
    }
    if (facts.major == 5 && facts.minor == 0) {
        if (suite & kSuiteDatacenter)
            return "Datacenter Server ";
        if (suite & kSuiteEnterprise)
            return "Advanced Server ";
        return "Server ";
    }
    // Reached for every server major/minor pair other than 5.2 and 5.0, so a 5.1 server also gets
    // the 4.0 wording.
    return (suite & kSuiteEnterprise) ? "Server 4.0, Enterprise Edition " : "Server 4.0 ";
}

std::string ntEdition(const OsVersionFacts& facts)
{
    if (facts.extended) {
        if (facts.productType == kWorkstation) {
            if (facts.major == 4)
                return "Workstation 4.0 ";
            return (facts.suiteMask & kSuitePersonal) ? "Home Edition " : "Professional ";
        }
        if (facts.productType == kServer)
            return ntServerEdition(facts);
        return "";
    }

    // Old systems without the extended record: the product type comes from the registry.
    const std::string productType = facts.registryProductType ? facts.registryProductType() : "";
    std::string edition;
    if (equalsIgnoringCase(productType, "WINNT"))
        edition = "Workstation ";
    else if (equalsIgnoringCase(productType, "LANMANNT"))
        edition = "Server ";
    else if (equalsIgnoringCase(productType, "SERVERNT"))
        edition = "Advanced Server ";
    return edition + std::to_string(facts.major) + "." + std::to_string(facts.minor);
}

std::string ntServicePackAndBuild(const OsVersionFacts& facts)
{
    // Only the low 16 bits are shown; for example a build field of 0x00010005 shows as 5.
    const std::string build = std::to_string(facts.buildNumber & 0xFFFF);
    // The hotfix query runs only for major 4 with exactly "Service Pack 6" (in any case) and a set
    // function; build 1234 then gives "Service Pack 6a (Build 1234)\n".
    if (facts.major == 4 && equalsIgnoringCase(facts.servicePack, "Service Pack 6") && facts.sp6aHotfixInstalled &&
        facts.sp6aHotfixInstalled())
        return "Service Pack 6a (Build " + build + ")\n";
    return facts.servicePack + " (Build " + build + ")\n";
}

} // namespace

std::string describeOsVersion(const OsVersionFacts& facts)
{
    if (!facts.known)
        return "Unable to determine OS version.\n";
    switch (facts.platformId) {
    case kPlatformWin32s:
        return "Microsoft Win32s\n";
    case kPlatformWindows:
        return describeWindows9x(facts);
    case kPlatformNt:
        return ntName(facts) + ntEdition(facts) + ntServicePackAndBuild(facts);
    default:
        return "";
    }
}
