// The dump line: the stored elements with null for fields the reader did not write, the
// count of elements left out, and the extents as the reader left them.
#include "drawing/dxf_dump.h"

#include <gtest/gtest.h>

#include "dxf_test_support.h"

namespace vantok {
namespace {

TEST(DumpJson, ElementsWithUnwrittenFieldsAsNull) {
  const DxfRead read = ReadText(
      "POINT 10 1.5 20 -2 CIRCLE 62 7 10 3 20 4 ARC 10 0 20 0 40 2.25 "
      "50 0 51 180 LINE 10 1 20 2 11 3 21 4");
  EXPECT_EQ(DumpJson(*read.table, read.extents, read.result),
            "{\"count\": 4, \"leftOut\": 0, \"entities\": ["
            "{\"type\": 2, \"x\": 1.5, \"y\": -2, \"p3\": null, \"p4\": null, \"p5\": null}, "
            "{\"type\": 2, \"x\": 3, \"y\": 4, \"p3\": 7, \"p4\": null, \"p5\": null}, "
            "{\"type\": 4, \"x\": 0, \"y\": 0, \"p3\": 2.25, \"p4\": 0, \"p5\": 180}, "
            "{\"type\": 1, \"x\": 1, \"y\": 2, \"p3\": 3, \"p4\": 4, \"p5\": null}], "
            "\"extents\": {\"minX\": -2.25, \"minY\": -2, \"maxX\": 3, \"maxY\": 4}}");
}

TEST(DumpJson, EmptyDrawingAndLeftOutElements) {
  const DxfRead empty = ReadText("0 EOF");
  EXPECT_EQ(DumpJson(*empty.table, empty.extents, empty.result),
            "{\"count\": 0, \"leftOut\": 0, \"entities\": [], "
            "\"extents\": {\"minX\": 9999, \"minY\": 9999, \"maxX\": 0, \"maxY\": 0}}");

  DxfRead full;
  full.result = {ENTITY_CAPACITY, 12, false};
  const std::string line = DumpJson(*full.table, full.extents, full.result);
  EXPECT_EQ(line.rfind("{\"count\": 1000, \"leftOut\": 12, \"entities\": [{\"type\": 0, ", 0), 0u);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The full reader's line: the same fields, then the unit, the conversion and what could not
// be used; a read cut at the reader's limit leaves the number left out unknown.
TEST(DumpJson, FullReadersElementsUnitAndUnusableElements) {
  FullDrawing d = ReadFullDxf(
      "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
      "0\nTEXT\n8\n0\n1\n\"A\"\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(DumpJson(d),
            "{\"count\": 1, \"leftOut\": 0, \"entities\": ["
            "{\"type\": 1, \"x\": 0, \"y\": 0, \"p3\": 25.4, \"p4\": 0, \"p5\": null}], "
            "\"extents\": {\"minX\": 0, \"minY\": 0, \"maxX\": 25.4, \"maxY\": 0}, "
            "\"unit\": 1, \"convertedInchToMm\": true, "
            "\"unusable\": [{\"type\": \"TEXT\", \"count\": 1}]}");
  d.report.elementLimitReached = true;
  EXPECT_EQ(DumpJson(d).rfind("{\"count\": 1, \"leftOut\": null, ", 0), 0u);
}

}  // namespace
}  // namespace vantok
