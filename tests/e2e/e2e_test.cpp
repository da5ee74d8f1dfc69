// End to end: the real program plays scripts on a copy of the shipped samples, and what it
// prints and the NC programs it writes are compared with the files kept beside the scripts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = VANTOK_SOURCE_DIR;
const fs::path kScripts = VANTOK_TEST_DATA_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct Played {
  int status = -1;
  std::string out, err;
};

// A fresh NC root holding a copy of the sample drawings and the script, played there.
class Playground {
 public:
  Playground() {
    std::string pattern = (fs::temp_directory_path() / "vantok-e2e-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "NC");
    fs::copy(kSource / "samples" / "NC" / "NCDXF", root_ / "NC" / "NCDXF",
             fs::copy_options::recursive);
  }
  ~Playground() { fs::remove_all(root_); }

  const fs::path& Root() const { return root_; }

  Played Play(const std::string& script) {
    fs::copy_file(kScripts / script, root_ / script, fs::copy_options::overwrite_existing);
    const fs::path out = root_ / "out.txt", err = root_ / "err.txt";
    const std::string command = "QT_QPA_PLATFORM=offscreen '" VANTOK_BINARY "' --play '" +
                                (root_ / script).string() + "' --nc-root '" + root_.string() +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
    Played played;
    const int raw = std::system(command.c_str());
    played.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // The root is a new folder every run: the output names it as <root>.
    played.out = Replace(ReadFile(out), root_.string(), "<root>");
    played.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return played;
  }

 private:
  fs::path root_;
};

// The reference program of the plate's contour (relative, scaled, two digits), kept with the
// NC writer's tests.
const fs::path kPlateProgram =
    kSource / "tests" / "ncout" / "golden" / "example1-relative-scaled-2.NC";

TEST(EndToEndTest, ScriptsPrintWhatTheOperatorSees) {
  for (const char* name : {"navigate", "worked-example", "settings"}) {
    Playground playground;
    const Played played = playground.Play(std::string(name) + ".play");
    EXPECT_EQ(played.status, 0) << name << "\n" << played.err;
    EXPECT_EQ(played.out, ReadFile(kScripts / (std::string(name) + ".out"))) << name;
  }
}

TEST(EndToEndTest, WorkedExampleWritesTheReferenceProgramsByteForByte) {
  Playground playground;
  const Played played = playground.Play("worked-example.play");
  ASSERT_EQ(played.status, 0) << played.err;
  const fs::path programs = playground.Root() / "NC" / "NCSTEP";
  const std::string reference = ReadFile(kPlateProgram);
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(ReadFile(programs / "PLATE.NC"), reference);
  // Step number 5 names the program PLATE-4.NC; the path and so the program are the same.
  EXPECT_EQ(ReadFile(programs / "PLATE-4.NC"), reference);
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(programs)) ++count;
  EXPECT_EQ(count, 2u) << "no temporary or other files are left behind";
}

TEST(EndToEndTest, UnreadableLineIsAnErrorNamingItsLineAndNothingIsPlayed) {
  Playground playground;
  const Played played = playground.Play("malformed.play");
  EXPECT_NE(played.status, 0);
  EXPECT_NE(played.err.find("3 行目"), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("clik 1 1"), std::string::npos) << played.err;
  EXPECT_EQ(played.out, "");
}

}  // namespace
