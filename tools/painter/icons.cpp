/*
 * Resizes the application icon and turns it into SVG text, working on palette indices so that no
 * blended colour can appear. For a multiple of the source size iconAt repeats pixels; for a
 * smaller one it asks keptLines which columns and rows to keep, with sameColumn and sameRow
 * telling which lines can go. A size between multiples goes up through a recursive call and then
 * down through that same selection. iconSvg reads the picture directly and does not depend on the
 * scaling.
 */
#include "icons.h"

#include <QString>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace painter {

namespace {

// Compares palette indices, not colours, so two palette entries with the same colour would still
// count as different.
bool sameColumn(const QImage& image, int a, int b) {
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelIndex(a, y) != image.pixelIndex(b, y)) return false;
  return true;
}

bool sameRow(const QImage& image, int a, int b) {
  for (int x = 0; x < image.width(); ++x)
    if (image.pixelIndex(x, a) != image.pixelIndex(x, b)) return false;
  return true;
}

// The source lines to keep, in order, out of `count`. A line is plain when it repeats both of its
// neighbours; the plain runs give up lines in proportion to their length (largest remainder),
// all other lines stay.
template <typename Same>
std::vector<int> keptLines(int count, int target, Same same) {
  std::vector<bool> plain(static_cast<std::size_t>(count), false);
  // The first and last lines lack a neighbour on one side and are never plain, so the icon's
  // border survives.
  for (int i = 1; i + 1 < count; ++i) plain[static_cast<std::size_t>(i)] = same(i - 1, i) && same(i, i + 1);
  struct Run {
    int first;
    int length;
    int keep;
  };
  std::vector<Run> runs;
  int fixedLines = 0;
  for (int i = 0; i < count;) {
    if (!plain[static_cast<std::size_t>(i)]) {
      ++fixedLines;
      ++i;
      continue;
    }
    int j = i;
    while (j < count && plain[static_cast<std::size_t>(j)]) ++j;
    runs.push_back({i, j - i, 0});
    i = j;
  }
  const int room = target - fixedLines;
  const int plainLines = count - fixedLines;
  // Having no plain line must stop here too, since plainLines is the divisor below.
  if (room < 0 || plainLines == 0)
    throw std::runtime_error("the icon has too many edges for " + std::to_string(target) + " pixels");
  int given = 0;
  for (Run& run : runs) {
    // For the columns of the 32-pixel icon at size 22, 16 lines are fixed and the plain runs are
    // 4, 9 and 3 long, so room is 6. Rounding down gives 1, 3 and 1, one short; the remainders are
    // 8, 6 and 2, so the first run gets the last line.
    run.keep = run.length * room / plainLines;
    given += run.keep;
  }
  // iconAt asks for fewer lines than there are, so room is below plainLines and some run can still
  // take a line; best is therefore set on each pass. On a tie the earlier run wins.
  while (given < room) {
    Run* best = nullptr;
    for (Run& run : runs)
      if (run.keep < run.length && (best == nullptr || run.length * room - run.keep * plainLines >
                                                           best->length * room - best->keep * plainLines))
        best = &run;
    ++best->keep;
    ++given;
  }
  std::vector<int> kept;
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    if (!plain[static_cast<std::size_t>(i)]) {
      kept.push_back(i);
      continue;
    }
    // The index moves on at a run's last line even when the run keeps nothing, so it stays in step
    // with i.
    const Run& run = runs[next];
    // The lines of a plain run are all alike: keeping the first few is as good as any.
    if (i - run.first < run.keep) kept.push_back(i);
    if (i == run.first + run.length - 1) ++next;
  }
  return kept;
}

}  // namespace

QImage iconAt(const QImage& icon, int size) {
  if (icon.format() != QImage::Format_Indexed8 || icon.width() != icon.height())
    throw std::runtime_error("the icon must be a square indexed picture");
  QImage out(size, size, QImage::Format_Indexed8);
  out.setColorTable(icon.colorTable());
  const int base = icon.width();
  if (size % base == 0) {
    const int factor = size / base;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        out.setPixel(x, y, static_cast<uint>(icon.pixelIndex(x / factor, y / factor)));
    return out;
  }
  // Between multiples: the next multiple up, then reduced like the small sizes.
  if (size > base) return iconAt(iconAt(icon, (size / base + 1) * base), size);
  // Only sizes below base get here: 48 from a 32-pixel icon arrives with base 64. Each list has
  // exactly size entries, the fixed lines plus room, so the lookups below stay in range.
  const std::vector<int> columns =
      keptLines(base, size, [&](int a, int b) { return sameColumn(icon, a, b); });
  const std::vector<int> rows = keptLines(base, size, [&](int a, int b) { return sameRow(icon, a, b); });
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      out.setPixel(x, y,
                   static_cast<uint>(icon.pixelIndex(columns[static_cast<std::size_t>(x)],
                                                     rows[static_cast<std::size_t>(y)])));
  return out;
}

QByteArray iconSvg(const QImage& icon) {
  QByteArray svg;
  svg += QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
             "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
             .arg(icon.width())
             .arg(icon.height())
             .toUtf8();
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width();) {
      const int index = icon.pixelIndex(x, y);
      int end = x + 1;
      while (end < icon.width() && icon.pixelIndex(end, y) == index) ++end;
      // The mask drops the alpha byte, and the padding keeps leading zeros, so 0x0000FF becomes
      // #0000FF.
      const QString colour =
          QStringLiteral("#%1").arg(icon.color(index) & 0xFFFFFFU, 6, 16, QLatin1Char('0')).toUpper();
      svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                 .arg(x)
                 .arg(y)
                 .arg(end - x)
                 .arg(colour)
                 .toUtf8();
      x = end;
    }
  svg += "</svg>\n";
  return svg;
}

}  // namespace painter
