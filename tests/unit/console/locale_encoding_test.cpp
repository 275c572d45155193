#include "console/terminal/locale_encoding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace console {
namespace {

// LC_ALL as a test sets it, put back after.
class LocaleVariable {
 public:
  explicit LocaleVariable(const char* value) {
    if (const char* old = getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~LocaleVariable() {
    if (old_)
      setenv("LC_ALL", old_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> old_;
};

// The two locales every system has; a locale the system lacks reads as C.
// The process's own locale is left as it was.
TEST(LocaleEncoding, OfTheEnvironment) {
  {
    const LocaleVariable c("C");
    const LocaleEncoding got = locale_encoding();
    EXPECT_FALSE(got.utf8) << got.codeset;
    EXPECT_FALSE(got.high_bytes.has_value()) << "ASCII: the keys stay UTF-8";
  }
  {
    const LocaleVariable utf8("C.UTF-8");
    const LocaleEncoding got = locale_encoding();
    EXPECT_TRUE(got.utf8) << got.codeset;
    EXPECT_FALSE(got.high_bytes.has_value());
  }
  {
    const LocaleVariable missing("xx_YY.NO-SUCH-SET");
    EXPECT_FALSE(locale_encoding().utf8);
  }
  EXPECT_EQ(MB_CUR_MAX, 1u) << "the tests' process stays in the C locale";
}

}  // namespace
}  // namespace console
