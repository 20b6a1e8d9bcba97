/*
 * Sends each log line to a replaceable function, or to stderr while that function is empty. Errors
 * have a sink of their own and also reach the log's sink when one is set. A capture takes over the
 * log sink for its lifetime, gathering lines in its own list, and leaves the error sink as it was.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::function<void(const std::string&)>& TheSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
std::function<void(const std::string&)>& TheErrorSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void Write(const std::function<void(const std::string&)>& sink, std::string_view line) {
    if (sink)
        sink(std::string(line));
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

const std::function<void(const std::string&)>& Log::Sink() {
    return TheSink();
}

void Log::Line(std::string_view line) {
    Write(TheSink(), line);
}

void Log::Error(std::string_view line) {
    Write(TheErrorSink(), line);
    // With both on stderr the line is said once.
    if (TheSink()) TheSink()(std::string(line));
}

void Log::SetErrorSink(std::function<void(const std::string&)> sink) {
    TheErrorSink() = std::move(sink);
}

const std::function<void(const std::string&)>& Log::ErrorSink() {
    return TheErrorSink();
}

void Log::SetSink(std::function<void(const std::string&)> sink) {
    TheSink() = std::move(sink);
}

// The former sink is copied before it is replaced, so nested captures must end in reverse order.
// The new sink holds `this`, so the capture must stay at its address.
LogCapture::LogCapture() : previous_(Log::Sink()) {
    Log::SetSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));  // a capture inside another hands the lines back to it
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
