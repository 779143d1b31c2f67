// The world table as a plain HTML page: names escaped, a Watch link per entry when the game's
// page is known.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store.h"

namespace quellix::scores {

// Text safe inside HTML, in an element or a quoted attribute.
std::string html_escape(std::string_view text);
// Text safe as one value of a URL's query.
std::string url_encode(std::string_view text);

// page_url: the game's page ("" gives no Watch links); server_base: this server's own address
// as the page can reach it ("http://host:port"), for the ?replay= address.
std::string table_page(const std::vector<TableEntry>& entries, std::string_view page_url,
                       std::string_view server_base);

}  // namespace quellix::scores
