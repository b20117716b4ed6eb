// The card as a print-ready PDF: one page of a paper size, the picture
// drawn again at print resolution over the whole bleed box, the caption as
// real text in the embedded DejaVu Sans.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/paper.h"
#include "core/picture/picture.h"

namespace gc::card {

// Where things go on the page. Lengths in PDF points (1/72 in), from the
// bottom-left corner of the media box, which is also the bleed box.
struct PrintLayout {
  double width = 0, height = 0;  // the media (= bleed) box
  double bleed = 0;              // on every side: the trim box is the media box less this
  double safe = 0;               // the caption stays this far inside the trim box
  int scale = 1;                 // the picture is drawn at this scale...
  int crop_top = 0;              // ...its top rows cut off (big pixels)...
  int picture_height = 0;        // ...and these rows kept, all kPictureWidth * scale wide
};
PrintLayout LayoutFor(Paper paper);

// Dots per inch of the picture on the page (across; the rows kept are
// stretched by less than a pixel to fit the height).
double DotsPerInch(const PrintLayout& layout);

// The caption's place and size on the page: where the card puts it,
// scaled with the picture, then moved into the safe zone and made smaller
// if it is too long for it. The white copy starts at (x, baseline); the
// black copy `shadow` left and up of it.
struct CaptionPlacement {
  double x = 0, baseline = 0, size = 0;  // points
  double shadow = 0;
  double width = 0;   // of the line, from x
  double bottom = 0;  // the lowest any glyph of the font reaches, below the baseline
};
CaptionPlacement PlaceCaption(const PrintLayout& layout, const std::string& caption);

// The PDF of `name`'s card (a name CheckName accepts; throws
// std::invalid_argument otherwise) wishing a happy `year`.
std::vector<std::uint8_t> PrintPdf(const std::string& name, Paper paper, int year = kDefaultYear,
                                   FontShelf* fonts = nullptr);

}  // namespace gc::card
