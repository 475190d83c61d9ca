#include "ravelfit/core/diagnostics/MvOut.h"

#include "ravelfit/core/diagnostics/MvException.h"

#include <iostream>
#include <sstream>

MvOut mvout;

namespace {

const std::streamsize outputPrecision = 9;

// Formats with the sink's own settings, so a value reads as if written to the sink directly.
template <class T>
std::string formatFor(std::ostream& sink, const T& value)
{
    std::ostringstream text;
    text.copyfmt(sink);
    text << value;
    sink.width(0);
    return text.str();
}

std::string formatFor(std::ostream& sink, MvOut::Manipulator manipulator)
{
    std::ostringstream text;
    text.copyfmt(sink);
    manipulator(text);
    return text.str();
}

bool isFlush(MvOut::Manipulator manipulator)
{
    return manipulator == static_cast<MvOut::Manipulator>(std::flush);
}

} // namespace

std::ostream& mvPush(std::ostream& out)
{
    mvout.push();
    return out;
}

std::ostream& mvPop(std::ostream& out)
{
    mvout.pop();
    return out;
}

std::ostream& mvNewline(std::ostream& out)
{
    out << std::endl << std::string(4 * static_cast<std::size_t>(mvout.depth()), ' ');
    return out;
}

std::ostream& mvResetIndent(std::ostream& out)
{
    mvout.reset();
    return out << std::endl;
}

MvOut::MvOut() : console_(&std::cout)
{
    std::cout.precision(outputPrecision);
}

MvOut::~MvOut()
{
    flush();
}

MvOut::Pending& MvOut::pendingOfThisThread()
{
    return pending_[std::this_thread::get_id()];
}

// Keeps the table to the threads that have unfinished text.
void MvOut::forgetIfDone()
{
    const auto entry = pending_.find(std::this_thread::get_id());
    if (entry != pending_.end() && entry->second.console.empty() && entry->second.log.empty())
        pending_.erase(entry);
}

// Hands finished lines (or, with wholeText, everything) to the sinks. Called under the lock, so
// a line reaches a sink in one piece.
void MvOut::emit(Pending& pending, bool wholeText, bool flushSinks)
{
    const auto send = [&](std::string& text, std::ostream& sink) {
        // Without a line end rfind gives npos, and npos + 1 wraps to 0: nothing to send.
        const std::size_t end = wholeText ? text.size() : text.rfind('\n') + 1;
        if (end != 0) {
            sink.write(text.data(), static_cast<std::streamsize>(end));
            text.erase(0, end);
        }
        if (flushSinks)
            sink.flush();
    };
    if (console_)
        send(pending.console, *console_);
    if (log_.is_open())
        send(pending.log, log_);
}

void MvOut::emitAll()
{
    // The calling thread's unfinished line goes first, so marks that workers wrote while it
    // waited follow its text on that line, as they would have from a single thread.
    const auto own = pending_.find(std::this_thread::get_id());
    if (own != pending_.end())
        emit(own->second, true, false);
    for (auto& entry : pending_)
        emit(entry.second, true, false);
    pending_.clear();
}

template <class T>
MvOut& MvOut::write(const T& value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!active())
        return *this;
    Pending& pending = pendingOfThisThread();
    if (console_)
        pending.console += formatFor(*console_, value);
    if (log_.is_open())
        pending.log += formatFor(log_, value);
    emit(pending, false, false);
    forgetIfDone();
    return *this;
}

MvOut& MvOut::operator<<(const char* text)
{
    return write(text);
}
MvOut& MvOut::operator<<(const std::string& text)
{
    return write(text);
}
MvOut& MvOut::operator<<(int value)
{
    return write(value);
}
MvOut& MvOut::operator<<(unsigned value)
{
    return write(value);
}
MvOut& MvOut::operator<<(float value)
{
    return write(value);
}
MvOut& MvOut::operator<<(double value)
{
    return write(value);
}

void MvOut::endLine(Pending& pending)
{
    if (console_)
        pending.console += '\n';
    if (log_.is_open())
        pending.log += '\n';
    emit(pending, true, true);
}

void MvOut::applyToSinks(Pending& pending, Manipulator manipulator)
{
    bool endsLine = false;
    if (console_) {
        const std::string text = formatFor(*console_, manipulator);
        endsLine = endsLine || text.find('\n') != std::string::npos;
        pending.console += text;
    }
    if (log_.is_open()) {
        const std::string text = formatFor(log_, manipulator);
        endsLine = endsLine || text.find('\n') != std::string::npos;
        pending.log += text;
    }
    const bool flushSinks = endsLine || isFlush(manipulator);
    emit(pending, flushSinks, flushSinks);
}

MvOut& MvOut::operator<<(Manipulator manipulator)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With no sink even the depth stays as it is: a pop at depth 0 then does not fail.
    if (!active())
        return *this;
    if (manipulator == mvPush) {
        ++depth_;
    } else if (manipulator == mvPop) {
        if (depth_ == 0)
            mvThrowInternal(mvid::outPop);
        --depth_;
    } else if (manipulator == mvNewline) {
        // The indent belongs to the next line: it stays with this thread's unfinished text.
        Pending& pending = pendingOfThisThread();
        endLine(pending);
        const std::string blanks(4 * static_cast<std::size_t>(depth_), ' ');
        if (console_)
            pending.console += blanks;
        if (log_.is_open())
            pending.log += blanks;
    } else if (manipulator == mvResetIndent) {
        depth_ = 0;
        endLine(pendingOfThisThread());
    } else {
        applyToSinks(pendingOfThisThread(), manipulator);
    }
    forgetIfDone();
    return *this;
}

void MvOut::setLogFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    emitAll();
    if (log_.is_open())
        log_.close();
    if (!log_.open(path, std::ios::trunc, false))
        throw MvException("Unable to open log file", path);
    log_.precision(outputPrecision);
    log_.width(0);
}

void MvOut::logToConsole(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    emitAll();
    if (on) {
        console_ = &std::cout;
        std::cout.precision(outputPrecision);
    } else {
        console_ = nullptr;
    }
}

void MvOut::flush()
{
    std::lock_guard<std::mutex> lock(mutex_);
    emitAll();
    if (log_.is_open() && log_.good())
        log_.flush();
    if (console_ && console_->good())
        console_->flush();
}

bool MvOut::enabled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return active();
}

void MvOut::push()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++depth_;
}

void MvOut::pop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ == 0)
        mvThrowInternal(mvid::outPop);
    --depth_;
}

void MvOut::reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    depth_ = 0;
}

std::uint32_t MvOut::depth() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return depth_;
}
