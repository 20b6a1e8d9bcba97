#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::function<void(const std::string&)>& TheSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

const std::function<void(const std::string&)>& Log::Sink() {
    return TheSink();
}

void Log::Line(std::string_view line) {
    if (TheSink()) {
        TheSink()(std::string(line));
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Log::SetSink(std::function<void(const std::string&)> sink) {
    TheSink() = std::move(sink);
}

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
