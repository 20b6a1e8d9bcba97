#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void Log::Line(std::string_view line) {
    if (Sink()) {
        Sink()(std::string(line));
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Log::SetSink(std::function<void(const std::string&)> sink) {
    Sink() = std::move(sink);
}

LogCapture::LogCapture() {
    Log::SetSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::Reset();
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
