// Any bytes as a name for the document's string writer. The output must be printable ASCII
// and read back, with a real JSON parser, to exactly the bytes of the name.

#include "catalogue/listing_document.hpp"
#include "fuzz_check.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string parse_json_string(std::string_view body) {
    return nlohmann::json::parse("\"" + std::string(body) + "\"").get<std::string>();
}

// Reads back a JSON string from the writer. A byte that is not UTF-8 is written as a lone
// escape \udc80 to \udcff, which standard JSON parsers rightly reject; the text between such
// escapes is standard JSON and goes to the parser.
std::string read_back(std::string_view json) {
    FUZZ_CHECK(json.size() >= 2 && json.front() == '"' && json.back() == '"');
    const std::string_view body = json.substr(1, json.size() - 2);
    std::string bytes;
    std::size_t segment = 0;
    bool after_high_surrogate = false;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] != '\\') {
            ++i;
            after_high_surrogate = false;
            continue;
        }
        FUZZ_CHECK(i + 1 < body.size());
        if (body[i + 1] != 'u') {
            i += 2;
            after_high_surrogate = false;
            continue;
        }
        FUZZ_CHECK(i + 6 <= body.size());
        unsigned unit = 0;
        const auto digits = body.substr(i + 2, 4);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + 4, unit, 16);
        FUZZ_CHECK(error == std::errc() && end == digits.data() + 4);
        if (unit >= 0xdc80 && unit <= 0xdcff && !after_high_surrogate) {
            bytes += parse_json_string(body.substr(segment, i - segment));
            bytes += static_cast<char>(unit - 0xdc00);
            i += 6;
            segment = i;
            continue;
        }
        after_high_surrogate = unit >= 0xd800 && unit <= 0xdbff;
        i += 6;
    }
    bytes += parse_json_string(body.substr(segment));
    return bytes;
}

// The JSON library's own opinion on whether `text` is UTF-8: it refuses to write it otherwise.
bool is_utf8(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    std::string json;
    gallery::append_json_string(json, name);

    for (const char c : json)
        FUZZ_CHECK(c >= 0x20 && c <= 0x7e);
    FUZZ_CHECK(read_back(json) == name);
    // A UTF-8 name needs no lone escapes: the whole string is standard JSON.
    if (is_utf8(name))
        FUZZ_CHECK(nlohmann::json::parse(json).get<std::string>() == name);
    return 0;
}
