/*
 * Sends log lines through one process-wide sink, which prints to stderr until another is
 * installed. The level helpers all end in Write, which calls whatever sink is current. A
 * LogCapture makes itself the sink while it lives and puts the earlier one back when destroyed, so
 * nested captures must end in reverse order of creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

LogLevel quietBelow = LogLevel::Info;

void DefaultSink(LogLevel level, std::string_view message) {
    if (level < quietBelow) return;
    // A string_view need not end in a null character, so its length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

// The sink is a local static built on the first call, so a line logged during another file's
// static initialisation still finds one.
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // A copy, so a sink may replace itself while it runs.
    Sink sink = CurrentSink();
    sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = CurrentSink();
    // An empty std::function would throw when called, so Write relies on this fallback to have a
    // callable sink.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetQuietBelow(LogLevel level) { quietBelow = level; }

LogCapture::LogCapture(bool forward) : forward_(forward) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
        entries_.push_back({level, std::string(message)});
        if (forward_ && previous_) previous_(level, message);
    });
}

LogCapture::~LogCapture() { Log::SetSink(previous_); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level && e.message == text;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
        if (e.level == level) lines.push_back(e.message);
    return lines;
}

}  // namespace engine
