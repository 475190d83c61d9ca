/*
 * Caches a pass in a display list, keyed by byte copies of its inputs. draw compares the inputs
 * with the copies kept from the last call and sends directly on any difference. On the first
 * repeat it compiles the list while drawing, and from then on it replays the list.
 */
#include "plastiq/view/QanPassList.h"

#include "plastiq/face/WorkPhases.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstring>

QanPassList::~QanPassList()
{
    if (list_ != 0)
        glDeleteLists(list_, 1);
}

void QanPassList::forgetList()
{
    list_ = 0;
    compiled_ = false;
    lastInputs_.clear();
}

bool QanPassList::inputsUnchanged(const std::vector<Input>& inputs)
{
    const QanPhaseScope phase(qanPhaseDrawingArrays);
    // The copies are refreshed as the comparison goes, so after a changed call the kept bytes are
    // this call's, ready for the next comparison.
    bool same = lastInputs_.size() == inputs.size();
    lastInputs_.resize(inputs.size());
    size_t i = 0;
    for (const Input& input : inputs) {
        std::vector<uint8_t>& kept = lastInputs_[i++];
        if (same && kept.size() == input.bytes &&
            (input.bytes == 0 || std::memcmp(kept.data(), input.data, input.bytes) == 0))
            continue;
        same = false;
        const auto* bytes = static_cast<const uint8_t*>(input.data);
        kept.assign(bytes, bytes + input.bytes);
    }
    return same;
}

void QanPassList::draw(const std::vector<Input>& inputs, const std::function<void()>& send)
{
    if (!inputsUnchanged(inputs)) {
        compiled_ = false;
        send();
        return;
    }
    if (list_ == 0)
        list_ = glGenLists(1);
    // glGenLists gives 0 when it cannot make a list; the pass is then sent directly every time.
    if (list_ == 0) {
        send();
        return;
    }
    if (compiled_) {
        glCallList(list_);
        return;
    }
    // The same inputs a second time: this drawing fills the list as it goes.
    glNewList(list_, GL_COMPILE_AND_EXECUTE);
    send();
    glEndList();
    compiled_ = true;
}
