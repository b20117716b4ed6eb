// The finishing passes that run after the raster scan: the colour read-back,
// the ornaments and the greeting caption.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/picture/picture.h"

namespace gc {

// Reads 100 bright colours of the finished Picture1 into `samples`.
void ReadBackPass(Picture& f);
// Splits `col` into `re`, `gr`, `bl`; leaves `col` less its red part.
void SplitColour(Picture& f);
// Scatters 100 shaded ornaments over an upright triangle on Picture1.
void DrawOrnaments(Picture& f);
// One ornament around (`i`, `j`) in the colour of a random sample row.
void OrnamentCircle(Picture& f);
// Prints the name and the greeting on Picture1, and the mark on the window.
void PrintGreeting(Picture& f);

// Attempts the read-back pass makes for one sample before it gives up on a
// picture too dark to sample; the row is then filled with white.
inline constexpr int kReadBackAttempts = 10000;

// Whether an ornament centre (i, j) lies in the triangle with its apex at
// (axis, top) whose sides widen by one pixel every four rows down. A point on
// a slanted side counts as inside.
bool OrnamentCentreAccepted(double i, double j, double axis, double top);

// The fixed text that follows the viewer's name on the caption line.
inline constexpr std::string_view kGreetingText =
    ", I wish you a happy new year 2011      www.example.org";

// The greeting text for `year`: kGreetingText itself for kDefaultYear, and
// otherwise the same text with the year written in plain decimal digits.
std::string GreetingText(int year);

// The caption's text as it is laid out when it is more than printable
// ASCII: the name isolated with its own direction (FSI name PDI), then the
// greeting for `year`, in a left-to-right line.
std::string CaptionLayoutText(std::string_view name, int year);

// A year as typed by a person: 1 to 4 decimal digits, no sign, no leading
// zero, so exactly kMinYear to kMaxYear. Anything else gives nothing.
std::optional<int> ParseYear(std::string_view text);

}  // namespace gc
