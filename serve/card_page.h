// The page at /c/NAME: the card as a link for mail and chat. A reader shows
// it as a picture, a chat app builds its preview from the Open Graph tags;
// no script is needed for either.
#pragma once

#include <string>
#include <string_view>

namespace gc::serve {

// Text for HTML, in element content and in quoted attribute values alike.
std::string EscapeHtml(std::string_view text);

// A Host header that can stand in a URL as it is: a DNS name or IPv4
// address, or an IPv6 address in brackets, with an optional port.
bool IsPlainHost(std::string_view host);

struct CardPage {
  std::string name;  // a valid name
  int year = 0;
  bool year_given = false;
  std::string base_url;  // absolute, no trailing '/': "https://cards.example.org"
  bool live_page = false;  // the web page is served here too
};

std::string CardPageHtml(const CardPage& page);

}  // namespace gc::serve
