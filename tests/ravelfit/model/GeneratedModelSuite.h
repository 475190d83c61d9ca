#pragma once
// A test suite whose tests share one load of the generated fitting model: loading it takes far
// longer than most of the tests that read it.

#include "GeneratedModel.h"

#include <gtest/gtest.h>

class GeneratedModelSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sam_ = new Mv3LkSam;
        loadGeneratedModel(*sam_);
    }
    static void TearDownTestSuite()
    {
        delete sam_;
        sam_ = nullptr;
    }

    static inline Mv3LkSam* sam_ = nullptr;
};
