#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reads content JSON (comments allowed). On failure `error` is one line that names the file,
// the JSON path where parsing stopped, the line and column, and what was wrong.
class JsonFile {
public:
    static bool Parse(std::string_view text, std::string_view file, nlohmann::json& out, std::string& error);
    static bool Read(const std::filesystem::path& path, std::string_view file, nlohmann::json& out, std::string& error);
    // The file's bytes, for a reader that tries them before Parse; `error` as Read says it.
    static bool ReadText(const std::filesystem::path& path, std::string_view file, std::string& text,
                         std::string& error);
};

}  // namespace engine
