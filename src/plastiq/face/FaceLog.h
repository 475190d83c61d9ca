#pragma once
// The few lines the face model writes for a developer (mesh summaries, skipped textures): to
// standard output by default; tests and a build without a console may send them elsewhere.

#include <functional>
#include <string>

using QanFaceLogSink = std::function<void(const std::string& line)>;

void qanFaceLog(const std::string& text);
// nullptr restores standard output.
void qanSetFaceLogSink(QanFaceLogSink sink);
