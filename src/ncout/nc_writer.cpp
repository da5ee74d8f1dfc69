// The NC program writer: the program text for the path, the file name for the step, and
// a write that never leaves a partial program behind.
#include "ncout/nc_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "resources/texts.h"
#include "core/text_fill.h"
#include "ncout/coordinate_format.h"
#include "ncout/machining_settings.h"
#include "ncout/motion_blocks.h"
#include "picking/step_list.h"

namespace vantok {
namespace {

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += NC_LINE_END;
}

// The title as the program name, without control characters, so that no file name can
// end the line early or add lines of its own.
std::string ProgramName(const std::string& title) {
  std::string name;
  for (unsigned char c : title) {
    if (c >= 0x20 && c != 0x7F) name += static_cast<char>(c);
  }
  return name;
}

// Where the tool goes before the first step: a circle starts at its rightmost point, an
// arc at its entry end, anything else at its first point.
PointD StartPoint(const PathStep& step) {
  switch (step.kind) {
    case STEP_CIRCLE:
      return {step.value1 + step.value3, step.value2};
    case STEP_ARC:
      return {step.value6, step.value7};
    default:
      return {step.value1, step.value2};
  }
}

bool SameWhenWritten(double a, double b, const MachiningSettings& settings) {
  return RoundToDigits(a, settings.digits, 0) == RoundToDigits(b, settings.digits, 0);
}

// Where the blocks written so far have left the tool: the drawing point whose rounded
// offset from the origin the program last went to, and the depth it cuts at. Every block
// starts from here, not from its step's own from point, so that a seam whose two sides
// round apart, or a step recorded from elsewhere, still moves the tool from where it is.
struct Tool {
  PointD at;
  double depth = 0.0;
};

// The lines of one step. Every retract lifts by the tool's depth, and a step that cuts is
// brought to its own depth first when the tool stands elsewhere (a depth entered while
// drilling, then a cut with the router).
bool WriteStep(std::string& out, const MachiningSettings& settings, PointD origin,
               const PathStep& step, int index, Tool& tool) {
  const auto toCuttingDepth = [&] {
    const bool fits = SameWhenWritten(tool.depth, step.z, settings) ||
                      WriteDepthMoveLine(out, settings, tool.depth, step.z);
    tool.depth = step.z;
    return fits;
  };
  bool fits = true;
  switch (step.kind) {
    case STEP_LINE:
    case STEP_MOVE: {
      const PointD to{step.value3, step.value4};
      if (step.feed != 0) {
        fits = toCuttingDepth();
        fits = WriteLinearBlock(out, settings, origin, tool.at, to, "G01") && fits;
      } else {
        fits = WriteRetractLine(out, settings, tool.depth);
        fits = WriteLinearBlock(out, settings, origin, tool.at, to, "G00") && fits;
        fits = WritePlungeLine(out, settings, step.z) && fits;
        tool.depth = step.z;
      }
      tool.at = to;
      break;
    }
    case STEP_DRILL:
      // The first drilling is the start move and the plunge already written.
      if (index >= 2) {
        const PointD hole{step.value1, step.value2};
        fits = WriteDrillBlock(out, settings, origin, tool.at, hole, tool.depth, step.z);
        tool = {hole, step.z};
      }
      break;
    case STEP_CIRCLE:
      fits = toCuttingDepth();
      fits = WriteCircleBlock(out, settings, origin, {step.value1, step.value2}, step.value3,
                              step.value4, tool.at) &&
             fits;
      break;
    case STEP_ARC: {
      const PointD exit{step.value8, step.value9};
      fits = toCuttingDepth();
      fits = WriteArcBlock(out, settings, origin, tool.at, {step.value1, step.value2}, step.value3,
                           step.value4, step.value5, {step.value6, step.value7}, exit) &&
             fits;
      tool.at = exit;
      break;
    }
    case STEP_DEPTH_CHANGE: {
      // z holds the old depth minus the new one.
      const double newDepth = tool.depth - step.z;
      fits = WriteDepthMoveLine(out, settings, tool.depth, newDepth);
      tool.depth = newDepth;
      break;
    }
    default:
      break;
  }
  return fits;
}

std::string UnwritableReason(int stepIndex) {
  return FillText(texts::kNcNumberUnwritable, "{N}", std::to_string(stepIndex));
}

}  // namespace

NcProgram BuildNcProgram(const StepList& steps, PointD machiningOrigin,
                         const std::string& drawingTitle, const MachiningSettings& settings) {
  std::string text;
  AppendLine(text, "O" + ProgramName(drawingTitle));
  AppendLine(text, "G92X0Y0Z0");
  AppendLine(text, "G91G17G40");

  const int lastStep = std::min<int>(steps.nextStep, StepSlots(steps)) - 1;
  if (lastStep >= 1) {
    int faultyStep = 0;  // the first step with a value no NC number can hold
    const auto note = [&](bool fits, int index) {
      if (!fits && faultyStep == 0) faultyStep = index;
    };
    const PathStep& first = steps.slots[1];
    // "G90" opens the start move's line, so absolute mode holds from the first move on.
    if (settings.coordinateMode == COORDINATES_ABSOLUTE) text += "G90";
    // The header makes the tool's place over the machining origin the program zero; the
    // start move and the plunge take it to the first step's start, at its depth.
    Tool tool{StartPoint(first), first.z};
    note(WriteLinearBlock(text, settings, machiningOrigin, machiningOrigin, tool.at, "G00"), 1);
    note(WritePlungeLine(text, settings, first.z), 1);
    for (int i = 1; i <= lastStep; ++i) {
      note(WriteStep(text, settings, machiningOrigin, steps.slots[i], i, tool), i);
    }
    note(WriteRetractLine(text, settings, tool.depth), lastStep);
    if (faultyStep != 0) return {false, {}, UnwritableReason(faultyStep)};
  }

  AppendLine(text, "G90G00X0Y0Z0");
  AppendLine(text, "M30");
  return {true, std::move(text), {}};
}

std::filesystem::path MakeNcFilePath(const std::filesystem::path& programFolder,
                                     const std::string& drawingTitle, std::int64_t stepNumber) {
  if (stepNumber >= 2) {
    return programFolder / (drawingTitle + "-" + std::to_string(stepNumber - 1) + ".NC");
  }
  return programFolder / (drawingTitle + ".NC");
}

std::filesystem::path TemporaryNcPath(const std::filesystem::path& target, int attempt) {
  return target.parent_path() /
         (".vantok-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp");
}

namespace {

constexpr int kTemporaryAttempts = 100;

// The cause of a failed file operation in the operator's words; a code not listed keeps
// the system's own text after a Japanese one.
std::string_view CauseText(int error) {
  switch (error) {
    case ENOSPC:
      return texts::kCauseNoSpace;
    case EDQUOT:
      return texts::kCauseQuota;
    case EFBIG:
      return texts::kCauseFileTooLarge;
    case EACCES:
    case EPERM:
      return texts::kCauseNoPermission;
    case EROFS:
      return texts::kCauseReadOnly;
    case ENOTDIR:
      return texts::kCauseNotFolder;
    case ENOENT:
      return texts::kCauseNotFound;
    case ENAMETOOLONG:
      return texts::kCauseNameTooLong;
    case EMLINK:
    case ELOOP:
      return texts::kCauseTooManyLinks;
    case EISDIR:
    case ENOTEMPTY:
      return texts::kCauseIsFolder;
    case EEXIST:
      return texts::kCauseExists;
    case EBUSY:
    case ETXTBSY:
      return texts::kCauseBusy;
    case EMFILE:
    case ENFILE:
      return texts::kCauseTooManyOpen;
    case EIO:
      return texts::kCauseDeviceError;
    default:
      return {};
  }
}

NcWriteResult Failure(std::string_view stage, int error, const std::string& systemText) {
  const std::string_view cause = CauseText(error);
  return {false, std::string(stage) + "：" +
                     (cause.empty() ? FillText(texts::kCauseOther, "{TEXT}", systemText)
                                    : std::string(cause))};
}

NcWriteResult Failure(std::string_view stage, int error) {
  return Failure(stage, error, std::generic_category().message(error));
}

// The folder functions report through std::error_code, whose system codes are errno values.
NcWriteResult Failure(std::string_view stage, const std::error_code& ec) {
  const bool errnoValue =
      ec.category() == std::generic_category() || ec.category() == std::system_category();
  return Failure(stage, errnoValue ? ec.value() : 0, ec.message());
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// A new file of our own next to the target; the same folder, so the rename stays on one
// file system. A leftover or any other file of that name is never touched: the next name
// is tried.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = TemporaryNcPath(target, attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

NcWriteResult WriteNcFile(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Failure(texts::kNcFolderFailed, ec);
  }

  std::filesystem::path temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return Failure(texts::kNcCreateFailed, errno);

  // The data must be on disk before the rename makes it the program: a machine must never
  // read half a program after a power cut.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return Failure(texts::kNcWriteError, error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failure(texts::kNcWriteError, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failure(texts::kNcReplaceFailed, error);
  }

  // Make the rename itself durable; the program is complete either way, so a folder that
  // cannot be synced is no failure.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {true, {}};
}

}  // namespace vantok
