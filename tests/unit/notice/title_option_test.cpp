#include "notice/title_option.h"

#include <gtest/gtest.h>

#include "notice/notice_lines.h"

namespace veltis {
namespace {

const std::string kDefaultTitle = "Valtrine Mendrova Simulations Demo";

struct TitleCase {
  std::string command_line;  // as the program receives it
  std::string title;         // line 1 afterwards
};

class CommandLineTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(CommandLineTitle, GivesLineOne) {
  EXPECT_EQ(notice_lines(GetParam().command_line).line(kTitleLine), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTitle,
    testing::Values(
        // No title option: the default stays, whatever else is there.
        TitleCase{"", kDefaultTitle}, TitleCase{"hello there", kDefaultTitle},
        TitleCase{"/O Letter O", kDefaultTitle}, TitleCase{"/o Letter o", kDefaultTitle},
        TitleCase{"~~5", kDefaultTitle},
        // The option: up to the next "/" or the end, trailing blanks off.
        TitleCase{"/0", ""}, TitleCase{"/0/", ""}, TitleCase{"x /0", ""}, TitleCase{"/0   ", ""},
        TitleCase{"/0 Information", " Information"}, TitleCase{"/0MiXed case", "MiXed case"},
        TitleCase{"/0  two  blanks  ", "  two  blanks"}, TitleCase{"/0Title/more", "Title"},
        TitleCase{"/0Either / or", "Either"}, TitleCase{"/0a/0b", "a"},
        TitleCase{"before /0after", "after"}, TitleCase{"/O no /0yes", "yes"},
        // The selector: 1 to 120 picks an empty alternative title ...
        TitleCase{"/0~~5", ""}, TitleCase{"/0~~1", ""}, TitleCase{"/0~~120", ""},
        TitleCase{"/0Look ~~7 here", ""}, TitleCase{"/0~~ 1 2", ""}, TitleCase{"/0~~5  ", ""},
        TitleCase{"/0~~65537", ""},  // the number rule wraps 65537 to 1
        // ... anything else leaves the title whole, "~~" included.
        TitleCase{"/0~~0", "~~0"}, TitleCase{"/0~~121", "~~121"}, TitleCase{"/0~~", "~~"},
        TitleCase{"/0~~x", "~~x"}, TitleCase{"/0~~-3", "~~-3"}, TitleCase{"/0~~+5", "~~+5"},
        TitleCase{"/0~5", "~5"}, TitleCase{"/0Hi~~/5", "Hi~~"}));

TEST(CommandLineTitle, LongTitleIsCutTo66Characters) {
  std::string title66(66, 'A');
  EXPECT_EQ(notice_lines("/0" + title66).line(kTitleLine), title66);
  EXPECT_EQ(notice_lines("/0" + title66 + "BCDE").line(kTitleLine), title66);
  // The selector is read before the cut, even where it stands past character 66.
  EXPECT_EQ(notice_lines("/0" + std::string(70, 'A') + "~~0").line(kTitleLine), title66);
  EXPECT_EQ(notice_lines("/0" + std::string(70, 'A') + "~~9").line(kTitleLine), "");
}

TEST(NoticeLines, DefaultTexts) {
  NoticeLines lines = default_lines();
  EXPECT_EQ(lines.line(1), kDefaultTitle);
  EXPECT_EQ(lines.line(2), std::string(33, '-'));
  EXPECT_EQ(lines.line(3), "This demo illustrates the Mendrova Simulations");
  EXPECT_EQ(lines.line(4), "Module. This module is an add-on for your current");
  EXPECT_EQ(lines.line(5), "Mendrova Data Analysis program.");
  EXPECT_EQ(lines.line(6), " ");
  EXPECT_EQ(lines.line(7), "Press Enter");
}

TEST(NoticeLines, OnlyTheTitleChanges) {
  NoticeLines lines = notice_lines("/0New");
  NoticeLines defaults = default_lines();
  for (int k = 2; k <= kLineCount; ++k) EXPECT_EQ(lines.line(k), defaults.line(k)) << "line " << k;
}

}  // namespace
}  // namespace veltis
