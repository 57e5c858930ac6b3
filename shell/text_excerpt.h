#pragma once
// Text a user or a file gave us, made safe to quote in a one-line message: short, and
// with nothing a terminal would act on.

#include <cstddef>
#include <string>

/// Longest excerpt quoted in a message, in characters before the "...".
constexpr std::size_t EXCERPT_LENGTH = 40;
/// Longest path quoted in a message: a path is named whole unless it is absurd.
constexpr std::size_t PATH_EXCERPT_LENGTH = 256;

/// text with every byte outside printable ASCII shown as '?', cut to at most limit
/// characters with "..." after the cut.
std::string printableExcerpt(const std::string& text, std::size_t limit = EXCERPT_LENGTH);

/// "'TEXT'" with TEXT cut to a printable excerpt of at most limit characters, for
/// quoting a value in a message.
std::string quoted(const std::string& text, std::size_t limit = EXCERPT_LENGTH);
