// Every drawing of the shared corpus through the full reader, against what ezdxf reads in
// the same files: model space with its block references expanded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "full_reader_test_support.h"

namespace vantok::test {
namespace {

const fs::path CORPUS = VANTOK_CORPUS_DIR;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FullReaderCorpus, EveryFileMatchesEzdxf) {
  if (!fs::is_directory(CORPUS)) GTEST_SKIP() << "no corpus at " << CORPUS;
  if (std::string(EzdxfPython()).empty()) {
    GTEST_SKIP() << "no Python with ezdxf (Debian: python3-ezdxf) for the reference reading";
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(CORPUS)) {
    if (entry.path().extension() == ".dxf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  const auto references = ReadWithEzdxf(files);
  FullReadOptions options;
  options.inchToMm = false;  // ezdxf measures in the drawing's own unit
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto found = references.find(file.string());
    ASSERT_NE(found, references.end()) << "ezdxf printed nothing";
    const ReferenceReading& ref = found->second;
    ASSERT_TRUE(ref.ok) << "ezdxf: " << ref.error;
    const FullDrawing ours = ReadFullDxf(FileText(file), options);
    ExpectMatchesReference(ours, ref, options.chordTolerance);
    std::printf("%-34s length %14.6f ezdxf %14.6f  elements %6zu\n",
                file.filename().string().c_str(), PathLength(ours.entities), ref.length,
                ours.entities.size());
  }
}

}  // namespace
}  // namespace vantok::test
