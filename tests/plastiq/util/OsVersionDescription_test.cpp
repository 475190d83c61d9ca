/*
 * Pins describeOsVersion's text for hand-built version facts, one table row per family, edition
 * and service pack, and checks the unknown case and the running system's text. Each row fills an
 * OsVersionFacts with the same build number and hands over the registry product type and the
 * hotfix answer as functions returning the row's values.
 */
#include "plastiq/util/OsVersionText.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the facts fed in and the exact text expected, including the doubled spaces
// left where the service pack is empty and the empty text for the two platforms that yield none.
struct OsCase {
    uint32_t platform;
    uint32_t major;
    uint32_t minor;
    const char* servicePack;
    bool extended;
    uint8_t productType;
    uint16_t suite;
    const char* registryProductType;
    bool hotfix;
    const char* expected;
};

TEST(OsVersionDescriptionTest, DescribesEachFamilyEditionAndServicePack)
{
    // Build 0x0A280A28: only its low 16 bits (2600) are shown.
    const OsCase cases[] = {
        {0, 3, 11, "", true, 0, 0, "", false, "Microsoft Win32s\n"},
        {1, 4, 0, " C", true, 0, 0, "", false, "Microsoft Windows 95 OSR2 "},
        {1, 4, 0, " A", true, 0, 0, "", false, "Microsoft Windows 95 "},
        {1, 4, 10, " A", true, 0, 0, "", false, "Microsoft Windows 98 SE "},
        {1, 4, 90, "", true, 0, 0, "", false, "Microsoft Windows Millennium Edition\n"},
        {1, 5, 0, "", true, 0, 0, "", false, ""},
        {7, 5, 1, "", true, 1, 0, "", false, ""},
        {2, 5, 1, "Service Pack 2", true, 1, 0x0200, "", false,
         "Microsoft Windows XP Home Edition Service Pack 2 (Build 2600)\n"},
        {2, 5, 1, "", true, 1, 0, "", false, "Microsoft Windows XP Professional  (Build 2600)\n"},
        {2, 5, 2, "", true, 3, 0x0082, "", false,
         "Microsoft Windows Server 2003 family, Datacenter Edition  (Build 2600)\n"},
        {2, 5, 2, "", true, 3, 0x0002, "", false,
         "Microsoft Windows Server 2003 family, Enterprise Edition  (Build 2600)\n"},
        {2, 5, 2, "", true, 3, 0x0400, "", false, "Microsoft Windows Server 2003 family, Web Edition  (Build 2600)\n"},
        {2, 5, 2, "", true, 3, 0x0410, "", false,
         "Microsoft Windows Server 2003 family, Standard Edition  (Build 2600)\n"},
        {2, 5, 0, "SP4", true, 3, 0x0002, "", false, "Microsoft Windows 2000 Advanced Server SP4 (Build 2600)\n"},
        {2, 5, 0, "", true, 3, 0x0080, "", false, "Microsoft Windows 2000 Datacenter Server  (Build 2600)\n"},
        {2, 5, 0, "", true, 2, 0, "", false, "Microsoft Windows 2000  (Build 2600)\n"},
        {2, 4, 0, "service pack 6", true, 1, 0, "", true,
         "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 2600)\n"},
        {2, 4, 0, "Service Pack 6", true, 3, 0x0002, "", false,
         "Microsoft Windows NT Server 4.0, Enterprise Edition Service Pack 6 (Build 2600)\n"},
        {2, 6, 1, "Service Pack 1", true, 1, 0, "", false, "Professional Service Pack 1 (Build 2600)\n"},
        {2, 4, 0, "Service Pack 3", false, 0, 0, "lanmannt", false,
         "Microsoft Windows NT Server 4.0Service Pack 3 (Build 2600)\n"},
        {2, 3, 51, "", false, 0, 0, "", false, "Microsoft Windows NT 3.51 (Build 2600)\n"},
    };
    for (const OsCase& c : cases) {
        OsVersionFacts facts;
        facts.known = true;
        facts.extended = c.extended;
        facts.platformId = c.platform;
        facts.major = c.major;
        facts.minor = c.minor;
        facts.buildNumber = 0x0A280A28u;
        facts.servicePack = c.servicePack;
        facts.productType = c.productType;
        facts.suiteMask = c.suite;
        const std::string registryProductType = c.registryProductType;
        // The string is captured by value, so the function does not refer to the row's pointer.
        facts.registryProductType = [registryProductType] { return registryProductType; };
        facts.sp6aHotfixInstalled = [hotfix = c.hotfix] { return hotfix; };
        // The expected text is streamed as the failure message so a failing row can be told apart.
        EXPECT_EQ(describeOsVersion(facts), c.expected) << c.expected;
    }
}

TEST(OsVersionDescriptionTest, UnknownVersionAndTheRunningSystem)
{
    // Default facts are not marked known, which gives the fixed text.
    EXPECT_EQ(describeOsVersion(OsVersionFacts{}), "Unable to determine OS version.\n");
    // Whatever version Wine reports, an NT system's text ends with its build.
    const std::string running = osVersionText();
    // Only the build suffix and the closing newline are checked, as the rest depends on the system
    // the test runs on.
    EXPECT_NE(running.find(" (Build "), std::string::npos) << running;
    EXPECT_EQ(running.back(), '\n');
}

} // namespace
