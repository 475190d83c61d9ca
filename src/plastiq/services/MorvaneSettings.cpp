/*
 * Maps each setting to a named value under one of the morvane_keys paths of HKEY_CURRENT_USER,
 * through the registry layer. Integers and the colour are stored as DWORDs, reals and flags as
 * text, and the visible parts as a REG_MULTI_SZ list. Most reads go through a small private helper
 * for their kind. The colour and gamma reads check their range on a local copy before they set the
 * output.
 */
#include "plastiq/services/MorvaneSettings.h"

#include "plastiq/services/MorvaneRegistry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool readInt(const char* name, int* value)
{
    DWORD stored = 0;
    if (!morvaneRegReadDword(HKEY_CURRENT_USER, morvane_keys::settings, name, &stored))
        return false;
    // Positions left of or above the primary screen are stored as negative numbers.
    *value = static_cast<int>(stored);
    return true;
}

void writeInt(const char* name, int value)
{
    // The inverse of readInt: -100 is stored as 0xFFFFFF9C.
    morvaneRegWriteDword(HKEY_CURRENT_USER, morvane_keys::settings, name, static_cast<DWORD>(value));
}

bool readText(const char* key, const std::string& name, std::string& text)
{
    // Emptied first, so after a failed read the caller sees an empty string rather than its
    // earlier text.
    text.clear();
    return morvaneRegReadText(HKEY_CURRENT_USER, key, name.c_str(), text);
}

void writeText(const char* key, const std::string& name, const std::string& text)
{
    morvaneRegWriteText(HKEY_CURRENT_USER, key, name.c_str(), text);
}

bool readReal(const char* key, const std::string& name, float* value)
{
    std::string text;
    // Both steps must succeed: "1.5" gives 1.5, while "1.5x" or an absent value gives false.
    return readText(key, name, text) && morvaneParseReal(text, value);
}

void writeReal(const char* key, const std::string& name, float value)
{
    writeText(key, name, morvaneRealText(value));
}

// A flag is on when its text starts with '1'; a value without any data counts as not read.
bool readFlag(const char* key, const std::string& name, bool* on)
{
    std::string text;
    if (!readText(key, name, text) || text.empty())
        return false;
    *on = text[0] == '1';
    return true;
}

void writeFlag(const char* key, const std::string& name, bool on)
{
    writeText(key, name, on ? "1" : "0");
}

bool isLight(int light)
{
    // Three lights, indices 0 to 2; only the reads check the index.
    return light >= 0 && light <= 2;
}

} // namespace

std::string morvaneRealText(float value)
{
    char text[64];
    // "%f" writes six decimals, so 2.2f is stored as "2.200000".
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

bool morvaneParseReal(const std::string& text, float* value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtod sets errno on overflow or underflow but never clears it, so errno is reset first.
    errno = 0;
    const double parsed = std::strtod(start, &end);
    // Rejects empty text (nothing consumed), trailing characters such as "2.2 " or "2.2x",
    // out-of-range input flagged through errno, and "inf" or "nan".
    if (end == start || *end != '\0' || errno != 0 || !std::isfinite(parsed))
        return false;
    *value = static_cast<float>(parsed);
    // A double can be finite yet too large for a float: "1e300" becomes float infinity here and is
    // rejected.
    return std::isfinite(*value);
}

bool morvaneReadWindowPos(int* x, int* y, int* width, int* height)
{
    // Each read gets its own line rather than being chained with &&. A missing X therefore does
    // not stop Y, the width and the height from being read.
    const bool readX = readInt("WinPosX", x);
    const bool readY = readInt("WinPosY", y);
    const bool readWidth = readInt("WinWidth", width);
    const bool readHeight = readInt("WinHeight", height);
    return readX && readY && readWidth && readHeight;
}

void morvaneWriteWindowPos(int x, int y, int width, int height)
{
    writeInt("WinPosX", x);
    writeInt("WinPosY", y);
    writeInt("WinWidth", width);
    writeInt("WinHeight", height);
}

bool morvaneReadSplitterV(int* position)
{
    // The value name is spelled as it is stored; any other spelling would not find existing
    // values.
    return readInt("SpliterPosV", position);
}
void morvaneWriteSplitterV(int position)
{
    writeInt("SpliterPosV", position);
}
bool morvaneReadSplitterH(int* position)
{
    return readInt("SpliterPosH", position);
}
void morvaneWriteSplitterH(int position)
{
    writeInt("SpliterPosH", position);
}

bool morvaneReadDisplayBg(unsigned long* colour)
{
    DWORD stored = 0;
    // Anything above 0xFFFFFF has a non-zero top byte and is refused.
    if (!morvaneRegReadDword(HKEY_CURRENT_USER, morvane_keys::settings, "DisplayBG", &stored) || stored > 0xFFFFFF)
        return false;
    *colour = stored;
    return true;
}

void morvaneWriteDisplayBg(unsigned long colour)
{
    morvaneRegWriteDword(HKEY_CURRENT_USER, morvane_keys::settings, "DisplayBG", static_cast<DWORD>(colour));
}

bool morvaneReadTextureGamma(float* gamma)
{
    float stored = 0.0f;
    // Read into a local, so a value outside 1.5 to 2.5, such as 3.0, leaves the caller's gamma
    // untouched.
    if (!readReal(morvane_keys::settings, "TextureGamma", &stored) || stored < morvaneMinTextureGamma ||
        stored > morvaneMaxTextureGamma)
        return false;
    *gamma = stored;
    return true;
}

void morvaneWriteTextureGamma(float gamma)
{
    writeReal(morvane_keys::settings, "TextureGamma", gamma);
}

bool morvaneReadLastModelSet(std::string& name)
{
    return readText(morvane_keys::settings, "LastCSAM", name);
}
void morvaneWriteLastModelSet(const std::string& name)
{
    writeText(morvane_keys::settings, "LastCSAM", name);
}

bool morvaneReadVisibleParts(std::vector<std::string>& parts)
{
    parts.clear();
    std::vector<char> bytes;
    if (!morvaneRegReadString(HKEY_CURRENT_USER, morvane_keys::settings, "SubSAMs", REG_MULTI_SZ, bytes))
        return false;
    // Zero-terminated names up to an empty one or the end of the data.
    size_t at = 0;
    // For example, the bytes "a\0bc\0\0" give {"a", "bc"}. strnlen is bounded by the bytes left,
    // so a last name without its zero still ends at the end of the data. The step past that name
    // then leaves the loop.
    while (at < bytes.size() && bytes[at] != '\0') {
        const size_t length = strnlen(bytes.data() + at, bytes.size() - at);
        parts.emplace_back(bytes.data() + at, length);
        at += length + 1;
    }
    return true;
}

void morvaneWriteVisibleParts(const std::vector<std::string>& parts)
{
    std::vector<char> bytes;
    for (const std::string& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
        bytes.push_back('\0');
    }
    // The list's closing zero: {"a", "bc"} is stored as "a\0bc\0\0", and an empty list as a single
    // zero. A name that is itself empty would end the list on reading.
    bytes.push_back('\0');
    morvaneRegWriteString(HKEY_CURRENT_USER, morvane_keys::settings, "SubSAMs", std::move(bytes), REG_MULTI_SZ);
}

bool morvaneReadSavePath(std::string& folder)
{
    return readText(morvane_keys::settings, "DefFileSavePath", folder);
}
void morvaneWriteSavePath(const std::string& folder)
{
    writeText(morvane_keys::settings, "DefFileSavePath", folder);
}
bool morvaneReadOpenPath(std::string& folder)
{
    return readText(morvane_keys::settings, "DefFileOpenPath", folder);
}
void morvaneWriteOpenPath(const std::string& folder)
{
    writeText(morvane_keys::settings, "DefFileOpenPath", folder);
}

bool morvaneReadLightAmbient(float* level)
{
    return readReal(morvane_keys::lighting, "LightAmbient", level);
}
void morvaneWriteLightAmbient(float level)
{
    writeReal(morvane_keys::lighting, "LightAmbient", level);
}

bool morvaneReadLightDiffuse(int light, float* level)
{
    // An index outside 0 to 2 fails before any registry access; light 1 reads the value
    // "Light1Diffuse".
    return isLight(light) && readReal(morvane_keys::lighting, morvaneLightValueName("Diffuse", light), level);
}
void morvaneWriteLightDiffuse(int light, float level)
{
    // No index check here: the name is built for whatever light is given.
    writeReal(morvane_keys::lighting, morvaneLightValueName("Diffuse", light), level);
}
bool morvaneReadLightAzimuth(int light, float* degrees)
{
    return isLight(light) && readReal(morvane_keys::lighting, morvaneLightValueName("Azimuth", light), degrees);
}
void morvaneWriteLightAzimuth(int light, float degrees)
{
    writeReal(morvane_keys::lighting, morvaneLightValueName("Azimuth", light), degrees);
}
bool morvaneReadLightElevation(int light, float* degrees)
{
    return isLight(light) && readReal(morvane_keys::lighting, morvaneLightValueName("Elevation", light), degrees);
}
void morvaneWriteLightElevation(int light, float degrees)
{
    writeReal(morvane_keys::lighting, morvaneLightValueName("Elevation", light), degrees);
}
bool morvaneReadLightEnable(int light, bool* on)
{
    // Stored as a flag: a text starting with '1' turns the light on.
    return isLight(light) && readFlag(morvane_keys::lighting, morvaneLightValueName("Enable", light), on);
}
void morvaneWriteLightEnable(int light, bool on)
{
    writeFlag(morvane_keys::lighting, morvaneLightValueName("Enable", light), on);
}

bool morvaneReadPreserveFacialHair(bool* on)
{
    // Kept under the Likento key, not the main settings key.
    return readFlag(morvane_keys::likento, "PreserveFacialHair", on);
}
void morvaneWritePreserveFacialHair(bool on)
{
    writeFlag(morvane_keys::likento, "PreserveFacialHair", on);
}
bool morvaneReadUseSidePhotoDetail(bool* on)
{
    return readFlag(morvane_keys::likento, "UseSidePhotoDetail", on);
}
void morvaneWriteUseSidePhotoDetail(bool on)
{
    writeFlag(morvane_keys::likento, "UseSidePhotoDetail", on);
}
