#ifndef RAVELFIT_RAVELFIT_H
#define RAVELFIT_RAVELFIT_H
/* The fitting library's whole interface: seven C functions, the two records that cross the
 * boundary and the progress-and-cancel callback. The program includes this header to call
 * Ravelfit.dll; nothing else of the library is visible to it.
 *
 * Records are little-endian with 4-byte packing, so the fields follow one another without
 * gaps; only the two pointers are 8 bytes wide in this 64-bit build, which moves the fields
 * after them. The static_asserts below fix every offset and size. */

#include <stddef.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef RAVELFIT_BUILDING_DLL
#define RAVELFIT_API __declspec(dllexport)
#else
#define RAVELFIT_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 4)

/* One photograph with its user points; the library only reads it. */
typedef struct MvppImage {
    int32_t width;         /* pixels per row */
    int32_t height;        /* number of rows */
    int32_t rowStride;     /* start of one row to the start of the next, in 4-byte pixels */
    const uint8_t* pixels; /* top row first; red, green, blue, alpha per pixel */
    int32_t pointCount;    /* user points: 11 frontal, 9 profile, also 6 or 5 */
    int32_t pointX[11];    /* growing to the right */
    int32_t pointY[11];    /* growing downward */
} MvppImage;

/* The fitted face, written by mvppFitImages only when it returns 0. */
typedef struct MvppFitResult {
    uint32_t geometryBasisId;
    uint32_t textureBasisId;
    float symmetricShape[50];
    float asymmetricShape[30];
    float symmetricTexture[50];
    uint32_t jpegSize;       /* bytes of the detail texture as JPEG */
    const uint8_t* jpegData; /* owned by the library; null when jpegSize is 0 */
} MvppFitResult;

#pragma pack(pop)

/* Progress and cancel: `step` is 1 after a unit of fit progress and 0 for a bare poll; a
 * non-zero result asks the library to stop. May be called from the library's pool threads. */
typedef int32_t (*MvppCancelCallback)(int32_t step);

/* Nine UTF-8 paths: mesh, mean texture, geometry modes, extra texture modes 0, texture modes,
 * extra texture modes 1 and 2, fade image, mask image. 0, or -1 (null path), -2 (out of
 * memory), -3 (the model did not load). */
RAVELFIT_API int32_t mvppInitialize(const char* meshFile, const char* meanTextureFile, const char* geometryModesFile,
                                    const char* extraTextureModesFile0, const char* textureModesFile,
                                    const char* extraTextureModesFile1, const char* extraTextureModesFile2,
                                    const char* fadeImageFile, const char* maskImageFile);

/* Fits `count` photographs. 0, or -1 (count), -2 (not initialised), -3 (no pixels), -4 (poor
 * landmark fit), -5 (other failure), -7 (cancelled), -8 (out of memory). */
RAVELFIT_API int32_t mvppFitImages(int32_t count, const MvppImage* images, int32_t preserveFacialHair,
                                   int32_t sideDetailOff, MvppFitResult* result);

RAVELFIT_API void mvppSetCancelCallback(MvppCancelCallback callback);
RAVELFIT_API void mvppSetMirrorSideDetail(bool mirror);
RAVELFIT_API void mvppDeallocate(void);
RAVELFIT_API void mvppLogFile(const char* path);
RAVELFIT_API void mvppDiagnostics(int32_t enable);

#ifdef __cplusplus
}
#define RAVELFIT_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define RAVELFIT_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif

RAVELFIT_STATIC_ASSERT(sizeof(void*) == 8, "the records are laid out for a 64-bit build");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, width) == 0, "MvppImage.width");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, height) == 4, "MvppImage.height");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, rowStride) == 8, "MvppImage.rowStride");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, pixels) == 12, "MvppImage.pixels");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, pointCount) == 20, "MvppImage.pointCount");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, pointX) == 24, "MvppImage.pointX");
RAVELFIT_STATIC_ASSERT(offsetof(MvppImage, pointY) == 68, "MvppImage.pointY");
RAVELFIT_STATIC_ASSERT(sizeof(MvppImage) == 112, "MvppImage size");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, geometryBasisId) == 0, "MvppFitResult.geometryBasisId");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, textureBasisId) == 4, "MvppFitResult.textureBasisId");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, symmetricShape) == 8, "MvppFitResult.symmetricShape");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, asymmetricShape) == 208, "MvppFitResult.asymmetricShape");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, symmetricTexture) == 328, "MvppFitResult.symmetricTexture");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, jpegSize) == 528, "MvppFitResult.jpegSize");
RAVELFIT_STATIC_ASSERT(offsetof(MvppFitResult, jpegData) == 532, "MvppFitResult.jpegData");
RAVELFIT_STATIC_ASSERT(sizeof(MvppFitResult) == 540, "MvppFitResult size");

#undef RAVELFIT_STATIC_ASSERT

#endif
