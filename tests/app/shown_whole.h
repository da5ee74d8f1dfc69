// What a label shows of its text, measured as Qt draws it: the room inside its frame,
// margins and indent, and the lines a word-wrapped text breaks into there.
#pragma once

#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>
#include <cmath>

namespace vantok {

// The width a label draws its text in: inside its frame and margins, less the indent that Qt
// puts on the aligned side of a framed label (half an "x" unless an indent is set).
inline int TextRoom(const QLabel& label) {
  int room = label.contentsRect().width() - 2 * label.margin();
  int indent = label.indent();
  if (indent < 0 && label.frameWidth() > 0)
    indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
  if (indent > 0 && (label.alignment() & (Qt::AlignLeft | Qt::AlignRight))) room -= indent;
  return room;
}

// The lines of a word-wrapped label's text, broken as Qt breaks them in the label's room.
inline QStringList WrappedLines(const QLabel& label) {
  QTextLayout layout(label.text(), label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(TextRoom(label));
    lines << label.text().mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

// Whether the whole text fits the label: every line as wide as the room at most, and all the
// lines as high as the inside of the label at most.
inline bool ShowsWhole(const QLabel& label) {
  const QFontMetricsF metrics(label.font());
  const QStringList lines = label.wordWrap() ? WrappedLines(label) : QStringList{label.text()};
  for (const QString& line : lines) {
    if (std::ceil(metrics.horizontalAdvance(line)) > TextRoom(label)) return false;
  }
  const double height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
  return std::ceil(height) <= label.contentsRect().height() - 2 * label.margin();
}

}  // namespace vantok
