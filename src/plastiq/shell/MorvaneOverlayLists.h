#pragma once
// The two lists of the texture-overlay dialog: the active overlays in their order and the
// overlays not active. Every move keeps each name exactly once across both lists.

#include <string>
#include <vector>

class MorvaneOverlayLists {
public:
    // Active names in their order; every other overlay name, in order, is available.
    MorvaneOverlayLists(const std::vector<std::string>& all, const std::vector<std::string>& active);

    const std::vector<std::string>& available() const { return available_; }
    const std::vector<std::string>& current() const { return current_; }

    // Moves a current entry one place up or down; its new index, or -1 when it cannot move.
    int moveUp(int index);
    int moveDown(int index);
    // Appends the entries at `indices` (ascending) to the end of the other list.
    void activate(const std::vector<int>& indices);
    void deactivate(const std::vector<int>& indices);

private:
    std::vector<std::string> available_;
    std::vector<std::string> current_;
};
