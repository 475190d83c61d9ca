/*
 * Sends log text to a replaceable sink held in a function-local static, falling back to standard
 * output with a flush when no sink is set.
 */
#include "plastiq/face/FaceLog.h"

#include <cstdio>

namespace {

QanFaceLogSink& sink()
{
    static QanFaceLogSink current;
    return current;
}

} // namespace

void qanFaceLog(const std::string& text)
{
    if (sink()) {
        sink()(text);
        return;
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void qanSetFaceLogSink(QanFaceLogSink newSink)
{
    sink() = std::move(newSink);
}
