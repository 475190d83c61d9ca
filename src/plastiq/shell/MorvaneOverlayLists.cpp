/*
 * Holds the overlay dialog's active and available name lists. The constructor splits all names
 * between them, moveUp and moveDown reorder the active list by swapping neighbours, and activate
 * and deactivate move entries across through a single helper.
 */
#include "plastiq/shell/MorvaneOverlayLists.h"

#include <algorithm>
#include <utility>

namespace {

// Indices that are out of range or repeated are ignored. Taken names are appended to `to` in the
// order of `indices`, and the rest of `from` keeps its order. For example, from {a,b,c} with
// indices {2,0} appends c then a, and leaves from as {b}.
void transfer(std::vector<std::string>& from, std::vector<std::string>& to, const std::vector<int>& indices)
{
    std::vector<bool> taken(from.size(), false);
    for (int i : indices)
        if (i >= 0 && size_t(i) < from.size() && !taken[size_t(i)]) {
            taken[size_t(i)] = true;
            to.push_back(from[size_t(i)]);
        }
    std::vector<std::string> kept;
    for (size_t i = 0; i < from.size(); ++i)
        if (!taken[i])
            kept.push_back(std::move(from[i]));
    from = std::move(kept);
}

} // namespace

MorvaneOverlayLists::MorvaneOverlayLists(const std::vector<std::string>& all, const std::vector<std::string>& active)
{
    // When there are no names at all, both lists stay empty even if active names were passed.
    if (all.empty())
        return;
    current_ = active;
    // The active list is copied exactly as given. Every other name goes to available in the order
    // of `all`.
    for (const std::string& name : all)
        if (std::find(active.begin(), active.end(), name) == active.end())
            available_.push_back(name);
}

int MorvaneOverlayLists::moveUp(int index)
{
    // Index 0, the last index plus one, and any list with fewer than two entries all return -1,
    // and the list is left unchanged.
    if (current_.size() < 2 || index < 1 || size_t(index) >= current_.size())
        return -1;
    std::swap(current_[size_t(index)], current_[size_t(index) - 1]);
    return index - 1;
}

int MorvaneOverlayLists::moveDown(int index)
{
    if (current_.size() < 2 || index < 0 || size_t(index) + 1 >= current_.size())
        return -1;
    std::swap(current_[size_t(index)], current_[size_t(index) + 1]);
    return index + 1;
}

void MorvaneOverlayLists::activate(const std::vector<int>& indices)
{
    transfer(available_, current_, indices);
}

void MorvaneOverlayLists::deactivate(const std::vector<int>& indices)
{
    transfer(current_, available_, indices);
}
