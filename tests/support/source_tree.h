#pragma once
// Where the tests find the project's own files: the shell integration and
// the example command files.

#include <filesystem>

namespace test_support {

inline const std::filesystem::path kSourceTree{SOURCE_DIR};
inline const std::filesystem::path kExamples = kSourceTree / "examples";

}  // namespace test_support
