/*
 * Checks MvOut: mvPush and mvPop change an indent that applies after the next line end, numbers
 * are written with nine significant digits, a log file gets CRLF line ends, and a failed log open
 * throws and leaves no log. Lines from several threads stay whole, and a mark written by another
 * thread waits for the line in progress, unless that line's thread flushes after its workers,
 * which puts the marks into the line.
 */
#include "ravelfit/core/diagnostics/MvOut.h"

#include "ravelfit/core/CheckIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Binary mode keeps the "\r\n" line ends that the tests compare.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Each test uses its own MvOut with standard output captured, so mvout's state is untouched.
TEST(MvOut, IndentsBlocksAfterLineEnds)
{
    CoutCapture console;
    MvOut out;
    // "B" is indented because mvNewline comes after mvPush; "C" comes after the pop and its line
    // end, so it starts at depth zero.
    out << "A" << mvPush << mvNewline << "B" << mvPop << mvNewline << "C";
    out.flush();
    EXPECT_EQ(console.text(), "A\n    B\nC");
    EXPECT_EQ(out.depth(), 0u);
}

TEST(MvOut, WritesNineSignificantDigits)
{
    CoutCapture console;
    MvOut out;
    out << 1.0f / 3.0f << " " << 1.0 / 3.0 << " " << 7u << " " << -2 << mvNewline;
    // Nine digits show the float's rounding: 1/3 as a float prints 0.333333343, as a double
    // 0.333333333.
    EXPECT_EQ(console.text(), "0.333333343 0.333333333 7 -2\n");
}

TEST(MvOut, PopAtDepthZeroFailsOnlyWithAnActiveSink)
{
    CoutCapture console;
    MvOut out;
    expectInternalError([&] { out << mvPop; }, mvid::outPop);

    // With the console off and no log file, the stream is disabled and the pop and text below are
    // dropped without an error.
    out.logToConsole(false);
    EXPECT_FALSE(out.enabled());
    out << mvPop << "dropped" << mvNewline;
    out.logToConsole(true);
    out.flush();
    EXPECT_EQ(console.text(), "");
}

TEST(MvOut, ResetIndentEndsTheLineOnEachSink)
{
    CoutCapture console;
    MvOut out;
    out.setLogFile("reset.log");
    // mvResetIndent ends the line in progress, so "x" and "y" land on separate lines, and sets the
    // depth back to zero.
    out << mvPush << mvPush << "x" << mvResetIndent << "y" << mvNewline;
    EXPECT_EQ(out.depth(), 0u);
    out.flush();
    EXPECT_EQ(console.text(), "x\ny\n");
    // The file gets "\r\n" where the console gets "\n".
    EXPECT_EQ(fileText("reset.log"), "x\r\ny\r\n");
}

TEST(MvOut, FailedLogOpenLeavesNoLogAndThrows)
{
    CoutCapture console;
    MvOut out;
    out.setLogFile("first.log");
    out << "one" << mvNewline;
    try {
        out.setLogFile("no such folder/second.log");
        ADD_FAILURE();
    } catch (const MvException& e) {
        EXPECT_EQ(e.text(), "Unable to open log file : no such folder/second.log");
    }
    // The failed open dropped the first log too: "two" reaches only the console, and first.log
    // keeps just "one".
    out << "two" << mvNewline;
    out.logToConsole(false);
    EXPECT_FALSE(out.enabled());
    EXPECT_EQ(fileText("first.log"), "one\r\n");
}

TEST(MvOut, LinesOfConcurrentWritersStayWhole)
{
    CoutCapture console;
    MvOut out;
    const int lineCount = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&out, t] {
            for (int i = 0; i < lineCount; ++i)
                out << "writer " << t << " line " << i << " end" << mvNewline;
        });
    for (std::thread& writer : writers)
        writer.join();

    std::istringstream lines(console.text());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // Exactly one "writer " at the start and " end" at the close means no thread's words fell
        // inside another's line.
        const std::size_t first = line.find("writer ");
        EXPECT_EQ(first, 0u) << line;
        EXPECT_EQ(line.find("writer ", first + 1), std::string::npos) << line;
        EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
    }
    EXPECT_EQ(count, 4 * lineCount);
}

TEST(MvOut, MarksOfAnotherThreadWaitForTheLineInProgress)
{
    CoutCapture console;
    MvOut out;
    std::promise<void> lineStarted, markWritten;
    std::thread worker([&] {
        // The worker writes its mark only once the main thread has a line in progress.
        lineStarted.get_future().wait();
        out << ".";
        markWritten.set_value();
    });
    out << "Reconstructing";
    lineStarted.set_value();
    markWritten.get_future().wait();
    out << " texture" << mvNewline;
    worker.join();
    // No line end follows the held mark, so flush is what writes it.
    out.flush();
    EXPECT_EQ(console.text(), "Reconstructing texture\n.");
}

TEST(MvOut, FlushAfterTheWorkersPutsTheirMarksIntoTheWaitingLine)
{
    CoutCapture console;
    MvOut out;
    // The workers start before the thread whose line they mark, as pool workers do, so the
    // order of thread ids does not put the line first by chance.
    std::promise<void> lineStarted;
    // Shared so that every worker waits on the same signal.
    std::shared_future<void> started = lineStarted.get_future().share();
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&out, started] {
            started.wait();
            out << ".";
        });
    std::thread exporter([&] {
        out << "Reconstructing texture maps ";
        lineStarted.set_value();
        for (std::thread& worker : workers)
            worker.join();
        // Joining the workers before flushing lets their three marks join the waiting line, so "
        // done." follows them on it.
        out.flush();
        out << " done." << mvNewline;
    });
    exporter.join();
    EXPECT_EQ(console.text(), "Reconstructing texture maps ... done.\n");
}
