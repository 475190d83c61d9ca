/*
 * Fills an OsVersionFacts from the running system and hands it to describeOsVersion. It asks for
 * the extended version record first and, if that fails, for the base one; without either, the
 * facts stay unknown. The registry readers are passed as functions, so the registry is opened only
 * if the description needs them.
 */
#include "plastiq/util/OsVersionText.h"

#include "plastiq/util/QutRegistryStore.h"

#include <cstring>

#include <windows.h>

namespace {

std::string readProductTypeValue()
{
    const ScopedRegKey key =
        qutRegOpenKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", KEY_QUERY_VALUE);
    if (!key)
        return "";
    // With 81 bytes and 80 offered, a value that fills the buffer still leaves a terminator;
    // strnlen stops at the returned size.
    char value[81] = {};
    DWORD size = 80;
    const LONG status =
        RegQueryValueExA(key.get(), "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    return status == ERROR_SUCCESS ? std::string(value, strnlen(value, size)) : "";
}

// The key opening is the whole test; its values are never read.
bool sp6aHotfixKeyOpens()
{
    return static_cast<bool>(qutRegOpenKey(
        HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Hotfix\\Q246009", KEY_QUERY_VALUE));
}

} // namespace

std::string osVersionText()
{
    OsVersionFacts facts;
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    facts.extended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)) != FALSE;
    if (!facts.extended) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
            return describeOsVersion(facts);
    }
    facts.known = true;
    facts.platformId = info.dwPlatformId;
    facts.major = info.dwMajorVersion;
    facts.minor = info.dwMinorVersion;
    facts.buildNumber = info.dwBuildNumber;
    facts.servicePack = std::string(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
    facts.suiteMask = info.wSuiteMask;
    facts.productType = info.wProductType;
    facts.registryProductType = readProductTypeValue;
    facts.sp6aHotfixInstalled = sp6aHotfixKeyOpens;
    return describeOsVersion(facts);
}
