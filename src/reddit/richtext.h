// Reddit's rich-text documents, as a text post with inline media is submitted.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace reddit {

class Client;

// POST api/convert_rte_body_format (output_mode=rtjson): Reddit's rich-text document of a
// markdown text ({"document": [...]}), for api/submit's `richtext_json`.
nlohmann::json markdown_to_richtext(Client& client, std::string_view markdown);

}  // namespace reddit
