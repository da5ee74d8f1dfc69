// The open command through the recording layer: the dialog it asks for, the file it reads,
// the reset and prompts after a good read, that cancel or a bad file loses nothing (a file
// replaced by a folder or a FIFO after the dialog, too), and that huge files are read whole.
#include "drawing/open_drawing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "resources/ids.h"
#include "resources/texts.h"
#include "core/app_state.h"
#include "picking/keyboard_commands.h"
#include "picking/pick_state_machine.h"
#include "platform/recording_window_system.h"
#include "view/view_mapping.h"
#include "watched_fifo.h"

namespace vantok {
namespace {

namespace fs = std::filesystem;

// A line, a circle, an arc and a point with colour number 3; the elements' box is
// (10, 10)-(90, 50).
constexpr const char* kSmallDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0.0\n20\n0.0\n30\n0.0\n9\n$EXTMAX\n10\n100.0\n"
    "20\n50.0\n30\n0.0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n10.0\n20\n10.0\n30\n0.0\n11\n90.0\n21\n10.0\n31\n0.0\n"
    "0\nCIRCLE\n8\n0\n6\nCONTINUOUS\n10\n50.0\n20\n30.0\n30\n0.0\n40\n15.0\n"
    "0\nARC\n8\n0\n10\n50.0\n20\n30.0\n30\n0.0\n40\n20.0\n50\n0.0\n51\n90.0\n"
    "0\nPOINT\n8\n0\n62\n3\n10\n20.0\n20\n40.0\n30\n0.0\n0\nENDSEC\n0\nEOF\n";

std::string Points(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "0\nPOINT\n10\n" + std::to_string(i % 100) + "\n20\n" + std::to_string(i / 100) + "\n";
  }
  return text;
}

class OpenDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("vantok-open-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(DrawingFolder(root_));
    state_ = std::make_unique<AppState>();
    state_->ncRoot = root_;
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root_, error);
  }

  fs::path Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path InDrawingFolder(const std::string& name, const std::string& text = kSmallDrawing) {
    return Write(DrawingFolder(root_) / name, text);
  }

  // The operator chooses this file in the dialog.
  void Choose(const fs::path& path) {
    ws_.fileAnswers.push_back(FileDialogChoice{path, path.stem().string()});
    OpenDrawing(*state_, ws_);
  }

  // A drawing open with a path under way, as the failure cases find it.
  void OpenWithPathUnderWay() {
    Choose(InDrawingFolder("FIRST.DXF"));
    ASSERT_EQ(state_->table.entityCount, 4);
    state_->table.entities[3].type = ENTITY_POINT + USED_MARK;  // the machining origin
    state_->pick.originSet = 1;
    state_->pick.pickMode = PICK_PASSING_POINT;
    state_->points.pointCount = 3;
    state_->steps.nextStep = 2;
    state_->settings.stepNumber = 2;
    ws_ = RecordingWindowSystem();
  }

  void ExpectPathUnderWayKept() {
    EXPECT_EQ(state_->table.entityCount, 4);
    EXPECT_EQ(state_->table.entities[3].type, ENTITY_POINT + USED_MARK);
    EXPECT_EQ(state_->pick.originSet, 1);
    EXPECT_EQ(state_->pick.pickMode, PICK_PASSING_POINT);
    EXPECT_EQ(state_->points.pointCount, 3);
    EXPECT_EQ(state_->steps.nextStep, 2);
    EXPECT_EQ(state_->settings.stepNumber, 2);
    EXPECT_EQ(state_->drawingTitle, "FIRST");
    EXPECT_DOUBLE_EQ(state_->extents.minX, 2);
    EXPECT_DOUBLE_EQ(state_->view.viewWidth, 96);
    EXPECT_TRUE(ws_.caption.empty());
    EXPECT_TRUE(ws_.draws.empty());
    EXPECT_EQ(ws_.invalidations, 0);
  }

  // A left click where the view draws the drawing point (x, y).
  void ClickAt(double x, double y) {
    auto context = ws_.ViewContext();
    ApplyViewMapping(*context, state_->view, Conversion::Rounding);
    const PointI pixel = context->Mapping().LogicalToDevice(x, y);
    PickAt(*state_, ws_, pixel.x, pixel.y);
  }

  fs::path root_;
  std::unique_ptr<AppState> state_;
  RecordingWindowSystem ws_{{800, 600}};
};

TEST_F(OpenDrawingTest, DialogStartsInTheDrawingFolder) {
  OpenDrawing(*state_, ws_);
  ASSERT_EQ(ws_.fileRequests.size(), 1u);
  const FileDialogRequest& request = ws_.fileRequests[0];
  EXPECT_EQ(request.defaultExtension, "dxf");
  EXPECT_EQ(request.initialFileName, "*.dxf");
  EXPECT_EQ(request.flags, 4100u);
  EXPECT_EQ(request.filter, "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||");
  EXPECT_EQ(request.initialFolder, DrawingFolder(root_));

  // Without the folder the dialog chooses its own.
  fs::remove_all(DrawingFolder(root_));
  OpenDrawing(*state_, ws_);
  EXPECT_TRUE(ws_.fileRequests.at(1).initialFolder.empty());
}

TEST_F(OpenDrawingTest, ChosenFileIsReadFittedAndPickingRestarts) {
  // Lower-case extension: the title is still the name without it.
  const fs::path path = InDrawingFolder("PLATE.dxf");
  // Left from an earlier run of picking: the counters decide, not the records.
  state_->pick.zoomWindowMode = 1;
  state_->pick.movePending = 1;
  state_->zoom.zoomDragged = 1;
  Choose(path);

  EXPECT_EQ(state_->table.entityCount, 4);
  EXPECT_EQ(state_->drawingTitle, "PLATE");
  EXPECT_EQ(ws_.caption, path.string());
  EXPECT_DOUBLE_EQ(state_->extents.minX, 2);
  EXPECT_DOUBLE_EQ(state_->extents.minY, -10);
  EXPECT_DOUBLE_EQ(state_->extents.maxX, 98);
  EXPECT_DOUBLE_EQ(state_->extents.maxY, 70);
  EXPECT_DOUBLE_EQ(state_->view.viewWidth, 96);
  EXPECT_DOUBLE_EQ(state_->view.viewHeight, 72);

  EXPECT_EQ(state_->table.drawingLoaded, 1);
  EXPECT_EQ(state_->settings.stepNumber, 1);
  EXPECT_EQ(state_->pick.originSet, 0);
  EXPECT_EQ(state_->points.pointCount, 1);
  EXPECT_EQ(state_->steps.nextStep, 1);
  EXPECT_EQ(state_->pick.movePending, 0);
  EXPECT_EQ(state_->pick.zoomWindowMode, 0);
  EXPECT_EQ(state_->zoom.zoomDragged, 0);
  EXPECT_EQ(state_->pick.pickMode, PICK_ORIGIN);

  // The step label shows 1, the view is repainted and also drawn at once, the legend pane
  // appears, and the origin is asked for last.
  EXPECT_EQ(ws_.controlTexts[ids::kLabelStep], "1");
  EXPECT_EQ(ws_.legendWidth, 210);
  EXPECT_EQ(ws_.legendText, texts::kFunctionKeyLegend);
  EXPECT_FALSE(ws_.draws.empty());
  EXPECT_TRUE(ws_.messages.empty());
  const auto at = [&](const std::string& line) {
    return std::find(ws_.log.begin(), ws_.log.end(), line) - ws_.log.begin();
  };
  EXPECT_LT(at("label: 1014 1"), at("invalidate"));
  EXPECT_LT(at("invalidate"), at("legend: 210 " + std::string(texts::kFunctionKeyLegend)));
  EXPECT_EQ(ws_.log.back(), "prompt: " + std::string(texts::kPromptOrigin));
}

TEST_F(OpenDrawingTest, FileOutsideTheDrawingFolderIsTheOneRead) {
  Write(DrawingFolder(root_) / "PART.DXF", Points(2));  // same title, must not be read
  const fs::path elsewhere = Write(root_ / "work" / "PART.DXF", kSmallDrawing);
  Choose(elsewhere);
  EXPECT_EQ(state_->table.entityCount, 4);
  EXPECT_EQ(state_->drawingTitle, "PART");
  EXPECT_EQ(ws_.caption, elsewhere.string());
}

TEST_F(OpenDrawingTest, ReopeningRestartsPickingAndFreesTheOrigin) {
  OpenWithPathUnderWay();
  Choose(DrawingFolder(root_) / "FIRST.DXF");
  EXPECT_EQ(state_->table.entities[3].type, ENTITY_POINT);
  EXPECT_EQ(state_->pick.originSet, 0);
  EXPECT_EQ(state_->pick.pickMode, PICK_ORIGIN);
  EXPECT_EQ(state_->points.pointCount, 1);
  EXPECT_EQ(state_->steps.nextStep, 1);
  EXPECT_EQ(state_->settings.stepNumber, 1);
}

// A path picked on a new drawing before its origin is measured from that drawing's own
// zero, never from the origin picked on the drawing before.
TEST_F(OpenDrawingTest, PathPickedBeforeTheOriginIsMeasuredFromTheNewDrawingsZero) {
  const fs::path samples = fs::path(VANTOK_SOURCE_DIR) / "samples" / "NC" / "NCDXF";
  ASSERT_TRUE(OpenDrawingFile(*state_, ws_, samples / "BRACKET.DXF"));
  ClickAt(35, 35);  // a hole of the bracket as its machining origin
  ASSERT_EQ(state_->pick.originSet, 1);
  ASSERT_EQ(state_->pick.machiningOrigin.x, 35);

  ASSERT_TRUE(OpenDrawingFile(*state_, ws_, samples / "PLATE.DXF"));
  EXPECT_EQ(state_->pick.machiningOrigin.x, 0);
  EXPECT_EQ(state_->pick.machiningOrigin.y, 0);
  HandleKey(*state_, ws_, VK_F2);
  ClickAt(11, 10);  // the plate's contour, without picking its origin
  HandleKey(*state_, ws_, VK_F9);

  std::ifstream in(ProgramFolder(root_) / "PLATE.NC", std::ios::binary);
  std::string header, setUp, mode, startMove;
  std::getline(in, header);
  std::getline(in, setUp);
  std::getline(in, mode);
  std::getline(in, startMove);
  EXPECT_EQ(header, "OPLATE\r");
  // (10, 10) from the plate's zero, not (-25, -25) from the bracket's hole.
  EXPECT_EQ(startMove, "G00X1000Y1000\r");
}

TEST_F(OpenDrawingTest, CancelChangesNothing) {
  {
    SCOPED_TRACE("before a first drawing");
    OpenDrawing(*state_, ws_);  // no answer queued: cancel
    EXPECT_EQ(ws_.log, (std::vector<std::string>{"file-dialog"}));
    EXPECT_EQ(state_->table.drawingLoaded, 0);
    EXPECT_EQ(state_->settings.stepNumber, 0);
    EXPECT_EQ(state_->pick.pickMode, PICK_NONE);
    EXPECT_TRUE(state_->drawingTitle.empty());
  }
  {
    SCOPED_TRACE("with a path under way");
    OpenWithPathUnderWay();
    OpenDrawing(*state_, ws_);
    EXPECT_EQ(ws_.log, (std::vector<std::string>{"file-dialog"}));
    ExpectPathUnderWayKept();
  }
}

TEST_F(OpenDrawingTest, FileThatCannotBeReadLosesNothing) {
  struct Case {
    const char* name;
    std::function<fs::path()> make;
  };
  const Case cases[] = {
      {"missing file", [this] { return DrawingFolder(root_) / "NONE.DXF"; }},
      {"a folder",
       [this] {
         fs::create_directories(DrawingFolder(root_) / "FOLDER.DXF");
         return DrawingFolder(root_) / "FOLDER.DXF";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithPathUnderWay();
    Choose(c.make());
    ASSERT_EQ(ws_.messages.size(), 1u);
    EXPECT_EQ(ws_.messages[0].text, "ファイルがオープンできません");
    EXPECT_EQ(ws_.messages[0].caption, "Vantok");
    ExpectPathUnderWayKept();
    EXPECT_FALSE(OpenDrawingFile(*state_, ws_, c.make()));
  }
}

// The file chosen in the dialog is replaced before it is read: by a folder, or by a FIFO
// that nobody writes to, which a read would wait on for ever.
TEST_F(OpenDrawingTest, FileReplacedBetweenTheDialogAndTheReadLosesNothing) {
  struct Case {
    const char* name;
    bool fifo;
  };
  const Case cases[] = {{"a folder", false}, {"a FIFO", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithPathUnderWay();
    const fs::path chosen = InDrawingFolder("SWAPPED.DXF");
    ws_.whileFileDialogCloses = [&](const FileDialogChoice& choice) {
      fs::remove(choice.path);
      if (c.fifo) {
        ASSERT_EQ(::mkfifo(choice.path.c_str(), 0644), 0);
      } else {
        fs::create_directory(choice.path);
      }
    };
    WatchedFifo::Watch(chosen, [&] { Choose(chosen); });
    ASSERT_EQ(ws_.messages.size(), 1u);
    EXPECT_EQ(ws_.messages[0].text, texts::kCannotOpenFile);
    ExpectPathUnderWayKept();
    fs::remove_all(chosen);
  }
}

// Files far larger than any drawing, each ending in a drawing of one point: a 2 GB sparse
// file (a hole read as one 2 GB token of NUL bytes) and a single 100 MB token. Each is read
// to its end, past offsets beyond any 32-bit count, and the point after it opens.
TEST_F(OpenDrawingTest, HugeFilesAreReadToTheirEnd) {
  const std::string point = "\n0\nPOINT\n10\n5\n20\n6\n";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a 2 GB sparse file",
       [&](const fs::path& p) {
         std::ofstream(p, std::ios::binary).flush();
         fs::resize_file(p, std::uintmax_t{2} << 30);
         std::ofstream(p, std::ios::binary | std::ios::app) << point;
       }},
      {"a single 100 MB token",
       [&](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << std::string(100 << 20, '7') << point;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithPathUnderWay();
    const fs::path path = DrawingFolder(root_) / "HUGE.DXF";
    c.make(path);
    Choose(path);
    EXPECT_TRUE(ws_.messages.empty());
    EXPECT_EQ(state_->drawingTitle, "HUGE");
    ASSERT_EQ(state_->table.entityCount, 1);
    EXPECT_EQ(state_->table.entities[0].type, ENTITY_POINT);
    EXPECT_EQ(state_->table.entities[0].x, 5);
    EXPECT_EQ(state_->table.entities[0].y, 6);
    fs::remove(path);
  }
}

TEST_F(OpenDrawingTest, FileWithoutReadPermissionLosesNothing) {
  OpenWithPathUnderWay();
  const fs::path locked = InDrawingFolder("LOCKED.DXF");
  fs::permissions(locked, fs::perms::none);
  if (std::ifstream(locked).good()) GTEST_SKIP() << "running with rights that read any file";
  Choose(locked);
  ASSERT_EQ(ws_.messages.size(), 1u);
  EXPECT_EQ(ws_.messages[0].text, texts::kCannotOpenFile);
  ExpectPathUnderWayKept();
}

TEST_F(OpenDrawingTest, ElementsBeyondTheTableAreCountedAndTold) {
  Choose(InDrawingFolder("MANY.DXF", Points(1003)));
  EXPECT_EQ(state_->table.entityCount, 1000);
  EXPECT_EQ(state_->table.drawingLoaded, 1);
  ASSERT_EQ(ws_.messages.size(), 1u);
  EXPECT_EQ(ws_.messages[0].caption, texts::kAppTitle);
  EXPECT_NE(ws_.messages[0].text.find("超えた3個"), std::string::npos) << ws_.messages[0].text;
  // Told after the drawing is shown and the origin asked for.
  EXPECT_EQ(ws_.log.back().rfind("message: ", 0), 0u);
  EXPECT_EQ(ws_.log[ws_.log.size() - 2], "prompt: " + std::string(texts::kPromptOrigin));
}

TEST_F(OpenDrawingTest, FileNamedOnTheCommandLine) {
  EXPECT_TRUE(OpenDrawingFile(*state_, ws_, InDrawingFolder("START.DXF")));
  EXPECT_EQ(state_->drawingTitle, "START");
  EXPECT_TRUE(ws_.fileRequests.empty());
  EXPECT_EQ(state_->pick.pickMode, PICK_ORIGIN);
}

}  // namespace
}  // namespace vantok
