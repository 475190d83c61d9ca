#pragma once
// One drawing pass of a surface kept in an OpenGL display list. Sending a face's corners one
// call each is most of a frame's drawing; a pass drawn again from the same inputs (a mesh
// that has not changed since, the same facet order and view) replays the list instead, which the
// driver draws from its own vertex store. The list is compiled only when the same inputs come
// a second time in a row, so that a pass whose inputs change at every frame (a shape slider
// dragged) sends its corners as before and pays nothing for a list it would never replay.
// The list holds only the vertex calls of the pass: the state around them is set each time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QanPassList {
public:
    // The bytes of one input array of a pass.
    struct Input {
        const void* data;
        size_t bytes;
    };

    QanPassList() = default;
    ~QanPassList();
    QanPassList(const QanPassList&) = delete;
    QanPassList& operator=(const QanPassList&) = delete;

    // Draws the pass: `send` makes its vertex calls; `inputs` are everything they are made from.
    void draw(const std::vector<Input>& inputs, const std::function<void()>& send);
    // A new OpenGL context does not know the old one's list.
    void forgetList();

private:
    bool inputsUnchanged(const std::vector<Input>& inputs);

    std::vector<std::vector<uint8_t>> lastInputs_;
    uint32_t list_ = 0;
    bool compiled_ = false;
};

template <class T>
QanPassList::Input qanPassInput(const std::vector<T>& values)
{
    return {values.data(), values.size() * sizeof(T)};
}

template <class T>
QanPassList::Input qanPassValue(const T& value)
{
    return {&value, sizeof(T)};
}
