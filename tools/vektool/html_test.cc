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
  EXPECT_EQ(res.out, "x <y> \xE9" "A&lt; & z\n");
  EXPECT_EQ(RunVektool({"html"}).exit_code, 2);
  auto missing = RunVektool({"html", "resolve", "/no/such/file"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("/no/such/file"), std::string::npos);
}

}  // namespace
