#pragma once
// Byte strings as both programs use them: one byte a character cell,
// positions counted from 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The position of the first occurrence of needle in hay at or after
// position from; 0 when it does not occur; from itself for an empty needle.
int position_of(std::string_view hay, std::string_view needle, int from = 1);

// a to z made A to Z; every other byte unchanged.
std::string upper(std::string_view s);
char upper(char c);

// Without its trailing blanks (32) and NUL bytes (0).
std::string_view right_trim(std::string_view s);

// The number rule: leading blanks skipped, one optional "-", decimal digits
// with blanks among them skipped, the first other byte ends the number; no
// digits give 0; the value modulo 65536 as a signed 16-bit integer, negated
// after "-".
int16_t read_number(std::string_view s);

}  // namespace text
