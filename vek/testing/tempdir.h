// A fresh temporary directory for one test, removed with everything in it afterwards.
#ifndef VEK_TESTING_TEMPDIR_H_
#define VEK_TESTING_TEMPDIR_H_

#include <string>

namespace vek::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, without a trailing separator.
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string File(const std::string& name) const;
  // Writes `bytes` to File(name) and returns that path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file ("" if it cannot be read).
  static std::string Read(const std::string& path);

 private:
  std::string path_;
};

}  // namespace vek::testing

#endif  // VEK_TESTING_TEMPDIR_H_
