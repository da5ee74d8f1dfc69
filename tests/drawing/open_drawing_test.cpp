// The open command through the recording layer: the dialog it asks for, the file it reads,
// the reset and prompts after a good read, and that cancel or a bad file loses nothing.
#include "drawing/open_drawing.h"

#include <gtest/gtest.h>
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
#include "platform/recording_window_system.h"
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

// A FIFO chosen in the dialog (or swapped in for the chosen file) is refused at once: the
// window never waits for a writer, and nothing is lost.
TEST_F(OpenDrawingTest, FifoIsRefusedAtOnceAndLosesNothing) {
  OpenWithPathUnderWay();
  const WatchedFifo fifo(DrawingFolder(root_) / "PIPE.DXF");
  ASSERT_TRUE(fifo.made());
  fifo.Run([&] { Choose(fifo.path()); });
  ASSERT_EQ(ws_.messages.size(), 1u);
  EXPECT_EQ(ws_.messages[0].text, "ファイルがオープンできません");
  ExpectPathUnderWayKept();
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
