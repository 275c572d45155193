#include "snap/page_character.h"

#include "code_pages/utf8.h"

namespace snap {

PageCharacter first_character(std::string_view text, const code_pages::CodePage& page) {
  const utf8::Decoded d = utf8::decode(text, 0);
  return {d.length, d.ch == utf8::kInvalid ? -1 : page.from_unicode(d.ch)};
}

}  // namespace snap
