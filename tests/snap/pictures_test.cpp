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

// Whether text is UTF-8 with no control character but line feeds, once
// the SGR sequences of the ANSI format are taken out.
bool shows_safely(std::string text) {
  for (size_t at; (at = text.find("\x1b[")) != std::string::npos;)
    text.erase(at, text.find('m', at) + 1 - at);
  if (!xmlCheckUTF8(BAD_CAST text.c_str())) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool c1 =
        byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if ((byte < 32 && byte != '\n') || byte == 127 || c1) return false;
  }
  return true;
}

// Labels and names that hold every byte a line can, from a file in the code
// page and from a UTF-8 one, in the headings of every format.
TEST_F(Pictures, EveryFormatHoldsHeadingsOfAnyBytes) {
  std::string every_byte;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != 0x1A) every_byte.push_back(static_cast<char>(b));
  const std::string name = "a\x01\x1b]0;t\x07\x90\xff.ini";
  std::ofstream(dir_.path() / name, std::ios::binary) << ".PAUSE\r\n.GOTO:" + every_byte + "\r\n";
  std::ofstream(dir_.path() / "UTF8.INI", std::ios::binary) << ".PAUSE\n.GOTO:\xC3\x89T\xC3\x89\n";
  for (const std::string& file : {name, std::string("UTF8.INI")}) {
    const std::string path = (dir_.path() / file).string();
    for (const std::string format : {"text", "ansi", "svg", "html"}) {
      SCOPED_TRACE(format + " of " + file);
      const SnapRun run = run_snap({"--every-wait", "--format", format, "--keys", " ", path});
      EXPECT_EQ(run.exit_code, 0) << run.errors;
      EXPECT_TRUE(shows_safely(run.errors)) << run.errors;
      if (format == "text" || format == "ansi") {
        EXPECT_TRUE(shows_safely(run.output)) << run.output;
        continue;
      }
      const Document doc = parsed(run.output, format == "html");
      ASSERT_TRUE(doc) << parse_errors;
      EXPECT_EQ(parse_errors, "");
      const std::string headings =
          format == "svg" ? xpath(doc, "string(//s:text[contains(., 'ended')])")
                          : xpath(doc, "string(//title)") + xpath(doc, "string(//p[2])");
      if (file == "UTF8.INI")
        EXPECT_NE(headings.find("no label \"\xC3\x89T\xC3\x89\""), std::string::npos) << headings;
      else
        EXPECT_NE(headings.find("a\\x01\\x1B]0;t\\x07\\x90\\xFF.ini:2: ended: no label \"\\x01"),
                  std::string::npos)
            << headings;
    }
  }
}

}  // namespace
}  // namespace snap_test
