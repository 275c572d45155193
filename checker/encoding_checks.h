#pragma once
// How the file's text is encoded: characters the code page lacks, a
// byte-order mark on a file that is not UTF-8, mixed encodings.

#include "checker/findings.h"
#include "checker/script.h"

namespace quoral::check {

void check_encoding(const Script& script, Findings& findings);

}  // namespace quoral::check
