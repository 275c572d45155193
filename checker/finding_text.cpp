#include "checker/finding_text.h"

#include "checker/message_text.h"

namespace quoral::check {

void show_in_utf8(Findings& findings, const code_pages::CodePage& page) {
  for (Finding& f : findings) {
    // The characters that the page has no byte for can only be named in
    // UTF-8: that message is written in it already.
    f.message = f.kind == Kind::kUnshowable ? linux_text_shown(f.message)
                                            : page_text_shown(f.message, page);
  }
}

}  // namespace quoral::check
