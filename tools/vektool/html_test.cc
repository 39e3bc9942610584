#include <gtest/gtest.h>

#include "vek/testing/tool.h"

namespace {

using vek::testing::RunVektool;

TEST(VektoolHtml, EscapeAndResolveTheWholeInput) {
  auto esc = RunVektool({"html", "escape"}, std::string("a<b>\xE9\n&amp;\0", 12));
  ASSERT_EQ(esc.exit_code, 0) << esc.err;
  EXPECT_EQ(esc.out, std::string("a&lt;b&gt;&#233;\n&amp;\0", 23));
  auto res = RunVektool({"html", "resolve"}, "x &lt;y&gt; &eacute;&#65;&amp;lt; & z\n");
  ASSERT_EQ(res.exit_code, 0) << res.err;
  EXPECT_EQ(res.out,
            "x <y> \xE9"
            "A&lt; & z\n");
  EXPECT_EQ(RunVektool({"html"}).exit_code, 2);
  auto missing = RunVektool({"html", "resolve", "/no/such/file"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("/no/such/file"), std::string::npos);
}

// The default blocks of 64 KiB: references held back over two blocks and more, as one call
// of the library routine on the whole text resolves them; a number left open for more than
// 1 MiB is refused.
TEST(VektoolHtml, ResolvesReferencesFarAcrossBlocks) {
  const std::string far = std::string(1, '&').append(131067, 'x');
  const struct {
    std::string input, out;
  } cases[] = {
      {far + "&amp;tail", far + "&tail"},
      {std::string("&#66").append(200000, ' ') + "x;y", "By"},
      // The number's lowest 8 bits are 0xAA; the reference runs to the ';' of "&amp;".
      {std::string("&#6").append(150000, '6') + " &amp;x", "\xAAx"},
  };
  for (const auto& c : cases) {
    auto r = RunVektool({"html", "resolve"}, c.input);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.out == c.out) << c.input.substr(0, 10);
  }
  auto open = RunVektool({"html", "resolve"}, std::string("ab&#65").append(1100000, 'x'));
  EXPECT_EQ(open.exit_code, 2);
  EXPECT_NE(open.err.find("byte offset 2 runs on for more than 1 MiB"), std::string::npos)
      << open.err;
}

}  // namespace
