/*
 * Times seven ways of sending the face's largest part to OpenGL 1.1 and prints the results.
 * cornersOf expands the part into one corner per triangle corner, and also into shared corners
 * through a QanCornerTable. forms pairs each way with a name, and timeOnce times one drawing in
 * two parts: the calls returning, then the glFinish after. printDrawingForms takes the view's
 * state from one render, runs sixteen rounds of every form in the whole viewport and in one pixel,
 * and drops the first round. It then prints medians and their differences.
 */
#include "DrawingForms.h"

#include "PageHost.h"
#include "plastiq/view/QanCornerArray.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The part's triangles as corners (and their indices 0, 1, 2, ...), and the same corners shared
// as the view shares them: the triangles as indices into the distinct corners.
struct PartCorners {
    std::vector<QanCorner> expanded;
    std::vector<GLuint> eachIndex;
    std::vector<QanCorner> shared;
    QanCornerTable table;
};

// Each key is the triangle's vertex index, its texture-coordinate index (or -1 when the part has
// no texture triangles), and -1 in its last field.
PartCorners cornersOf(const QanSurfMixC& part)
{
    PartCorners corners;
    std::vector<QanCornerKey> keys;
    const auto& vertices = part.renderVertices();
    const auto cornerAt = [&](const QanCornerKey& key) {
        const QanRenderVertex& vertex = vertices[size_t(key.vertex)];
        const QanUv texCoord = key.texCoord < 0 ? QanUv{} : part.texCoords()[size_t(key.texCoord)];
        return QanCorner{vertex.normal, texCoord, vertex.position};
    };
    for (size_t t = 0; t < part.triangles().size(); ++t)
        for (size_t k = 0; k < 3; ++k) {
            const int32_t uv = part.texTriangles().empty() ? -1 : part.texTriangles()[t][k];
            keys.push_back({part.triangles()[t][k], uv, -1});
            // The index pushed is the corner's place in expanded, so eachIndex is simply 0, 1, 2
            // and so on.
            corners.eachIndex.push_back(GLuint(corners.expanded.size()));
            corners.expanded.push_back(cornerAt(keys.back()));
        }
    // The table sees every key at once; shared follows its distinct order, so the table's indices
    // address shared.
    corners.table.update(keys);
    for (const QanCornerKey& key : corners.table.distinct())
        corners.shared.push_back(cornerAt(key));
    return corners;
}

void pointArraysAt(const std::vector<QanCorner>& corners)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The arrays are interleaved: the stride is one QanCorner and each pointer starts at its
    // member in the first corner, so the vector must not be empty.
    glVertexPointer(3, GL_FLOAT, sizeof(QanCorner), corners.front().position.data());
    glNormalPointer(GL_FLOAT, sizeof(QanCorner), corners.front().normal.data());
    glTexCoordPointer(2, GL_FLOAT, sizeof(QanCorner), corners.front().texCoord.data());
}

void releaseArrays()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

struct Form {
    const char* name;
    std::function<void(const PartCorners&)> send;
};

std::vector<Form> forms()
{
    // Draws expanded in runs of chunk corners, the last run shorter: 10000 corners at 3072 a call
    // go as 3072, 3072, 3072 and 784. Both fixed chunks are multiples of 3, so no run splits a
    // triangle.
    const auto drawArraysInChunks = [](const PartCorners& c, GLsizei chunk) {
        pointArraysAt(c.expanded);
        for (GLsizei first = 0; first < GLsizei(c.expanded.size()); first += chunk)
            glDrawArrays(GL_TRIANGLES, first, std::min(chunk, GLsizei(c.expanded.size()) - first));
        releaseArrays();
    };
    return {
        {"one call per attribute",
         [](const PartCorners& c) {
             // Normal and texture coordinate are set first because glVertex3fv emits the vertex
             // with the current attributes.
             glBegin(GL_TRIANGLES);
             for (const QanCorner& corner : c.expanded) {
                 glNormal3fv(corner.normal.data());
                 glTexCoord2fv(corner.texCoord.data());
                 glVertex3fv(corner.position.data());
             }
             glEnd();
         }},
        {"glArrayElement per corner",
         [](const PartCorners& c) {
             pointArraysAt(c.expanded);
             glBegin(GL_TRIANGLES);
             for (GLint i = 0; i < GLint(c.expanded.size()); ++i)
                 glArrayElement(i);
             glEnd();
             releaseArrays();
         }},
        {"glDrawArrays, one call", [=](const PartCorners& c) { drawArraysInChunks(c, GLsizei(c.expanded.size())); }},
        {"glDrawArrays, 3072 a call", [=](const PartCorners& c) { drawArraysInChunks(c, 3072); }},
        {"glDrawArrays, 24576 a call", [=](const PartCorners& c) { drawArraysInChunks(c, 24576); }},
        {"glDrawElements, every corner",
         [](const PartCorners& c) {
             pointArraysAt(c.expanded);
             glDrawElements(GL_TRIANGLES, GLsizei(c.eachIndex.size()), GL_UNSIGNED_INT, c.eachIndex.data());
             releaseArrays();
         }},
        {"glDrawElements, shared",
         [](const PartCorners& c) {
             qanDrawCorners(c.shared, c.table.indices(), {true, true});
         }},
    };
}

// One form's drawings, in the whole view or in one pixel.
struct FormSamples {
    std::vector<double> sending;
    std::vector<double> finishing;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values; with 15 samples it is the
    // eighth.
    return values[values.size() / 2];
}

// The quickest drawing, sending and finishing together.
double quickest(const FormSamples& samples)
{
    // timeOnce fills sending and finishing together, so index i of each belongs to the same
    // drawing.
    double fastest = samples.sending[0] + samples.finishing[0];
    for (size_t i = 1; i < samples.sending.size(); ++i)
        fastest = std::min(fastest, samples.sending[i] + samples.finishing[i]);
    return fastest;
}

void timeOnce(const Form& form, const PartCorners& corners, FormSamples& samples)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Finishing the clear first keeps earlier work out of both timings.
    glFinish();
    const Clock::time_point start = Clock::now();
    form.send(corners);
    const Clock::time_point sent = Clock::now();
    glFinish();
    samples.sending.push_back(std::chrono::duration<double, std::milli>(sent - start).count());
    samples.finishing.push_back(millisecondsSince(sent));
}

} // namespace

void printDrawingForms(TestViewer& viewer, const QanCompSamC& face)
{
    std::vector<std::string> names;
    face.listPartNames(names);
    const QanSurfMixC* largest = nullptr;
    // The part with the most triangles; on a tie the first named keeps it.
    for (const std::string& name : names)
        if (largest == nullptr || face.part(name)->triangles().size() > largest->triangles().size())
            largest = face.part(name);
    // No parts, or no triangles, prints nothing.
    if (largest == nullptr || largest->triangles().empty())
        return;
    const PartCorners corners = cornersOf(*largest);
    // The lit, textured pass's state, as the view's last frame left its matrices and lights.
    viewer.render(false);
    const auto* drawn = dynamic_cast<const QanSurfRenderC*>(largest);
    glEnable(GL_TEXTURE_2D);
    // Only a render part with a colour texture binds it; otherwise the texture left bound by the
    // view's frame stays.
    if (drawn != nullptr && drawn->colourTextureName() != -1)
        glBindTexture(GL_TEXTURE_2D, GLuint(drawn->colourTextureName()));
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_LIGHTING);
    GLint viewport[4] = {};
    // The viewport is kept so the one-pixel viewport can be undone after each timing.
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::printf("drawing forms: the largest part (%zu triangles, %zu corners, %zu shared), median ms of 15\n"
                "  rounds; rastmin from the quickest drawings\n",
                corners.expanded.size() / 3, corners.expanded.size(), corners.shared.size());
    std::printf("%-28s %8s %8s %8s %8s %8s %8s\n", "form", "send", "finish", "send1px", "finish1px", "rast", "rastmin");
    // The forms take turns, round after round, so that the machine's other work falls on all of
    // them alike; the first round is not counted.
    const std::vector<Form> all = forms();
    std::vector<FormSamples> whole(all.size()), pixel(all.size());
    // Round 0 goes into scratch and is dropped, leaving 15 samples a form.
    for (int round = 0; round < 16; ++round)
        for (size_t f = 0; f < all.size(); ++f) {
            FormSamples scratch;
            timeOnce(all[f], corners, round == 0 ? scratch : whole[f]);
            // A one-pixel viewport keeps the vertex work but rasterises almost nothing, so the
            // difference from the whole view is the rasterising.
            glViewport(viewport[0], viewport[1], 1, 1);
            timeOnce(all[f], corners, round == 0 ? scratch : pixel[f]);
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
    for (size_t f = 0; f < all.size(); ++f) {
        const double sending = median(whole[f].sending), finishing = median(whole[f].finishing);
        const double sendingPixel = median(pixel[f].sending), finishingPixel = median(pixel[f].finishing);
        // rast subtracts the one-pixel medians from the whole-view medians; rastmin does the same
        // with the quickest drawings.
        std::printf("%-28s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", all[f].name, sending, finishing, sendingPixel,
                    finishingPixel, sending + finishing - sendingPixel - finishingPixel,
                    quickest(whole[f]) - quickest(pixel[f]));
    }
    viewer.render(false);
    glFinish();
}
