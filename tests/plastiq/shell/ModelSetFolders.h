#pragma once
// Model sets of the test model (head and ear parts) in the program's model-sets folder, made
// for one test and removed after it.

#include "TestModelSet.h"
#include "plastiq/face/CompSam.h"
#include "plastiq/services/MorvaneModelSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ModelSetFoldersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        for (const std::string& name : made_)
            std::filesystem::remove_all(folderOf(name), ignored);
    }

    static std::string folderOf(const std::string& set) { return MorvaneModelSet(set).folder(); }

    // A set holding the head and the ear of the test model.
    std::string makeSet(const std::string& name)
    {
        std::filesystem::create_directories(folderOf(name));
        made_.push_back(name);
        testmodel::writeModelSet(folderOf(name), testmodel::Sizes{});
        return folderOf(name);
    }

    // Loads every part of `set` into the model, as the start-up does.
    void loadSet(QanCompSamC& model, const std::string& set)
    {
        for (const char* part : {"head", "ear"})
            ASSERT_TRUE(model.addPartFromBase(folderOf(set) + part)) << part;
    }

    // Sorted, as the order of the model's map is no concern of the dialogs.
    static std::vector<std::string> partsOf(const QanCompSamC& model)
    {
        std::vector<std::string> names;
        model.listPartNames(names);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::vector<std::string> made_;
};
