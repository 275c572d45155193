#pragma once
// The keys of a snapshot run written as text: characters stand for
// themselves, braces name the other keys ("{Enter}", "{Ctrl+Up}"), and "{{"
// stands for a brace.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "code_pages/code_page.h"
#include "console/console.h"

namespace snap {

// Why a key text was refused, and where: the 1-based character position of
// the brace that opens the name.
struct KeyTextError {
  size_t position = 0;
  std::string message;
};

// The key codes of text, in order, as the key decoder gives them for the
// same keys; or the first name it does not know.
// Characters give their bytes in the code page.
std::variant<std::vector<console::KeyCode>, KeyTextError> parse_keys(
    std::string_view text, const code_pages::CodePage& page = code_pages::standard());

}  // namespace snap
