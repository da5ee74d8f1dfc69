// The command-line jobs without a window: the dump of a drawing and its screenshot, looked
// at on pixels.
#include "app/batch_commands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../drawing/watched_fifo.h"
#include "file_text.h"

namespace vantok {
namespace {

const std::filesystem::path kPlate =
    std::filesystem::path(VANTOK_SOURCE_DIR) / "samples" / "NC" / "NCDXF" / "PLATE.DXF";

class BatchCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    png_ = std::filesystem::temp_directory_path() /
           ("vantok-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
  }
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
    std::filesystem::remove(png_);
  }
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  std::filesystem::path png_;
};

TEST_F(BatchCommandsTest, DumpPrintsOneJsonLine) {
  ASSERT_EQ(RunDump(kPlate, out_, err_), 0);
  const std::string text = StreamText(out_);
  EXPECT_EQ(text.rfind("{\"count\": 6, ", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  EXPECT_TRUE(StreamText(err_).empty());
}

TEST_F(BatchCommandsTest, DumpOfAFileThatCannotBeOpenedFailsWithAMessage) {
  const std::filesystem::path missing = png_.parent_path() / "no-such-drawing.dxf";
  EXPECT_EQ(RunDump(missing, out_, err_), 1);
  EXPECT_TRUE(StreamText(out_).empty());
  EXPECT_NE(StreamText(err_).find(missing.string()), std::string::npos);
  // Nor is a folder a drawing.
  EXPECT_EQ(RunDump(png_.parent_path(), out_, err_), 1);
  EXPECT_TRUE(StreamText(out_).empty());
}

// A FIFO is refused at once, with the message of a file that cannot be opened: the dump
// never waits for a writer.
TEST_F(BatchCommandsTest, DumpOfAFifoFailsAtOnce) {
  const WatchedFifo fifo(png_.parent_path() / ("vantok-dump-" + png_.stem().string() + ".fifo"));
  ASSERT_TRUE(fifo.made());
  int status = 0;
  fifo.Run([&] { status = RunDump(fifo.path(), out_, err_); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(StreamText(out_).empty());
  EXPECT_NE(StreamText(err_).find(fifo.path().string()), std::string::npos) << StreamText(err_);
}

TEST_F(BatchCommandsTest, ScreenshotPaintsTheDrawingAsTheViewDoes) {
  ASSERT_EQ(RunScreenshot(kPlate, png_, 800, 600, Preferences{}, err_), 0) << StreamText(err_);
  const QImage shot(QString::fromStdString(png_.string()));
  ASSERT_EQ(shot.size(), QSize(800, 600));
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);

  // PLATE spans (0, 0)-(50, 50); fitted to 800 x 600 the view runs from (-20, -5) at
  // 10 pixels a unit, so drawing (X, Y) is the pixel (10 X + 200, 550 - 10 Y).
  auto pixel = [](double x, double y) { return QPoint(int(10 * x + 200), int(550 - 10 * y)); };
  for (int x = 10; x < 50; ++x) EXPECT_EQ(shot.pixel(pixel(x, 10)), black) << "bottom edge " << x;
  for (int y = 10; y < 40; ++y) EXPECT_EQ(shot.pixel(pixel(50, y)), black) << "right edge " << y;
  for (int y = 11; y <= 50; ++y) EXPECT_EQ(shot.pixel(pixel(10, y)), black) << "left edge " << y;
  // The arc's middle, (40 + 10 cos 45, 40 + 10 sin 45), within a pixel.
  const QPoint arc = pixel(47.07, 47.07);
  bool arcShown = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) arcShown |= shot.pixel(arc + QPoint(dx, dy)) == black;
  EXPECT_TRUE(arcShown);
  EXPECT_EQ(shot.pixel(pixel(30, 30)), white) << "inside the plate";

  // Nothing is picked yet: no red. Picked point 1 marks the zero point with a black cross
  // of 5 pixels each way (800 / 150), rounded to one unit.
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) red += qRed(shot.pixel(x, y)) > qGreen(shot.pixel(x, y));
  EXPECT_EQ(red, 0);
  const QPoint zero = pixel(0, 0);
  for (QPoint arm : {QPoint(-5, -5), QPoint(5, 5), QPoint(-5, 5), QPoint(5, -5), QPoint(0, 0)})
    EXPECT_EQ(shot.pixel(zero + arm), black) << arm.x() << "," << arm.y();
}

TEST_F(BatchCommandsTest, ScreenshotOfAMissingDrawingFailsWithTheMessage) {
  EXPECT_EQ(RunScreenshot(png_.parent_path() / "no-such-drawing.dxf", png_, 800, 600, Preferences{},
                          err_), 1);
  EXPECT_NE(StreamText(err_).find("ファイルがオープンできません"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(png_));
}

}  // namespace
}  // namespace vantok
