#include "shell/text_excerpt.h"

std::string printableExcerpt(const std::string& text, std::size_t limit) {
    std::string out;
    const std::size_t kept = text.size() < limit ? text.size() : limit;
    out.reserve(kept + 3);
    for (std::size_t i = 0; i < kept; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control bytes, DEL and every byte of a multi-byte character: escape sequences
        // and line breaks must not reach the terminal or split a message.
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    if (kept < text.size()) out += "...";
    return out;
}

std::string quoted(const std::string& text, std::size_t limit) { return "'" + printableExcerpt(text, limit) + "'"; }
