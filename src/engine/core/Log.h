#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The engine log: one line per call, no levels. Stderr by default.
class Log {
  public:
    static void Line(std::string_view line);
    /// Replaces the sink; an empty function restores stderr.
    static void SetSink(std::function<void(const std::string&)> sink);
    static void Reset() {
        SetSink(nullptr);
        SetErrorSink(nullptr);
    }
    /// The sink in use (empty: stderr).
    static const std::function<void(const std::string&)>& Sink();

    /// A fault the player must hear of even with the log unheard (a save lost or kept aside): on the
    /// error sink, and in the log too when it has a sink of its own.
    static void Error(std::string_view line);
    /// Replaces the error sink; an empty function restores stderr.
    static void SetErrorSink(std::function<void(const std::string&)> sink);
    static const std::function<void(const std::string&)>& ErrorSink();
};

/// Collects log lines while it lives (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> previous_;
};

}  // namespace engine
