#pragma once
// Every setting of the program, one read and one write per value, under HKEY_CURRENT_USER.
// Each read returns true and sets its output only when the value was read and is usable: a
// value of the wrong type, malformed or out of range reads as absent, so the caller keeps its
// default.

#include <string>
#include <vector>

namespace morvane_keys {
inline constexpr const char* settings = "SOFTWARE\\Orrintal\\Morvane\\3.1";
inline constexpr const char* lighting = "SOFTWARE\\Orrintal\\Morvane\\3.1\\Lighting Options";
inline constexpr const char* likento = "SOFTWARE\\Orrintal\\Morvane\\3.1\\Likento";
inline constexpr const char* recentFiles = "SOFTWARE\\Orrintal\\Morvane\\3.1\\Recent Files";
} // namespace morvane_keys

// The texture gamma the view-options trackbar can set; stored values outside it are not read.
inline constexpr float morvaneMinTextureGamma = 1.5f;
inline constexpr float morvaneMaxTextureGamma = 2.5f;

// Each output is set on its own; true only when all four were read.
bool morvaneReadWindowPos(int* x, int* y, int* width, int* height);
void morvaneWriteWindowPos(int x, int y, int width, int height);
bool morvaneReadSplitterV(int* position);
void morvaneWriteSplitterV(int position);
bool morvaneReadSplitterH(int* position);
void morvaneWriteSplitterH(int position);
// A COLORREF: red in the low byte, the top byte zero.
bool morvaneReadDisplayBg(unsigned long* colour);
void morvaneWriteDisplayBg(unsigned long colour);
bool morvaneReadTextureGamma(float* gamma);
void morvaneWriteTextureGamma(float gamma);

bool morvaneReadLastModelSet(std::string& name);
void morvaneWriteLastModelSet(const std::string& name);
bool morvaneReadVisibleParts(std::vector<std::string>& parts);
void morvaneWriteVisibleParts(const std::vector<std::string>& parts);
bool morvaneReadSavePath(std::string& folder);
void morvaneWriteSavePath(const std::string& folder);
bool morvaneReadOpenPath(std::string& folder);
void morvaneWriteOpenPath(const std::string& folder);

bool morvaneReadLightAmbient(float* level);
void morvaneWriteLightAmbient(float level);
bool morvaneReadLightDiffuse(int light, float* level);
void morvaneWriteLightDiffuse(int light, float level);
bool morvaneReadLightAzimuth(int light, float* degrees);
void morvaneWriteLightAzimuth(int light, float degrees);
bool morvaneReadLightElevation(int light, float* degrees);
void morvaneWriteLightElevation(int light, float degrees);
bool morvaneReadLightEnable(int light, bool* on);
void morvaneWriteLightEnable(int light, bool on);

bool morvaneReadPreserveFacialHair(bool* on);
void morvaneWritePreserveFacialHair(bool on);
bool morvaneReadUseSidePhotoDetail(bool* on);
void morvaneWriteUseSidePhotoDetail(bool on);

// The recent faces, most recent first, in the order the system enumerates the values.
bool morvaneReadRecentFiles(std::vector<std::string>& files);
// Replaces every value of the key with file1, file2, ... in list order.
void morvaneWriteRecentFiles(const std::vector<std::string>& files);

// Text forms of reals and flags as they are stored; exposed for the tests of the edge cases.
std::string morvaneRealText(float value);
bool morvaneParseReal(const std::string& text, float* value);
