// The face viewer's photograph behind or over the face, and its snapshots of the view.

#include "plastiq/view/QanWin3dCSam.h"

#include "plastiq/util/InternalError.h"
#include "common/LastError.h"
#include "common/PowerOfTwo.h"
#include "plastiq/image/QimBmpFile.h"
#include "plastiq/image/QimImgOps.h"
#include "plastiq/image/QimJpegFile.h"
#include "plastiq/image/QimTgaFile.h"
#include "plastiq/image/QimTiffFile.h"
#include "plastiq/view/QanGlIdentityScope.h"
#include "plastiq/view/QanMipMapBuild.h"

#include <GL/gl.h>

#include <cmath>

namespace ids = internal_error_ids;

namespace {

// n > 0.
int powerOfTwoAtOrBelow(int n)
{
    // Keeps a photograph as a mipmap chain and an OpenGL texture, draws it as a pannable, zoomable
    // quad that keeps its aspect, and reads the frame buffer back for snapshots and a pixel-scale
    // test. setUnderlayImage resets pan and zoom, resamples sides down to the nearest lower power
    // of two (600 becomes 512), and builds the levels. Opacity lives in the alpha of every level,
    // so each change rewrites and uploads them again. drawUnderlay blends with that alpha only
    // when asked.
    return 1 << qutLog2Floor(unsigned(n));
}

} // namespace

void QanWin3dCSamC::setUnderlayImage(const QimRgbaImage& image)
{
    if (!internalCheck(image.width() > 0 && image.height() > 0, ids::viewerUnderlayEmpty))
        return;
    if (underlayTexture == 0) {
        glGenTextures(1, &underlayTexture);
        if (underlayTexture == 0)
            return;
    }
    underlayZoom = 1.0f;
    underlayPanX = underlayPanY = 0.0f;
    // The aspect comes from the original size: an 800 by 600 photograph resampled to 512 by 512 is
    // still drawn at 4:3.
    underlayAspect = static_cast<float>(image.width()) / static_cast<float>(image.height());

    // Textures need sides that are powers of two: other photographs are resampled down to them.
    if (qutIsPowerOf2(unsigned(image.width())) && qutIsPowerOf2(unsigned(image.height()))) {
        qanBuildMipMap(image, underlayMipMap);
    } else {
        QimRgbaImage resized;
        qimResizeArea(image, powerOfTwoAtOrBelow(image.width()), powerOfTwoAtOrBelow(image.height()), resized);
        qanBuildMipMap(resized, underlayMipMap);
    }
    // The opacity is written into the new levels as a change.
    const float opacity = underlayOpacity;
    // -1 never equals a valid opacity, so the call below does not skip the write as unchanged.
    underlayOpacity = -1.0f;
    setUnderlayOpacity(opacity);
}

void QanWin3dCSamC::setUnderlayOpacity(float opacity)
{
    if (!internalCheck(opacity >= 0.0f, ids::viewerOpacityBelowZero) ||
        !internalCheck(opacity <= 1.0f, ids::viewerOpacityAboveOne))
        return;
    if (opacity == underlayOpacity)
        return;
    // Truncated to a byte: 0.4 gives 102 and 1.0 gives 255.
    const unsigned char alpha = static_cast<unsigned char>(opacity * 255.0f);
    for (QimRgbaImage& level : underlayMipMap.levels)
        for (int y = 0; y < level.height(); ++y) {
            QimRgba8* row = level.writableRow(y);
            for (int x = 0; x < level.width(); ++x)
                row[x].a = alpha;
        }
    underlayOpacity = opacity;
    uploadUnderlayTexture();
    redraw(false);
}

void QanWin3dCSamC::uploadUnderlayTexture()
{
    if (underlayMipMap.levels.empty())
        return;
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    qanUploadMipLevels(underlayTexture, underlayMipMap, maxTextureSize);
    // OpenGL keeps sampling per texture: the photograph gets the same as every texture the view draws.
    qanSetMipMapSampling(underlayTexture);
    // A GL error is recorded in the last-error store; the texture name is kept either way.
    if (glGetError() != GL_NO_ERROR)
        lastErrorSet(LE_OPENGL_INIT, "underlay texture");
}

void QanWin3dCSamC::clearUnderlay()
{
    if (underlayTexture != 0)
        glDeleteTextures(1, &underlayTexture);
    underlayTexture = 0;
    // Emptying the levels makes hasUnderlay false and leaves a later opacity change nothing to
    // upload.
    underlayMipMap.levels.clear();
}

void QanWin3dCSamC::dragUnderlay(int dx, int dy)
{
    // Pixels become device units, where the viewport spans 2. The result is divided by zoom
    // because drawUnderlay multiplies the pan by zoom: at width 400 and zoom 2, a 100-pixel drag
    // adds 0.25, which moves the quad 0.5, or 100 pixels.
    underlayPanX += 2.0f * static_cast<float>(dx) / (static_cast<float>(viewportWidth()) * underlayZoom);
    underlayPanY -= 2.0f * static_cast<float>(dy) / (static_cast<float>(viewportHeight()) * underlayZoom);
    redraw(false);
}

void QanWin3dCSamC::zoomUnderlay(int dy)
{
    // Dragging down by one viewport height multiplies the zoom by e; dragging up shrinks it.
    underlayZoom *= std::exp(static_cast<float>(dy) / static_cast<float>(viewportHeight()));
    redraw(false);
}

void QanWin3dCSamC::drawUnderlay(bool blended)
{
    if (underlayTexture == 0)
        return;
    const QanGlIdentityScope identity;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // The quad faces the viewer whatever winding the model uses.
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, underlayTexture);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Depth writes are off so the quad does not hide the face drawn after it.
    glDepthMask(GL_FALSE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // The photograph keeps its aspect inside the viewport; its first row is at the top.
    const float viewAspect = static_cast<float>(viewportWidth()) / static_cast<float>(viewportHeight());
    // A 2:1 photograph in a 400 by 300 viewport gets fx 1 and fy 0.667, filling the width; a
    // square one gets fx 0.75 and fy 1.
    const float fx = underlayAspect > viewAspect ? 1.0f : underlayAspect / viewAspect;
    const float fy = underlayAspect > viewAspect ? viewAspect / underlayAspect : 1.0f;
    const float z = underlayZoom;
    const float left = z * (underlayPanX - fx);
    const float right = z * (underlayPanX + fx);
    const float bottom = z * (underlayPanY - fy);
    const float top = z * (underlayPanY + fy);
    glBegin(GL_TRIANGLES);
    // Texture row 0 maps to the top edge, so the bottom corners take t = 1.
    glTexCoord2f(0, 1), glVertex2f(left, bottom);
    glTexCoord2f(1, 1), glVertex2f(right, bottom);
    glTexCoord2f(1, 0), glVertex2f(right, top);
    glTexCoord2f(1, 0), glVertex2f(right, top);
    glTexCoord2f(0, 0), glVertex2f(left, top);
    glTexCoord2f(0, 1), glVertex2f(left, bottom);
    glEnd();

    // These four states are set back to fixed values rather than saved ones; lighting and
    // texturing stay as set above.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Draws a black pixel with white neighbours above and to its right, reads back at most a 10 by 10
// corner, and counts the dark pixels before the first white one on each axis. If the display
// doubles pixels, both scales become 2. It returns false when the corner is not dark or both
// scales stay 1. The frame is cleared, so callers must draw again.
bool QanWin3dCSamC::measurePixelScale(int* scaleX, int* scaleY)
{
    *scaleX = *scaleY = 1;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A black lower-left pixel with white pixels above it and to its right.
    const int w = viewportWidth();
    const int h = viewportHeight();
    {
        const QanGlIdentityScope identity;
        const float px = 2.0f / static_cast<float>(w);
        const float py = 2.0f / static_cast<float>(h);
        glColor3f(0, 0, 0);
        glRectf(-1.0f, -1.0f, -1.0f + px, -1.0f + py);
        glColor3f(1, 1, 1);
        glRectf(-1.0f, -1.0f + py, -1.0f + px, -1.0f + 2 * py);
        glRectf(-1.0f + px, -1.0f, -1.0f + 2 * px, -1.0f + py);
    }

    const int cw = std::min(w, 10);
    const int ch = std::min(h, 10);
    std::vector<unsigned char> corner(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
    GLint oldReadBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &oldReadBuffer);
    // Reads from the back buffer, where the pattern was drawn, then restores the previous read
    // buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    glReadBuffer(static_cast<GLenum>(oldReadBuffer));

    const auto red = [&](int x, int y) { return corner[(static_cast<size_t>(y) * cw + static_cast<size_t>(x)) * 4]; };
    if (red(0, 0) >= 127)
        return false;
    for (int x = 1; x < cw && red(x, 0) < 127; ++x)
        ++*scaleX;
    for (int y = 1; y < ch && red(0, y) < 127; ++y)
        ++*scaleY;
    return *scaleX != 1 || *scaleY != 1;
}

void QanWin3dCSamC::saveSnapshot(HWND owner)
{
    // Rendering first puts a frame without the light indicator in place before it is read back.
    render(false);
    QimRgbaImage snapshot;
    readFrameBuffer(snapshot, true, 1, 1);
    // The filter's order sets filterIndex, counted from 1, which chooses the writer below.
    static const char filter[] = "Windows Bitmap (*.bmp)\0*.bmp\0JPEG/JFIF (*.jpg)\0*.jpg\0"
                                 "Truevision Targa (*.tga)\0*.tga\0Tagged Image File Format (*.tif)\0*.tif\0";
    int filterIndex = 1;
    const std::string path = getSaveFileName(owner, filter, &filterIndex);
    if (path.empty())
        return;
    // Failures stay in the last-error store for the caller.
    switch (filterIndex) {
    case 1:
        qimSaveBmp(path, snapshot);
        break;
    case 2:
        // 95 is the JPEG quality.
        qimSaveJpeg(path, snapshot, 95);
        break;
    case 3:
        qimSaveTga(path, snapshot);
        break;
    case 4:
        qimSaveTiff(path, snapshot);
        break;
    default:
        break;
    }
}

void QanWin3dCSamC::showSnapshot()
{
    render(false);
    QimRgbaImage snapshot;
    readFrameBuffer(snapshot, true, 1, 1);
    snapshot.show(0, 0, false);
}
