#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The platform's log: every line the game writes goes through here, once.
// By default lines go to stderr as "[info] ...", "[warning] ...", "[error] ...".
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; an empty sink restores the stderr default. Returns the previous one.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped by the default sink (captures still see them).
    static void SetQuietBelow(LogLevel level);
};

// Records every line written while it lives (and still forwards them to the previous sink
// unless told to swallow them). Captures nest.
class LogCapture {
public:
    explicit LogCapture(bool forward = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view text) const;  // lines equal to text
    bool Contains(std::string_view fragment) const;          // any line containing it
    std::vector<std::string> Lines(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
    bool forward_;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
