/*
 * Builds the HTML of a card's share page and the two checks it relies on. EscapeHtml makes text
 * fit for element content and for attributes in either kind of quote. IsPlainHost accepts a Host
 * value only if it is plain name, IPv4 or bracketed IPv6 characters with an optional port.
 * CardPageHtml joins the escaped name, the name as NameInUrl encodes it and the escaped base URL
 * into Open Graph tags, the picture and links to the PNG, the WebP and, when enabled, the live
 * page.
 */
#include "serve/card_page.h"

#include "serve/card_ask.h"

namespace gc::serve {
namespace {

// These are ASCII-only tests, so the result depends neither on the locale nor on whether char is
// signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A port is one to five ASCII digits and nothing else; an empty port is refused.
bool IsPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port)
    if (!IsDigit(c)) return false;
  return true;
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsPlainHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  std::string_view address = host;
  // For bracketed IPv6, the inside must be at least two of hex digits, ':' and '.', followed by
  // nothing or by ':' and a port. Example: in "[::1]:8080" the ']' is at 4, the inside is "::1"
  // and the rest is ":8080".
  if (host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos || close < 3) return false;
    for (const char c : host.substr(1, close - 1))
      if (!(IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.')) return false;
    const std::string_view rest = host.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
  }
  // Otherwise the first ':' splits off the port. For "example.org:8080", "8080" is checked as the
  // port and "example.org" as the name; a second ':' lands in the port and fails the digit test.
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    if (!IsPort(host.substr(colon + 1))) return false;
    address = host.substr(0, colon);
  }
  if (address.empty() || address.front() == '.' || address.front() == '-') return false;
  for (const char c : address)
    if (!(IsAlnum(c) || c == '.' || c == '-')) return false;
  return true;
}

std::string CardPageHtml(const CardPage& page) {
  const std::string name = EscapeHtml(page.name);
  // The year goes into the links only when the URL gave one, so a card asked for without a year
  // keeps URLs without a year; year 7 gives "?year=7".
  const std::string query = page.year_given ? "?year=" + std::to_string(page.year) : "";
  // The name appears in two forms: escaped for HTML text and attributes, and encoded by NameInUrl
  // for paths and queries.
  const std::string in_url = NameInUrl(page.name);
  const std::string png = "/card/" + in_url + ".png" + query;
  const std::string webp = "/card/" + in_url + ".webp" + query;
  const std::string title = "Greeting card for " + name;
  const std::string description =
      "A greeting card painted from the name \xE2\x80\x9C" + name + "\xE2\x80\x9D" +
      (page.year_given ? ", for " + std::to_string(page.year) : "") + ".";
  const std::string base = EscapeHtml(page.base_url);
  std::string html;
  html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>" + title + "</title>\n";
  html += "<meta property=\"og:type\" content=\"website\">\n";
  html += "<meta property=\"og:title\" content=\"" + title + "\">\n";
  html += "<meta property=\"og:description\" content=\"" + description + "\">\n";
  // The base URL is escaped as an attribute value and must carry no trailing '/', since every path
  // appended here begins with one.
  html += "<meta property=\"og:url\" content=\"" + base + "/c/" + in_url + query + "\">\n";
  html += "<meta property=\"og:image\" content=\"" + base + png + "\">\n";
  html += "<meta property=\"og:image:type\" content=\"image/png\">\n";
  html += "<meta property=\"og:image:width\" content=\"700\">\n";
  html += "<meta property=\"og:image:height\" content=\"525\">\n";
  html += "<meta property=\"og:image:alt\" content=\"" + title + "\">\n";
  html += "<meta name=\"twitter:card\" content=\"summary_large_image\">\n";
  html += "<style>body{margin:0;background:#202020;color:#eee;font:16px/1.5 sans-serif}"
          "main{max-width:700px;margin:2em auto;padding:0 1em}h1{font-size:1.3em;font-weight:normal}"
          "img{display:block;max-width:100%;height:auto}a{color:#9cf}</style>\n";
  html += "</head>\n<body>\n<main>\n<h1>" + title + "</h1>\n";
  html += "<img src=\"" + png + "\" width=\"700\" height=\"525\" alt=\"" + title + "\">\n<p>";
  if (page.live_page) {
    // Inside the href the query separator is written "&amp;", which the browser reads back as '&'.
    const std::string live_query = "?name=" + in_url + (page.year_given ? "&amp;year=" + std::to_string(page.year) : "");
    html += "<a href=\"/" + live_query + "\">watch it being painted</a> \xC2\xB7 ";
  }
  html += "<a href=\"" + webp + "\">the painting as an animation (WebP)</a> \xC2\xB7 ";
  html += "<a href=\"" + png + "\" download>the picture (PNG)</a></p>\n</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace gc::serve
