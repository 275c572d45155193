// A regular file whose size reads 0 and that holds bytes all the same, as
// the kernel's files do: read to its end, not run as an empty file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "interpreter/loading/command_file_loading.h"

namespace {

const std::string kKernelFile = "/proc/self/status";

TEST(UnsizedFile, AKernelFileIsReadToItsEnd) {
  ASSERT_EQ(std::filesystem::file_size(kKernelFile), 0u);  // what fstat says of it
  const std::optional<std::string> bytes = quoral::read_command_file(kKernelFile);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->starts_with("Name:")) << *bytes;
  EXPECT_NE(bytes->find("\nPid:"), std::string::npos) << *bytes;

  const quoral::OpenFile file = quoral::open_command_file(kKernelFile, kKernelFile);
  ASSERT_GE(file.descriptor, 0);
  const quoral::LoadedFile loaded = quoral::load_command_file(file, code_pages::standard());
  close(file.descriptor);
  EXPECT_GT(loaded.table.line_count(), 5);
  EXPECT_TRUE(loaded.table.entry(1).starts_with("Name:")) << loaded.table.entry(1);
}

}  // namespace
