#pragma once
// The description of the running Windows version that internal-error reports carry.

#include <cstdint>
#include <functional>
#include <string>

// What the system told us about its version; the registry is asked only where the
// description needs it, through the two queries.
struct OsVersionFacts {
    bool known = false;    // a version record was obtained
    bool extended = false; // the record includes product type and suite mask
    uint32_t platformId = 0;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t buildNumber = 0;
    std::string servicePack;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;
    std::function<std::string()> registryProductType; // "ProductType" of ProductOptions, may be empty
    std::function<bool()> sp6aHotfixInstalled;        // the Q246009 hotfix key opens
};

std::string describeOsVersion(const OsVersionFacts& facts);

// describeOsVersion on the running system.
std::string osVersionText();
