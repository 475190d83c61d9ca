// A stand-in for Ravelfit.dll with the same seven exports, built under the same name and placed
// beside the Likento tests so that the program under test loads it instead of the library. It
// writes every call with its arguments to a dump file and answers as the test sets it up, all
// through environment variables of the test process (read at each call):
//   RAVELFIT_DOUBLE_DUMP      the dump file, appended to
//   RAVELFIT_DOUBLE_INIT      what mvppInitialize returns once the nine files exist (default 0)
//   RAVELFIT_DOUBLE_FIT       what mvppFitImages returns when not cancelled (default 0)
//   RAVELFIT_DOUBLE_DELAY_MS  how long a fit lasts, polling the callback meanwhile (default 0)
//   RAVELFIT_DOUBLE_STEPS     progress calls a fit makes (default 6)
//   RAVELFIT_DOUBLE_BASIS     "geometry,texture" basis ids of a successful result (default 0,0)
//   RAVELFIT_DOUBLE_TAIL_MS   how long the fit's last stage lasts after its steps, polling no more,
//                             as the library's making of the detail texture does (default 0)
//   RAVELFIT_DOUBLE_DETAIL    a JPEG file whose bytes a successful result carries as its detail
//                             texture (default none)

#define RAVELFIT_BUILDING_DLL
#include "ravelfit/api/Ravelfit.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

MvppCancelCallback storedCallback = nullptr;
bool initialised = false;
// The detail bytes of the last result; the library too keeps them until the next fit.
std::vector<unsigned char> detailBytes;

// The test process sets these with SetEnvironmentVariable, which the C runtime's copy misses.
std::string variable(const char* name)
{
    char text[1024] = {};
    const DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    return length > 0 && length < sizeof text ? text : "";
}

int setting(const char* name, int fallback)
{
    const std::string text = variable(name);
    return text.empty() ? fallback : std::atoi(text.c_str());
}

void dump(const std::string& line)
{
    const std::string path = variable("RAVELFIT_DOUBLE_DUMP");
    if (path.empty())
        return;
    if (FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

bool fileExists(const char* path)
{
    return path != nullptr && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

std::string currentFolder()
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// One line per photograph: size, stride, points and a checksum of the pixels it can read.
std::string describe(int index, const MvppImage& image)
{
    unsigned long long sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width * 4; ++x)
            sum += image.pixels[size_t(y) * size_t(image.rowStride) * 4 + size_t(x)];
    std::string line = "image " + std::to_string(index) + " " + std::to_string(image.width) + "x" +
                       std::to_string(image.height) + " stride " + std::to_string(image.rowStride) + " sum " +
                       std::to_string(sum) + " points";
    for (int i = 0; i < image.pointCount; ++i)
        line += " " + std::to_string(image.pointX[i]) + "," + std::to_string(image.pointY[i]);
    return line;
}

// A fit as the library runs one: progress steps spread over the delay, bare polls in between;
// a cancel asked for after the first step ends it.
bool runCancelled()
{
    const int steps = setting("RAVELFIT_DOUBLE_STEPS", 6);
    const int delay = setting("RAVELFIT_DOUBLE_DELAY_MS", 0);
    const DWORD start = GetTickCount();
    int done = 0;
    while (done < steps || GetTickCount() - start < DWORD(delay)) {
        if (storedCallback != nullptr) {
            if (storedCallback(0) != 0 && done > 0)
                return true;
            if (done < steps && GetTickCount() - start >= DWORD(delay) * DWORD(done) / DWORD(steps)) {
                const int answer = storedCallback(1);
                ++done;
                if (answer != 0 && done > 1)
                    return true;
                continue;
            }
        } else if (done < steps) {
            ++done;
            continue;
        }
        Sleep(5);
    }
    return false;
}

} // namespace

extern "C" {

int32_t mvppInitialize(const char* meshFile, const char* meanTextureFile, const char* geometryModesFile,
                       const char* extraTextureModesFile0, const char* textureModesFile,
                       const char* extraTextureModesFile1, const char* extraTextureModesFile2,
                       const char* fadeImageFile, const char* maskImageFile)
{
    const char* files[] = {meshFile,         meanTextureFile,        geometryModesFile,      extraTextureModesFile0,
                           textureModesFile, extraTextureModesFile1, extraTextureModesFile2, fadeImageFile,
                           maskImageFile};
    std::string line = "initialize in " + currentFolder();
    bool present = true;
    for (const char* file : files) {
        line += std::string(" ") + (file != nullptr ? file : "(null)");
        present = present && fileExists(file);
    }
    dump(line);
    if (initialised)
        return 0;
    if (!present)
        return -3;
    const int code = setting("RAVELFIT_DOUBLE_INIT", 0);
    initialised = code == 0;
    return code;
}

int32_t mvppFitImages(int32_t count, const MvppImage* images, int32_t preserveFacialHair, int32_t sideDetailOff,
                      MvppFitResult* result)
{
    dump("fit count " + std::to_string(count) + " preserve " + std::to_string(preserveFacialHair) + " sideOff " +
         std::to_string(sideDetailOff) + " thread " + std::to_string(GetCurrentThreadId()) + " in " + currentFolder());
    if (count < 1 || count > 5)
        return -1;
    if (!initialised)
        return -2;
    for (int i = 0; i < count; ++i)
        dump(describe(i, images[i]));
    if (runCancelled()) {
        dump("cancelled");
        return -7;
    }
    Sleep(DWORD(setting("RAVELFIT_DOUBLE_TAIL_MS", 0)));
    const int code = setting("RAVELFIT_DOUBLE_FIT", 0);
    if (code != 0)
        return code;
    unsigned geometry = 0;
    unsigned texture = 0;
    std::sscanf(variable("RAVELFIT_DOUBLE_BASIS").c_str(), "%u,%u", &geometry, &texture);
    result->geometryBasisId = geometry;
    result->textureBasisId = texture;
    // A face clearly unlike the average: the first shape and colour modes far out.
    for (int i = 0; i < 50; ++i) {
        result->symmetricShape[i] = i < 3 ? 2.0f : 0.0f;
        result->symmetricTexture[i] = i < 3 ? -2.0f : 0.0f;
    }
    for (float& value : result->asymmetricShape)
        value = 0.0f;
    std::ifstream detail(variable("RAVELFIT_DOUBLE_DETAIL"), std::ios::binary);
    detailBytes.assign(std::istreambuf_iterator<char>(detail), std::istreambuf_iterator<char>());
    result->jpegSize = uint32_t(detailBytes.size());
    result->jpegData = detailBytes.empty() ? nullptr : detailBytes.data();
    return 0;
}

void mvppSetCancelCallback(MvppCancelCallback callback)
{
    dump(callback != nullptr ? "callback set" : "callback null");
    storedCallback = callback;
}

void mvppSetMirrorSideDetail(bool mirror)
{
    dump(std::string("mirror ") + (mirror ? "1" : "0"));
}

void mvppDeallocate(void)
{
    dump("deallocate");
    initialised = false;
}

void mvppLogFile(const char* path)
{
    dump(std::string("log ") + (path != nullptr ? path : "(null)"));
}

void mvppDiagnostics(int32_t enable)
{
    dump("diagnostics " + std::to_string(enable));
}
}
