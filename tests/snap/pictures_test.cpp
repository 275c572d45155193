// The SVG and HTML formats read by libxml2's parsers: well formed, and
// holding the screen's colours, glyphs, blink and cursor where they stand.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <fstream>
#include <memory>
#include <string>

#include "snap_program.h"

namespace snap_test {
namespace {

// What a parser found wrong, collected for the test's message.
std::string parse_errors;
void collect_error(void*, const xmlError* error) {
  parse_errors += error->message ? error->message : "(no message)";
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

Document parsed(const std::string& text, bool html) {
  parse_errors.clear();
  xmlSetStructuredErrorFunc(nullptr, [](void* c, xmlErrorPtr e) { collect_error(c, e); });
  xmlDoc* doc = html ? htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                      HTML_PARSE_NONET)
                     : xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                     XML_PARSE_NONET);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  return Document(doc, xmlFreeDoc);
}

// The string value of an XPath expression over the document.
std::string xpath(const Document& doc, const std::string& expression) {
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
      xmlXPathNewContext(doc.get()), xmlXPathFreeContext);
  xmlXPathRegisterNs(context.get(), BAD_CAST "s", BAD_CAST "http://www.w3.org/2000/svg");
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
      xmlXPathEvalExpression(BAD_CAST expression.c_str(), context.get()), xmlXPathFreeObject);
  if (!result) return "(no result)";
  xmlChar* value = xmlXPathCastToString(result.get());
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// A command file with a blinking line (background 8 or more sets the blink
// bit) and the cursor after a pause's prompt.
class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_.path() / "BLINK.INI", std::ios::binary)
        << ".COLOR 14,9\r\n.CLS\r\n.LOCATE 3,10 (*Look <here> & there*)\r\n.PAUSE (*Go*)\r\n";
  }
  std::string blink_file() const { return (dir_.path() / "BLINK.INI").string(); }
  test_support::ScratchDirectory dir_{"quoral-snap-pictures"};
};

TEST_F(Pictures, SvgIsWellFormedAndDrawsTheScreen) {
  const SnapRun typical = run_snap({"--format", "svg", "QUORAL.INI"});
  ASSERT_EQ(typical.exit_code, 0) << typical.errors;
  const Document svg = parsed(typical.output, false);
  ASSERT_TRUE(svg) << parse_errors;
  EXPECT_EQ(parse_errors, "");
  EXPECT_EQ(xpath(svg, "name(/*)"), "svg");
  EXPECT_EQ(xpath(svg, "string(/s:svg/@width)"), "800");
  EXPECT_EQ(xpath(svg, "string(/s:svg/@height)"), "475");
  // The blue screen, the title's glyphs, the box's frame in bright white.
  EXPECT_EQ(xpath(svg, "string(/s:svg/s:rect[1]/@class)"), "b1");
  EXPECT_EQ(xpath(svg, "count(//s:text[.='QUORAL'])"), "1");
  EXPECT_EQ(xpath(svg, "string(//s:text[starts-with(., '┌───')]/@class)"), "f15");

  const SnapRun blink = run_snap({"--format", "svg", blink_file()});
  const Document picture = parsed(blink.output, false);
  ASSERT_TRUE(picture) << parse_errors;
  EXPECT_EQ(xpath(picture, "string(//s:text[.='&']/@class)"), "f14 blink");
  EXPECT_EQ(xpath(picture, "count(//s:text[.='<here>'])"), "1");
  // The cursor after "Go", which follows the located text: row 3, column 31,
  // on the adapter's scan lines 13 and 14 of 16, in the cell's foreground.
  EXPECT_EQ(xpath(picture, "string(//s:rect[contains(@class, 'cursor')]/@x)"), "300");
  EXPECT_EQ(xpath(picture, "string(//s:rect[contains(@class, 'cursor')]/@y)"), "53.4375");
  EXPECT_EQ(xpath(picture, "string(//s:rect[contains(@class, 'cursor')]/@class)"), "f14 cursor");
}

TEST_F(Pictures, EveryWaitStacksItsFramesInOnePicture) {
  const SnapRun run = run_snap({"--format", "svg", "--every-wait", "--keys", "2", "QUORAL.INI"});
  const Document svg = parsed(run.output, false);
  ASSERT_TRUE(svg) << parse_errors;
  EXPECT_EQ(xpath(svg, "string(/s:svg/@height)"), std::to_string(2 * (475 + 25)));
  EXPECT_EQ(xpath(svg, "count(//s:text[starts-with(., 'QUORAL.INI:')])"), "2");
}

TEST_F(Pictures, HtmlIsWellFormedAndHoldsTheScreenAsText) {
  const SnapRun run = run_snap({"--format", "html", blink_file()});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const Document html = parsed(run.output, true);
  ASSERT_TRUE(html) << parse_errors;
  EXPECT_EQ(parse_errors, "");
  EXPECT_EQ(xpath(html, "count(//pre)"), "1");
  EXPECT_NE(xpath(html, "string(//pre)").find("Look <here> & there"), std::string::npos);
  EXPECT_EQ(xpath(html, "string(//span[starts-with(@class, 'f')][contains(., 'Look')]/@class)"),
            "f14 blink");
  EXPECT_EQ(xpath(html, "count(//span[@class='cursor'])"), "1");
}

}  // namespace
}  // namespace snap_test
