// Real drawings written by CAD programs, read in place from the shared corpus: every file
// reads safely, and the stored counts and extents are those the reader's rules give.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "dxf_test_support.h"

namespace vantok {
namespace {

namespace fs = std::filesystem;

const fs::path CORPUS = VANTOK_CORPUS_DIR;

DxfRead ReadCorpusFile(const fs::path& path) {
  DxfRead read;
  const auto result = ReadDxfFile(path, *read.table, read.extents);
  EXPECT_TRUE(result.has_value()) << path;
  if (result) read.result = *result;
  return read;
}

constexpr double UNCHECKED = NAN;

// Counts per type of the stored elements and the extents the read leaves, worked out from
// the corpus listing (bounding boxes given to four digits) and the rule that makes a file
// differ from what a full DXF reader would see.
struct CorpusFile {
  const char* file;
  int lines, points, circles, arcs;
  std::int64_t leftOut;
  double minX, minY, maxX, maxY;
  const char* rule;
};

const CorpusFile CORPUS_FILES[] = {
    {"librecad--t-part.dxf", 24, 0, 0, 15, 0, -120, -80, 120, 60,
     "no header: the seeds give way to the elements; a handle 50 is a start angle that the "
     "arc's own group 50 replaces"},
    {"librecad--screw.dxf", 23, 0, 0, 4, 0, -1, -1, 2.3, 1,
     "a handle 51 completes an arc early (count unchanged; its box falls inside)"},
    {"librecad--tux.dxf", 0, 0, 0, 87, 0, 0.4764, -15.302882, 37.396632, 30.35,
     "a handle 51 completes an arc early with end angle 100 on the previous arc's circle "
     "(start 119.46), whose whole box then widens the right and the bottom"},
    {"librecad--kin154.dxf", 1, 0, 3, 1, 0, 0, -2.23e-11, 13, 4.072,
     "header extents of zero size at the origin seed the box"},
    {"librecad--at2.dxf", 0, 2, 2, 1, 0, -5, 0, 5, 19.54, "none"},
    {"librecad--aw14.dxf", 1, 0, 0, 2, 0, -5, 0, 5, 15, "polylines are passed over"},
    {"librecad--v10.dxf", 50, 0, 4, 2, 0, -5, -2.5, 7, 2.5,
     "block definitions are read like any element; unset header extents (1e20) are ignored"},
    {"librecad--vt17.dxf", 9, 3, 2, 4, 0, 0, -7.5, 11.7, 7.5,
     "circles with colour before linetype stay circles"},
    {"ezdxf--AC1003_LINE_Example.dxf", 13, 0, 0, 9, 0, 0, 0, 3.625, 1.625, "none"},
    {"ezdxf--Leica_Disto_S910.dxf", 10, 11, 0, 0, 0, -0.1164, -0.8276, 1.08, 0.06689,
     "texts are passed over"},
    {"ezdxf--issue1106.dxf", 5, 0, 3, 2, 0, -119.98, -354.98, 1005, 1885.02,
     "a handle 21 completes a line early, losing its ends down to Y -985; circles without "
     "linetype and colour merge their boxes; arcs from -90 merge theirs"},
    {"ezdxf--empty_handles.dxf", 8, 0, 0, 0, 0, 0, 0, 165, 340,
     "empty handles vanish between tokens"},
    {"ezdxf--edgeminer_2_polylines.dxf", 57, 2, 0, 22, 0, 5.809, 3.512, 343.5, 363.689526919881,
     "block definitions are read like any element; the words CIRCLE and LINE of a text start "
     "elements, and the next text's position (201.7, 363.69) enters the extents"},
    {"ezdxf--uncommon.dxf", 93, 94, 1, 14, 0, 0, 0, 91.89, 60.31,
     "block definitions are read like any element"},
    {"ezdxf--wipeout_door.dxf", 202, 0, 3, 3, 0, -1045, -1053, 12630, 4777,
     "block definitions are read like any element"},
    {"dxfparser--blocks.dxf", 585, 408, 1, 6, 1068, UNCHECKED, UNCHECKED, UNCHECKED, UNCHECKED,
     "only the first 1000 of 2068 elements are kept"},
    {"dxfparser--extendeddata.dxf", 8, 0, 0, 0, 0, -10, -10, 10, 20,
     "unset header extents (1e20) are ignored"},
};

bool Near(double actual, double expected) {
  return std::abs(actual - expected) <= 1e-3 * std::max(1.0, std::abs(expected));
}

bool AllWrittenFieldsFinite(const Entity& e) {
  const double fields[] = {e.x, e.y, e.p3, e.p4, e.p5};
  for (double v : fields) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST(DxfCorpus, EveryFileReadsSafely) {
  if (!fs::is_directory(CORPUS)) GTEST_SKIP() << "no corpus at " << CORPUS;
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS)) {
    if (entry.path().extension() != ".dxf") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const DxfRead read = ReadCorpusFile(entry.path());
    EXPECT_FALSE(read.result.readError);
    EXPECT_GE(read.result.count, 1);
    EXPECT_LE(read.result.count, ENTITY_CAPACITY);
    for (int k = 0; k < read.result.count; ++k) {
      EXPECT_TRUE(AllWrittenFieldsFinite(read[k])) << "slot " << k;
    }
    EXPECT_TRUE(std::isfinite(read.extents.minX) && std::isfinite(read.extents.minY) &&
                std::isfinite(read.extents.maxX) && std::isfinite(read.extents.maxY));
    EXPECT_LE(read.extents.minX, read.extents.maxX);
    EXPECT_LE(read.extents.minY, read.extents.maxY);
  }
  EXPECT_GE(files, 18);
}

TEST(DxfCorpus, CountsAndExtentsFollowTheReaderRules) {
  if (!fs::is_directory(CORPUS)) GTEST_SKIP() << "no corpus at " << CORPUS;
  for (const CorpusFile& c : CORPUS_FILES) {
    SCOPED_TRACE(std::string(c.file) + " (" + c.rule + ")");
    const DxfRead read = ReadCorpusFile(CORPUS / c.file);
    int count[5] = {};
    for (int k = 0; k < read.result.count; ++k) {
      ASSERT_GE(read[k].type, ENTITY_LINE);
      ASSERT_LE(read[k].type, ENTITY_ARC);
      ++count[read[k].type];
    }
    EXPECT_EQ(count[ENTITY_LINE], c.lines);
    EXPECT_EQ(count[ENTITY_POINT], c.points);
    EXPECT_EQ(count[ENTITY_CIRCLE], c.circles);
    EXPECT_EQ(count[ENTITY_ARC], c.arcs);
    EXPECT_EQ(read.result.leftOut, c.leftOut);
    if (std::isnan(c.minX)) continue;
    EXPECT_PRED2(Near, read.extents.minX, c.minX);
    EXPECT_PRED2(Near, read.extents.minY, c.minY);
    EXPECT_PRED2(Near, read.extents.maxX, c.maxX);
    EXPECT_PRED2(Near, read.extents.maxY, c.maxY);
  }
}

}  // namespace
}  // namespace vantok
