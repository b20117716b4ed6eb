/*
 * Registers the card options on a CLI11 app and, once they are parsed, checks them against each
 * other and against the run's mode, turning the text of --year, --shard and --print into settings.
 * CheckCardOptions settles the output format: --print forces PDF, --animate forces WebP, and
 * otherwise the format asked for is used, or BMP. MakerFor then binds that format and a copy of
 * the settings into a card maker for RunBatch.
 */
#include "cli/card_options.h"

#include "card/animation.h"
#include "card/card_file.h"
#include "card/paper.h"

#include <cctype>
#include "core/overlays/overlays.h"

namespace gc::cli {

void AddCardOptions(CLI::App& app, CardOptions& o) {
  app.add_flag("--animate", o.animate,
               "Write the card painting itself as an animated WebP (.webp; with --names, --format webp)");
  // --fps and --duration write straight into the timing and are range-checked by CLI11;
  // CheckCardOptions refuses them only when the cards are not WebP.
  app.add_option("--fps", o.settings.timing.fps, "Frames per second of the animation (default 20)")
      ->check(CLI::Range(card::kMinFps, card::kMaxFps));
  app.add_option("--duration", o.settings.timing.seconds,
                 "Seconds the whole animation lasts, the finished card's 2 s included (default 6)")
      ->check(CLI::Range(card::kMinSeconds, card::kMaxSeconds));
  // Kept as text and parsed in CheckCardOptions, which gives the user the message about the form
  // wanted.
  app.add_option("--year", o.year_text, "Wish a happy new year for YYYY (1 to 9999) instead of 2011")
      ->type_name("YYYY");
  app.add_option("--scale", o.settings.scale,
                 "Draw the picture S times larger (1 to 8), re-drawn sharp, not enlarged; 1 is the card itself")
      ->check(CLI::Range(kMinScale, kMaxScale))
      ->type_name("S");
  app.add_option("--print", o.paper_text,
                 "Make a print-ready PDF page of this size, landscape, with bleed (-o FILE.pdf; with --names, "
                 "--format pdf)")
      ->check(CLI::IsMember({"a6", "a5", "5x7", "4x6"}, CLI::ignore_case))
      ->type_name("a6|a5|5x7|4x6");
  app.add_option("--shard", o.shard_text,
                 "Make only the cards of shard K of N: the names whose position in the list, blank "
                 "lines and repeats left out, is K modulo N")
      ->type_name("K/N");
}

Format CheckCardOptions(const CLI::App& app, CardOptions& o, bool batch, bool info, std::optional<Format> format) {
  using CLI::ValidationError;
  // Checked before the --info branch returns, so --year is refused with --info and parsed and
  // stored otherwise.
  if (app.count("--year")) {
    if (info) throw ValidationError("--year changes the caption only; --info prints no caption");
    const auto year = ParseYear(o.year_text);
    if (!year) throw ValidationError("--year " + o.year_text + ": the year must be a whole number from 1 to 9999, "
                                     "written without sign or leading zeros");
    o.settings.year = *year;
  }
  if (app.count("--shard")) {
    if (!batch) throw ValidationError("--shard can only be used with --names");
    o.shard = ParseShard(o.shard_text);
    if (!o.shard)
      throw ValidationError("--shard " + o.shard_text + ": give K/N with whole numbers 0 <= K < N <= " +
                            std::to_string(kMaxShards) + ", e.g. --shard 0/4 to --shard 3/4 on four machines");
  }
  // With --info no card is made, so any option that only shapes a card is refused, and BMP is
  // returned without looking at the format.
  if (info) {
    if (o.animate) throw ValidationError("--animate makes a card; --info prints the parameters only");
    if (app.count("--scale") || app.count("--print"))
      throw ValidationError("--scale and --print make a card; --info prints the parameters only");
    return Format::Bmp;
  }
  if (app.count("--print")) {
    std::string word = o.paper_text;
    // Lower-cased because the option accepts any case while PaperNamed is given the lowercase
    // word, e.g. "A5" becomes "a5"; the unchecked dereference relies on IsMember having admitted
    // only the four sizes.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    o.settings.paper = *card::PaperNamed(word);  // checked by the option itself
    if (o.animate) throw ValidationError("--print makes a PDF page; --animate an animation: give one of them");
    if (format && *format != Format::Pdf)
      throw ValidationError(batch ? "--print writes PDF pages: give no --format, or --format pdf"
                                  : "--print writes a PDF page: the file name must end in .pdf");
    if (app.count("--scale"))
      throw ValidationError("--print picks the picture's scale for the page itself: give no --scale with it");
    format = Format::Pdf;
  } else if (format == Format::Pdf) {
    throw ValidationError("a PDF card is a printed page: say its size with --print a6, a5, 5x7 or 4x6");
  }
  // A scale other than 1 is refused for animated output, whether it was asked by --animate or by a
  // WebP format.
  if (o.settings.scale != 1 && (o.animate || format == Format::Webp))
    throw ValidationError("--scale draws still pictures larger; an animation is made at the card's own size");
  if (o.animate || format == Format::Webp) {
    // Any WebP output needs animation support compiled in, even without --animate.
    if (!card::kMakesAnimations)
      throw ValidationError("this build of greetcard-render makes no animations (it was built without libwebp)");
  }
  if (o.animate) {
    if (format && *format != Format::Webp)
      throw ValidationError(batch ? "--animate writes WebP animations: give no --format, or --format webp"
                                  : "--animate writes a WebP animation: the file name must end in .webp");
    format = Format::Webp;
  }
  // With no --print, no --animate and no format asked, the cards are BMP.
  const Format made = format.value_or(Format::Bmp);
  if (made != Format::Webp && (app.count("--fps") || app.count("--duration")))
    throw ValidationError("--fps and --duration set the animation: add --animate");
  return made;
}

CardMaker MakerFor(Format format, const CardOptions& o) {
  // The settings are copied into the lambda, so the maker outlives `o` and each call uses the
  // year, scale, paper and timing as checked.
  return [format, settings = o.settings](const std::string& name) { return card::CardFile(name, format, settings); };
}

}  // namespace gc::cli
