// Feeds arbitrary bytes to the quick JSON parser and to nlohmann's: whatever the quick one takes,
// nlohmann's takes too, as the same value of the same kinds; and JsonFile, the quick parser with
// nlohmann's behind it, ends as nlohmann's parser alone does, accepting or refusing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/content/JsonFile.h"
#include "platform/content/JsonParser.h"
#include "support/SameJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    nlohmann::json quick;
    const bool took = engine::JsonParser::Parse(text, quick);
    if (took && (reference.is_discarded() || !SameJson(quick, reference))) std::abort();
    nlohmann::json read;
    std::string error;
    const bool ok = engine::JsonFile::Parse(text, "fuzz.json", read, error);
    if (ok == reference.is_discarded()) std::abort();
    if (ok && !SameJson(read, reference)) std::abort();
    if (!ok && error.empty()) std::abort();
    return 0;
}
