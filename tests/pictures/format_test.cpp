// Every built-in picture, as embedded in the program: size and palette, in the image and in
// the PNG file itself.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "picture_testing.h"

namespace pictures_test {
namespace {

struct Format {
  forms::Picture which;
  const char* resource;
  int width;
  int height;
};

// GoogleTest finds this through the argument's namespace and calls it to describe the parameter,
// so failure messages show the resource path and not a dump of the struct's bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.resource; }

const Format kFormats[] = {
    {forms::Picture::Title, ":/pictures/title.png", 330, 337},
    {forms::Picture::Over, ":/pictures/over.png", 48, 16},
    {forms::Picture::Under, ":/pictures/under.png", 48, 16},
    {forms::Picture::Congratulations, ":/pictures/congratulations.png", 260, 134},
    {forms::Picture::Icon, ":/pictures/icon.png", 32, 32},
};

class PictureFormat : public testing::TestWithParam<Format> {};

TEST_P(PictureFormat, HasItsSizeAndTheSixteenColoursAsPalette) {
  const Format& f = GetParam();
  const QImage image = porteno::picture(f.which);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), f.width);
  EXPECT_EQ(image.height(), f.height);
  ASSERT_EQ(image.format(), QImage::Format_Indexed8);
  const QList<QRgb> table = image.colorTable();
  // A fatal check, because the loop below indexes sixteen entries and must not run past a shorter
  // table.
  ASSERT_EQ(table.size(), 16);
  for (int i = 0; i < 16; ++i) {
    // The expected colours carry no alpha, while the image's entries do, so 0xFF is put in the top
    // byte: entry 6 must be 0xFF808000. A translucent entry therefore fails too.
    EXPECT_EQ(table[i], 0xFF000000U | kPalette[static_cast<std::size_t>(i)]) << "entry " << i;
  }
  // An index of 16 or more would have no entry in the table. The assertion ends the test at the
  // first such pixel, since the title alone has 330 x 337 of them.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_LT(image.pixelIndex(x, y), 16) << "at " << x << ", " << y;
}

// Builds the number from four bytes, highest first, as PNG stores its integers: 00 00 01 4A gives
// 330. The cast to an unsigned byte matters where char is signed, as a byte from 0x80 up would
// otherwise set all the higher bits. The caller sees to it that four bytes follow `at`.
std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at) {
  std::uint32_t v = 0;
  for (qsizetype i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

TEST_P(PictureFormat, IsTheFileAsTheDecoderReadsIt) {
  // The program shows tables made from the files at build time.
  const Format& f = GetParam();
  const QImage decoded(QString::fromLatin1(f.resource));
  ASSERT_FALSE(decoded.isNull()) << f.resource;
  EXPECT_EQ(porteno::picture(f.which), decoded);
}

// What QImage reads back could hide a file that is not really indexed (Qt converts on loading),
// so the file's own chunks are read too.
TEST_P(PictureFormat, FileIsAnOpaquePalettePngOfTheSixteenColours) {
  const Format& f = GetParam();
  QFile file(QString::fromLatin1(f.resource));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.resource;
  const QByteArray png = file.readAll();
  ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
  // Chunks are keyed by type, so a repeated type keeps its last data. That is enough for the three
  // types looked up below.
  std::map<std::string, QByteArray> chunks;
  // Starts behind the 8-byte signature. A chunk is length, type, data and checksum, so it takes 12
  // bytes besides its data: a 13-byte IHDR moves `at` from 8 to 33.
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const qsizetype length = static_cast<qsizetype>(bigEndian(png, at));
    // A length that runs past the end stops the test here; mid() would quietly return shorter
    // data.
    ASSERT_LE(at + 12 + length, png.size());
    chunks[png.mid(at + 4, 4).toStdString()] = png.mid(at + 8, length);
    at += 12 + length;
  }
  ASSERT_TRUE(chunks.count("IHDR"));
  const QByteArray& header = chunks["IHDR"];
  EXPECT_EQ(bigEndian(header, 0), static_cast<std::uint32_t>(f.width));
  EXPECT_EQ(bigEndian(header, 4), static_cast<std::uint32_t>(f.height));
  EXPECT_EQ(static_cast<int>(header[9]), 3) << "colour type: palette";
  ASSERT_TRUE(chunks.count("PLTE"));
  const QByteArray& plte = chunks["PLTE"];
  // Sixteen entries of three bytes, which keeps the index 3 * i + 2 below within the data.
  ASSERT_EQ(plte.size(), 48);
  for (int i = 0; i < 16; ++i) {
    const QRgb rgb = (static_cast<QRgb>(static_cast<std::uint8_t>(plte[3 * i])) << 16) |
                     (static_cast<QRgb>(static_cast<std::uint8_t>(plte[3 * i + 1])) << 8) |
                     static_cast<std::uint8_t>(plte[3 * i + 2]);
    EXPECT_EQ(rgb, kPalette[static_cast<std::size_t>(i)]) << "entry " << i;
  }
  EXPECT_FALSE(chunks.count("tRNS")) << "no transparency";
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFormat, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& named) {
                           // GoogleTest wants unique names made of letters and digits, so
                           // ":/pictures/title.png" becomes "Title". The capital comes from ASCII
                           // arithmetic, which needs the file name to start with a lower-case
                           // letter.
                           const std::string r = named.param.resource;
                           std::string name = r.substr(r.rfind('/') + 1);
                           name = name.substr(0, name.find('.'));
                           name[0] = static_cast<char>(name[0] - 'a' + 'A');
                           return name;
                         });

}  // namespace
}  // namespace pictures_test
