#pragma once
// One model set of the model-sets folder, by its folder name: the paths of its folder, its
// keyword file and its parts are made here, so that no caller puts one together by hand.

#include <string>
#include <vector>

class MorvaneModelSet {
public:
    // The set named `name` in the model-sets folder; the folder need not exist.
    explicit MorvaneModelSet(std::string name);

    const std::string& name() const { return name_; }
    // The set's folder, ending with a backslash.
    const std::string& folder() const { return folder_; }
    // The set's "main.qx3d".
    std::string keywordFile() const { return folder_ + "main.qx3d"; }
    // A part's path without extension, as the face model adds parts by.
    std::string partBase(const std::string& part) const { return folder_ + part; }
    // The parts shown when the set is loaded: the keyword file's default load, or every "*.tri"
    // file of the folder when it names none.
    std::vector<std::string> defaultParts() const;

private:
    std::string name_;
    std::string folder_;
};
