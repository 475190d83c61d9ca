#pragma once

#include "ravelfit/core/diagnostics/AssertIds.h"
#include "ravelfit/core/diagnostics/MvException.h"
#include "ravelfit/core/diagnostics/MvOut.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

// Swaps std::cout for a string buffer while alive (the assertion handler prints there). A line
// that an earlier test left unfinished in mvout is written out first: it would otherwise end up
// in this capture, and the test would pass or fail by the order the tests run in.
class CoutCapture {
public:
    CoutCapture()
    {
        mvout.flush();
        saved_ = std::cout.rdbuf(buffer_.rdbuf());
    }
    ~CoutCapture() { std::cout.rdbuf(saved_); }
    std::string text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* saved_ = nullptr;
};

inline std::string internalErrorText(const MvCheckId& id, const std::string& info = std::string())
{
    std::string text = "Internal program error : " + std::string(id.source) + ": " + std::to_string(id.line);
    if (!info.empty())
        text += " Info: " + info;
    return text;
}

inline std::string assertionText(const MvCheckId& id)
{
    return "Morvane 3: ASSERT violation in " + std::string(id.source) + " line " + std::to_string(id.line);
}

// Runs f, which must raise the internal error of id (with the given info).
template <class F>
void expectInternalError(F&& f, const MvCheckId& id, const std::string& info = std::string())
{
    try {
        f();
        ADD_FAILURE() << "expected " << internalErrorText(id, info);
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), internalErrorText(id, info));
    }
}

// Runs f, which must fail the assertion of id: printed, then thrown.
template <class F>
void expectAssertion(F&& f, const MvCheckId& id)
{
    CoutCapture console;
    try {
        f();
        ADD_FAILURE() << "expected " << assertionText(id);
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), assertionText(id));
        EXPECT_EQ(console.text(), "\n" + assertionText(id));
    }
}
