#pragma once

#include <string_view>

// The two content files as checked and compiled into the program at build time
// (tools/content_check generates their definitions). Empty while a file is missing.
namespace content {

std::string_view kanjiText();
std::string_view sentenceText();

} // namespace content
