// The modules stand in layers: each may include only the modules below it, the package frame
// may include every module, and nothing includes the frame. This test reads every quoted
// "vek/..." include of the library's sources (tests and test support may include anything)
// and names each one that runs against the order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The module folders under vek/ that each module folder may include besides its own.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {}},
    {"vekbase", {"platform"}},
    {"univconst", {"platform"}},
    {"vekcolors", {"platform", "vekbase"}},
    {"cpuid", {"platform", "vekbase"}},
    {"stringl", {"platform", "vekbase", "univconst"}},
    {"streams", {"platform", "vekbase", "univconst", "stringl"}},
    {"filesys", {"platform", "vekbase", "univconst", "stringl", "streams"}},
    {"dstruct", {"platform", "vekbase", "univconst", "stringl"}},
    {"package",
     {"platform", "vekbase", "univconst", "vekcolors", "cpuid", "stringl", "streams", "filesys",
      "dstruct"}},
};

// The source tree as this program can reach it (under Wine the Unix root is drive Z:).
fs::path SourceTree() {
  std::error_code ec;
  for (const std::string& root : {std::string(VEK_SOURCE_DIR), "Z:" + std::string(VEK_SOURCE_DIR)})
    if (fs::is_directory(fs::path(root) / "vek" / "package", ec)) return fs::path(root) / "vek";
  return {};
}

bool IsTestCode(const fs::path& file, const std::string& module) {
  const std::string name = file.filename().string();
  return module == "testing" ||
         (name.size() > 8 && name.compare(name.size() - 8, 8, "_test.cc") == 0);
}

TEST(Layers, ModulesIncludeOnlyTheModulesBelowThem) {
  const fs::path tree = SourceTree();
  ASSERT_FALSE(tree.empty()) << "source tree not found at " << VEK_SOURCE_DIR;
  std::vector<std::string> wrong;
  int files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(tree)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cc" && ext != ".inc")) continue;
    const fs::path rel = fs::relative(e.path(), tree);
    const std::string module = rel.begin()->string();
    if (IsTestCode(rel, module)) continue;
    ++files;
    const auto allowed = kMayInclude.find(module);
    if (allowed == kMayInclude.end()) {
      wrong.push_back("vek/" + rel.generic_string() + " is in a folder the layer table lacks");
      continue;
    }
    std::ifstream in(e.path());
    const std::string head = "#include \"vek/";
    for (std::string line; std::getline(in, line);) {
      if (line.compare(0, head.size(), head) != 0) continue;
      const std::string target =
          line.substr(head.size(), line.find('/', head.size()) - head.size());
      if (target != module && allowed->second.count(target) == 0)
        wrong.push_back("vek/" + rel.generic_string() + ": " + line);
    }
  }
  EXPECT_GT(files, 100) << "the tree read is not the library's";
  EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
