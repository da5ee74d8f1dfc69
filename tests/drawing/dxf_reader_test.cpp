// The DXF reader on small token texts: the worked drawing, the token and keyword rules,
// each element state, the extents, the table's capacity, chunked and failing streams.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "drawing/dxf_dump.h"
#include "dxf_test_support.h"
#include "watched_fifo.h"

namespace vantok {
namespace {

constexpr std::uint8_t XY = FIELD_X | FIELD_Y;
constexpr std::uint8_t ALL = FIELD_X | FIELD_Y | FIELD_P3 | FIELD_P4 | FIELD_P5;

// The small drawing: header extents, a line, a circle with a linetype, an arc and a point
// with a colour, as the tokens of its lines.
constexpr const char* SMALL_DRAWING =
    "0 SECTION 2 HEADER 9 $EXTMIN 10 0.0 20 0.0 30 0.0 9 $EXTMAX 10 100.0 20 50.0 30 0.0 "
    "0 ENDSEC 0 SECTION 2 ENTITIES 0 LINE 8 0 10 10.0 20 10.0 30 0.0 11 90.0 21 10.0 31 0.0 "
    "0 CIRCLE 8 0 6 CONTINUOUS 10 50.0 20 30.0 30 0.0 40 15.0 0 ARC 8 0 10 50.0 20 30.0 "
    "30 0.0 40 20.0 50 0.0 51 90.0 0 POINT 8 0 62 3 10 20.0 20 40.0 30 0.0 0 ENDSEC 0 EOF";

// A stored element as expected; fields not written must read 0.0.
struct Stored {
  std::int32_t type;
  std::uint8_t written;
  double x = 0, y = 0, p3 = 0, p4 = 0, p5 = 0;
};

void ExpectStored(const DxfRead& read, const std::vector<Stored>& expected) {
  ASSERT_EQ(read.result.count, static_cast<std::int32_t>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const Entity& e = read[static_cast<int>(k)];
    const Stored& s = expected[k];
    EXPECT_EQ(e.type, s.type);
    EXPECT_EQ(e.written, s.written);
    EXPECT_DOUBLE_EQ(e.x, s.x);
    EXPECT_DOUBLE_EQ(e.y, s.y);
    EXPECT_DOUBLE_EQ(e.p3, s.p3);
    EXPECT_DOUBLE_EQ(e.p4, s.p4);
    EXPECT_DOUBLE_EQ(e.p5, s.p5);
  }
}

void ExpectExtents(const DrawingExtents& e, double minX, double minY, double maxX, double maxY) {
  EXPECT_NEAR(e.minX, minX, 1e-6);
  EXPECT_NEAR(e.minY, minY, 1e-6);
  EXPECT_NEAR(e.maxX, maxX, 1e-6);
  EXPECT_NEAR(e.maxY, maxY, 1e-6);
}

TEST(DxfReader, SmallDrawing) {
  const DxfRead read = ReadText(SMALL_DRAWING);
  ExpectStored(read, {
                         {ENTITY_LINE, FIELD_X | FIELD_Y | FIELD_P3 | FIELD_P4, 10, 10, 90, 10},
                         {ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15},
                         {ENTITY_ARC, ALL, 50, 30, 20, 0, 90},
                         {ENTITY_POINT, XY | FIELD_P3, 20, 40, 3},
                     });
  // The arc's minimum X lies a hair right of 50 and so does not move the extents.
  EXPECT_EQ(read.extents.minX, 10.0);
  EXPECT_EQ(read.extents.minY, 10.0);
  EXPECT_EQ(read.extents.maxX, 90.0);
  EXPECT_EQ(read.extents.maxY, 50.0);
  EXPECT_EQ(read.result.leftOut, 0);
  EXPECT_FALSE(read.result.readError);
}

struct ElementCase {
  const char* name;
  const char* text;
  std::vector<Stored> stored;
};

const ElementCase ELEMENT_CASES[] = {
    // Tokens and keywords.
    {"any white space separates tokens", "POINT\t10\r\n1\f20\v2", {{ENTITY_POINT, XY, 1, 2}}},
    {"keywords are case-sensitive", "line 10 1 20 2 11 3 21 4 Point 10 1 20 2", {}},
    {"keywords match whole tokens only", "LINES 10 1 20 2 11 3 21 4 xPOINT 10 1 20 2", {}},
    {"100 is not the code 10", "POINT 100 7 10 1 20 2", {{ENTITY_POINT, XY, 1, 2}}},
    {"a keyword as an unknown group's value starts an element",
     "TEXT 8 LINE 10 1 20 2 11 3 21 4",
     {{ENTITY_LINE, XY | FIELD_P3 | FIELD_P4, 1, 2, 3, 4}}},
    {"a value token is never a keyword",
     "LINE 10 ARC 20 2 11 3 21 4",
     {{ENTITY_LINE, XY | FIELD_P3 | FIELD_P4, 0, 2, 3, 4}}},
    {"a value token is never a code",
     "LINE 10 20 20 21 11 5 21 6",
     {{ENTITY_LINE, XY | FIELD_P3 | FIELD_P4, 20, 21, 5, 6}}},
    {"a handle that reads as a code acts as that code",
     "LINE 5 21 3 10 1 20 2 11 3 21 4",
     {{ENTITY_LINE, FIELD_P4, 0, 0, 0, 3}}},
    {"an element cut short leaves its slot to the next",
     "LINE 10 1 20 2 POINT 10 5 20 6",
     {{ENTITY_POINT, XY, 5, 6}}},
    {"the EOF marker is just a token", "POINT 10 1 0 EOF 20 2", {{ENTITY_POINT, XY, 1, 2}}},
    {"the end right after a group code stores nothing for it", "LINE 10 1 20 2 11 3 21", {}},
    // Points.
    {"a point's colour before its 20 is kept",
     "POINT 62 3 10 1 20 2",
     {{ENTITY_POINT, XY | FIELD_P3, 1, 2, 3}}},
    {"a point's colour after its 20 finds the reader idle",
     "POINT 10 1 20 2 62 3",
     {{ENTITY_POINT, XY, 1, 2}}},
    // Circles.
    {"a circle with a linetype reads its radius",
     "CIRCLE 6 DASHED 10 50 20 30 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a layer named 6 sets the linetype flag, after which 62 is no code",
     "CIRCLE 8 6 62 3 10 50 20 30 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a circle with a colour and no linetype becomes a point",
     "CIRCLE 62 3 10 50 20 30 40 15",
     {{ENTITY_POINT, XY | FIELD_P3, 50, 30, 3}}},
    {"a colour before the linetype still gives a circle",
     "CIRCLE 62 3 6 DASHED 10 50 20 30 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a circle with neither linetype nor colour keeps its radius",
     "CIRCLE 10 50 20 30 30 0 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    // The colour value 40 is consumed with its group and not taken for the radius code.
    {"a colour after the centre is read and ignored",
     "CIRCLE 10 50 20 30 62 40 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a linetype after the centre still gives the radius",
     "CIRCLE 10 50 20 30 6 DASHED 40 15",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a circle cut short carries its linetype flag to the next circle",
     "CIRCLE 6 DASHED 10 1 20 1 LINE 10 0 20 0 11 1 21 1 CIRCLE 62 3 10 50 20 30 40 15",
     {{ENTITY_LINE, XY | FIELD_P3 | FIELD_P4, 0, 0, 1, 1},
      {ENTITY_CIRCLE, XY | FIELD_P3, 50, 30, 15}}},
    {"a completed circle clears the linetype flag",
     "CIRCLE 6 DASHED 10 1 20 1 40 1 CIRCLE 62 3 10 50 20 30",
     {{ENTITY_CIRCLE, XY | FIELD_P3, 1, 1, 1}, {ENTITY_POINT, XY | FIELD_P3, 50, 30, 3}}},
    // The value 10 after the 40 is consumed, so the centre X is the 50 that follows.
    {"a circle made a point reads and ignores its radius",
     "CIRCLE 62 3 40 10 10 50 20 30",
     {{ENTITY_POINT, XY | FIELD_P3, 50, 30, 3}}},
    // Arcs.
    {"an arc reads all five fields",
     "ARC 10 50 20 30 40 20 50 0 51 90",
     {{ENTITY_ARC, ALL, 50, 30, 20, 0, 90}}},
    {"arc angles are brought into 0..360",
     "ARC 10 50 20 30 40 20 50 -90 51 450",
     {{ENTITY_ARC, ALL, 50, 30, 20, 270, 90}}},
    {"arc angles of whole turns",
     "ARC 10 0 20 0 40 1 50 -360 51 720 ARC 10 0 20 0 40 1 50 360 51 0",
     {{ENTITY_ARC, ALL, 0, 0, 1, 0, 0}, {ENTITY_ARC, ALL, 0, 0, 1, 360, 0}}},
};

TEST(DxfReader, ElementRules) {
  for (const ElementCase& c : ELEMENT_CASES) {
    SCOPED_TRACE(c.name);
    ExpectStored(ReadText(c.text), c.stored);
  }
}

struct ExtentsCase {
  const char* name;
  const char* text;
  double minX, minY, maxX, maxY;
};

// 50 + 20 x cos(90 x 0.017453292): the end point of an arc ending at 90 degrees.
constexpr double HAIR_RIGHT_OF_50 = 50.0 + 9.359e-7;

const ExtentsCase EXTENTS_CASES[] = {
    {"no coordinates leave the seeds", "0 SECTION 0 ENDSEC 0 EOF", 9999, 9999, 0, 0},
    {"elements inside the seeds give their own box", "POINT 10 5 20 7 POINT 10 40 20 60", 5, 7, 40,
     60},
    {"all negative: the maxima stay 0", "POINT 10 -5 20 -7 POINT 10 -40 20 -60", -40, -60, 0, 0},
    {"all beyond 9999: the minima stay 9999", "POINT 10 10005 20 20000", 9999, 9999, 10005, 20000},
    {"a line merges both of its ends", "LINE 10 1 20 2 11 30 21 -4", 1, -4, 30, 2},
    {"an element cut short has still widened the box", "LINE 10 -5 20 -7 POINT 10 1 20 1", -5, -7,
     1, 1},
    {"the header alone inverts the box over its extents", "$EXTMIN 10 0 20 0 $EXTMAX 10 100 20 50",
     100, 50, 0, 0},
    {"header extents around the elements give the elements' box",
     "$EXTMIN 10 -50 20 -50 $EXTMAX 10 50 20 50 LINE 10 -20 20 -10 11 -5 21 -1", -20, -10, -5, -1},
    {"header extents of zero size are a box",
     "$EXTMIN 10 0 20 0 $EXTMAX 10 0 20 0 POINT 10 -3 20 -4", -3, -4, 0, 0},
    {"unset header extents (+-1e20) are ignored",
     "$EXTMIN 10 1e20 20 1e20 $EXTMAX 10 -1e20 20 -1e20 POINT 10 5 20 7", 5, 7, 5, 7},
    {"header extents inverted on one axis are ignored",
     "$EXTMIN 10 0 20 60 $EXTMAX 10 100 20 50 POINT 10 5 20 7", 5, 7, 5, 7},
    {"header extents missing a coordinate are ignored",
     "$EXTMIN 10 -50 20 -50 $EXTMAX 10 50 POINT 10 -5 20 -7", -5, -7, 0, 0},
    {"header extents after the elements seed all the same",
     "POINT 10 -5 20 -7 $EXTMIN 10 -50 20 -50 $EXTMAX 10 50 20 50", -5, -7, -5, -7},
    {"a circle with a linetype merges its box at 40", "CIRCLE 6 C 10 50 20 30 40 15", 35, 15, 65,
     45},
    {"a circle with a linetype cut short merges nothing", "CIRCLE 6 C 10 50 20 30 LINE", 9999, 9999,
     0, 0},
    {"a circle without linetype and colour merges its box", "CIRCLE 10 50 20 30 40 15", 35, 15, 65,
     45},
    // The arc leaves (1, 1) as the remembered centre; the circle's box must be around its
    // own centre (50, 30).
    {"a linetype after the centre takes the box around this circle",
     "ARC 10 1 20 1 40 1 50 0 51 90 CIRCLE 10 50 20 30 6 C 40 15", 1, 1, 65, 45},
    {"an arc enters by its box only", "ARC 10 50 20 30 40 20 50 0 51 90", HAIR_RIGHT_OF_50, 30, 70,
     50},
    {"an arc cut short before 51 enters nothing", "ARC 10 50 20 30 40 20 50 0 POINT", 9999, 9999, 0,
     0},
    // -90 and 450 become 270 and 90: the arc sweeps the right half of its circle.
    {"an arc with angles outside 0..360 still enters by its box",
     "ARC 10 50 20 30 40 20 50 -90 51 450", HAIR_RIGHT_OF_50, 10, 70, 50},
    // Arcs after a line from (0, 0) to (100, 100): one wholly inside leaves the box; one
    // whose circle passes the right edge, by its right extreme, moves that edge; with a
    // negative radius the box's corners change places, and the arc from 45 to 315 still
    // reaches 104 on the right.
    {"an arc inside the box of the elements before it",
     "LINE 10 0 20 0 11 100 21 100 "
     "ARC 10 50 20 50 40 49 50 10 51 350",
     0, 0, 100, 100},
    {"an arc passing the right edge of the box before it",
     "LINE 10 0 20 0 11 100 21 100 "
     "ARC 10 98 20 50 40 5 50 315 51 45",
     0, 0, 103, 100},
    {"an arc of negative radius passing the right edge",
     "LINE 10 0 20 0 11 100 21 100 "
     "ARC 10 99 20 50 40 -5 50 45 51 315",
     0, 0, 104, 100},
};

TEST(DxfReader, Extents) {
  for (const ExtentsCase& c : EXTENTS_CASES) {
    SCOPED_TRACE(c.name);
    const DxfRead read = ReadText(c.text);
    ExpectExtents(read.extents, c.minX, c.minY, c.maxX, c.maxY);
  }
}

// Reading again starts at slot 0 with every field cleared; slots beyond the count keep
// the earlier drawing.
TEST(DxfReader, KeywordStartsAClearedSlot) {
  DxfRead read;
  Entity stale{ENTITY_ARC, 7, 7, 7, 7, 7, ALL};
  read.table->entities[0] = stale;
  read.table->entities[1] = stale;
  read.result = ReadDxfText("POINT 10 1 20 2", *read.table, read.extents);
  ExpectStored(read, {{ENTITY_POINT, XY, 1, 2}});
  EXPECT_EQ(read[1].type, ENTITY_ARC);
  EXPECT_EQ(read[1].p5, 7);
}

std::string Points(int count, double at) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    const std::string v = std::to_string(at < 0 ? k : at);
    text += "0 POINT 10 " + v + " 20 " + v + "\n";
  }
  return text;
}

// The first 1000 elements are stored; the complete ones after them are only counted and
// do not widen the extents; one cut short is not counted. Header extents after them still
// count: their minimum point seeds the maxima at 2000.
TEST(DxfReader, KeepsTheFirstThousandElements) {
  const std::string text = Points(1000, -1) + Points(3, 5000) +
                           "9 $EXTMIN 10 2000 20 2000 9 $EXTMAX 10 3000 20 3000 "
                           "0 LINE 10 6000 20 6000 11";
  const DxfRead read = ReadText(text);
  EXPECT_EQ(read.result.count, ENTITY_CAPACITY);
  EXPECT_EQ(read.result.leftOut, 3);
  EXPECT_EQ(read[999].x, 999.0);
  ExpectExtents(read.extents, 0, 0, 2000, 2000);
}

// A read error ends the read and is reported; a token cut off by it is not used (it could
// have gone on as 45), while the plain end of the stream ends the last token.
TEST(DxfReader, ReadErrorEndsTheReadAndIsReported) {
  ChunkSource failing({"POINT 10 1 20 2\nPOINT 10 1 20 4"}, true);
  const DxfRead failed = ReadFrom(failing);
  EXPECT_TRUE(failed.result.readError);
  ExpectStored(failed, {{ENTITY_POINT, XY, 1, 2}});

  ChunkSource ending({"POINT 10 1 20 2\nPOINT 10 1 20 4"}, false);
  const DxfRead ended = ReadFrom(ending);
  EXPECT_FALSE(ended.result.readError);
  ExpectStored(ended, {{ENTITY_POINT, XY, 1, 2}, {ENTITY_POINT, XY, 1, 4}});
}

// Only a regular file is read: a missing file, a folder, a FIFO and a device give nothing,
// and at once. A FIFO without a writer would keep a plain open waiting for ever, and one
// with a writer would keep the read waiting; nor does it help to have looked at the name
// before, since a FIFO can be swapped in after the look.
TEST(ReadDxfFile, OnlyARegularFileIsRead) {
  DxfRead read;
  const std::filesystem::path folder = VANTOK_TEST_DATA_DIR;
  EXPECT_FALSE(ReadDxfFile(folder / "no-such-drawing.dxf", *read.table, read.extents));
  EXPECT_FALSE(ReadDxfFile(folder, *read.table, read.extents));
  EXPECT_FALSE(ReadDxfFile("/dev/null", *read.table, read.extents));

  const WatchedFifo fifo(std::filesystem::temp_directory_path() /
                         ("vantok-reader-" + std::to_string(::getpid()) + ".fifo"));
  ASSERT_TRUE(fifo.made());
  fifo.Run([&] { EXPECT_FALSE(ReadDxfFile(fifo.path(), *read.table, read.extents)); });
}

// A new file of `size` bytes that holds `first` at its start and `last` at its end; the
// rest is a hole.
void WriteSparse(const std::filesystem::path& path, std::uint64_t size, const std::string& first,
                 const std::string& last) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ASSERT_EQ(::pwrite(fd, first.data(), first.size(), 0), static_cast<ssize_t>(first.size()));
  ASSERT_EQ(::pwrite(fd, last.data(), last.size(), static_cast<off_t>(size - last.size())),
            static_cast<ssize_t>(last.size()));
  ::close(fd);
}

// A file that another program cuts shorter while it is read (a CAD program saving in
// place) ends the read as a read error, through which the open keeps everything: a
// mapped file would have killed the program instead. The cut is shown as a size larger
// than what the file still holds, in windows of one page, so that the first window reads
// whole and a later one comes back short.
TEST(ReadDxfFile, FileCutShorterWhileReadIsAReadError) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vantok-cut-" + std::to_string(::getpid()) + ".dxf");
  std::string text;
  while (text.size() < 3 * 4096) text += "0\nPOINT\n10\n1\n20\n2\n";
  std::ofstream(path, std::ios::binary) << text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  DxfRead read;
  read.result = ReadDxfDescriptor(fd, text.size() + 4096, *read.table, read.extents, 4096);
  EXPECT_TRUE(read.result.readError);
  read.result = ReadDxfDescriptor(fd, text.size(), *read.table, read.extents, 4096);
  EXPECT_FALSE(read.result.readError);
  EXPECT_GT(read.result.count, 0);
  ::close(fd);
  std::filesystem::remove(path);
}

// Files far beyond any drawing read to their ends through many windows,
// their long tokens cut to 79 characters: a sparse file of 2 GiB, whose hole reads as one
// token of NUL bytes, and a single token of 100 MB. The memory they take is bounded by
// the window (the benchmarks' notes give the figures).
TEST(ReadDxfFile, HugeFilesReadToTheirEnds) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vantok-huge-" + std::to_string(::getpid()) + ".dxf");
  {
    SCOPED_TRACE("a sparse file of 2 GiB");
    const std::uint64_t size = (std::uint64_t{2} << 30) + 12345;
    WriteSparse(path, size, "0\nPOINT\n10\n1\n20\n2\n", "\n0\nPOINT\n10\n3\n20\n4\n");
    DxfRead read;
    const auto result = ReadDxfFile(path, *read.table, read.extents);
    ASSERT_TRUE(result.has_value());
    read.result = *result;
    ExpectStored(read, {{ENTITY_POINT, XY, 1, 2}, {ENTITY_POINT, XY, 3, 4}});
    EXPECT_FALSE(read.result.readError);
  }
  {
    SCOPED_TRACE("a single token of 100 MB");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << "0\nPOINT\n10\n1\n20\n2\n999 ";
      const std::string megabyte(1 << 20, '9');
      for (int k = 0; k < 100; ++k) out << megabyte;
      out << "\n0\nPOINT\n10\n3\n20\n4\n";
    }
    DxfRead read;
    const auto result = ReadDxfFile(path, *read.table, read.extents);
    ASSERT_TRUE(result.has_value());
    read.result = *result;
    ExpectStored(read, {{ENTITY_POINT, XY, 1, 2}, {ENTITY_POINT, XY, 3, 4}});
  }
  std::filesystem::remove(path);
}

std::vector<std::string> Split(const std::string& text, std::size_t size) {
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < text.size(); at += size) chunks.push_back(text.substr(at, size));
  return chunks;
}

// Tokens cut by chunk boundaries, long ones included, read as in one piece.
TEST(DxfReader, ChunkBoundariesDoNotChangeTheResult) {
  const std::string text = std::string(SMALL_DRAWING) + " POINT 10 " + std::string(120, '7') +
                           " 20 " + std::string(79, '1') + " LINE" + std::string(90, 'X') +
                           " 10 1 20 1 11 2 21 2";
  const DxfRead whole = ReadText(text);
  const std::string expected = DumpJson(*whole.table, whole.extents, whole.result);
  ASSERT_EQ(whole.result.count, 5);
  for (std::size_t size : {1, 2, 3, 7, 64, 79, 80, 81}) {
    SCOPED_TRACE("chunks of " + std::to_string(size));
    ChunkSource source(Split(text, size), false);
    const DxfRead read = ReadFrom(source);
    EXPECT_EQ(DumpJson(*read.table, read.extents, read.result), expected);
  }
}

// Tokens are compared and converted from at most 79 characters; a longer one is cut to
// its first 79, so it never equals a keyword and reads the value of what is kept.
TEST(DxfReader, LongTokens) {
  const std::string digits79 = "1" + std::string(78, '0');
  const std::string digits100 = "1" + std::string(99, '0');
  const std::string fraction100 = "2." + std::string(97, '0') + "5";
  const DxfRead read =
      ReadText("POINT 10 " + digits79 + " 20 " + digits100 + " POINT 10 " + fraction100 +
               " 20 1e5" + std::string(80, 'x') + " POINT" + std::string(80, 'X') + " 10 1 20 1");
  ExpectStored(read, {{ENTITY_POINT, XY, 1e78, 1e78}, {ENTITY_POINT, XY, 2.0, 1e5}});
}

struct ValueCase {
  const char* token;
  double value;
};

const ValueCase VALUE_CASES[] = {
    {"12.5", 12.5},
    {"-3", -3},
    {"+4", 4},
    {".5", 0.5},
    {"-.25", -0.25},
    {"5.", 5},
    {"1e3", 1000},
    {"1E-2", 0.01},
    {"2.5e+2", 250},
    {"1e", 1},
    {"1e+", 1},
    {"2.5x7", 2.5},
    {"7-3", 7},
    {"1d5", 1},
    {"1.2.3", 1.2},
    // 17 and 19 digits that round up to the next power of two, past the last mantissa.
    {"0.99999999999999999", 1.0},
    {"-3.999999999999999999", -4.0},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {".", 0},
    {"-.e5", 0},
    {"e5", 0},
    {"nan", 0},
    {"NaN", 0},
    {"inf", 0},
    {"-inf", 0},
    {"infinity", 0},
    {"0x1A", 0},
    {"0x1p3", 0},
    {"1e999", DBL_MAX},
    {"-1e999", -DBL_MAX},
    {"1e-999", 0},
    {"1.8e308", DBL_MAX},
    {"0e99999", 0},
    {"1e99999999999999999999", DBL_MAX},
};

TEST(DxfValue, LongestLeadingDecimalNumber) {
  for (const ValueCase& c : VALUE_CASES) {
    SCOPED_TRACE(std::string("token ") + c.token);
    EXPECT_EQ(DxfValue(c.token), c.value);
  }
  // Too many digits for a double in either direction.
  EXPECT_EQ(DxfValue("1" + std::string(400, '0')), DBL_MAX);
  EXPECT_EQ(DxfValue("-0." + std::string(400, '0') + "1"), 0.0);
  EXPECT_EQ(DxfValue("0." + std::string(400, '0') + "1e500"), 1e99);
}

// Short plain decimals take a quicker road; it must round exactly as the full conversion.
TEST(DxfValue, ShortDecimalsRoundExactly) {
  std::mt19937_64 random(5);
  for (int k = 0; k < 20000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 15);
    std::string text = (random() % 2) ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    text.insert(text.size() - random() % (digits + 1), ".");
    double expected = 0.0;
    const char* first = text.data() + (text[0] == '-');
    std::from_chars(first, text.data() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    ASSERT_EQ(DxfValue(text), expected) << text;
  }
}

}  // namespace
}  // namespace vantok
