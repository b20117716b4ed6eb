/*
 * Routes each request to a handler by path prefix and answers through a callback. Card and Print
 * check the name and query, build a cache key and a make closure, and pass both to Made. Made
 * answers from the cache or hands the job to the render queue, whose thread calls back later with
 * the file. FileReply turns a stored file into a reply, with a 304 when the client's If-None-Match
 * names the file's tag. Paths that no route claims fall through to the static site files.
 */
#include "serve/service.h"

#include <fstream>
#include <iterator>

#include "card/card.h"
#include "card/card_file.h"
#include "card/format.h"
#include "core/base/name_words.h"
#include "card/paper.h"
#include "serve/url_text.h"
#include "serve/card_ask.h"
#include "serve/card_page.h"

namespace gc::serve {
namespace {

// Sent with card and info files, letting clients keep them for a long time without asking again.
constexpr const char* kImmutable = "public, max-age=31536000, immutable";

// Whether an If-None-Match header names `etag` (weak tags compare too).
bool Matches(std::string_view if_none_match, const std::string& etag) {
  // Splits the header at commas, trims spaces and tabs from each tag and drops a W/ prefix before
  // comparing. For `"a", W/"b"` the second piece trims to `W/"b"`, becomes `"b"` and matches an
  // etag of `"b"`. A lone * matches any etag.
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    std::string_view tag = if_none_match.substr(0, comma);
    if_none_match = comma == std::string_view::npos ? std::string_view{} : if_none_match.substr(comma + 1);
    while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == etag) return true;
  }
  return false;
}

// Bmp, and any value not listed, falls through to image/bmp.
const char* CardType(card::Format format) {
  switch (format) {
    case card::Format::Png:
      return "image/png";
    case card::Format::Webp:
      return "image/webp";
    case card::Format::Pdf:
      return "application/pdf";
    case card::Format::Bmp:
      break;
  }
  return "image/bmp";
}

// Only the formats' own lowercase extensions.
std::optional<card::Format> CardExtension(std::string_view ext) {
  // The match is case-sensitive, so NAME.PNG is not recognised and gets a 404.
  if (ext == "png") return card::Format::Png;
  if (ext == "bmp") return card::Format::Bmp;
  if (ext == "webp") return card::Format::Webp;
  return std::nullopt;
}

// Marks the web page as served by this service, which makes its card links
// /c/NAME ones; on static hosting it keeps ?name=.
std::string MarkServed(std::string html) {
  // Only the first </head> gets the meta tag; a page without one is returned unchanged.
  const auto head = html.find("</head>");
  if (head != std::string::npos) html.insert(head, "<meta name=\"greetcard-service\" content=\"/\">\n");
  return html;
}

}  // namespace

Reply FileReply(const Ask& ask, std::shared_ptr<const CardBytes> file, const char* route, const char* cache_control) {
  Reply r;
  r.route = route;
  r.cache_control = cache_control;
  // A 304 carries no body, so its content type is cleared. The file stays attached so that its tag
  // can still be sent.
  if (Matches(ask.if_none_match, file->etag)) {
    r.status = 304;
    r.content_type.clear();
  } else {
    r.content_type = file->content_type;
  }
  r.file = std::move(file);
  return r;
}

Reply Service::Problem(unsigned status, std::string message, const char* route) {
  Reply r;
  r.status = status;
  r.route = route;
  r.body = std::move(message) + "\n";
  return r;
}

// This relies on declaration order. options_ is filled before site_, cache_ and renders_ read from
// it, and metrics_ and cache_ exist before renders_ starts threads that use them. Destruction runs
// in reverse, so renders_ is stopped and joined before cache_ and metrics_ go away.
Service::Service(ServiceOptions options)
    : options_(std::move(options)),
      site_(options_.site),
      cache_(options_.cache_bytes),
      renders_(options_.render_threads, options_.queue, cache_, metrics_) {}

const std::vector<Service::Route>& Service::Routes() {
  // The table is built once, on first call, and earlier entries win. /healthz and /metrics must
  // match exactly, so a path like /metricsx falls through to the site.
  static const std::vector<Route> routes = {
      {"/card/", false, "card", &Service::Card},
      {"/print/", false, "print", &Service::Print},
      {"/info/", false, "info", &Service::Info},
      {"/c/", false, "page", &Service::Page},
      {"/healthz", true, "healthz", &Service::Health},
      {"/metrics", true, "metrics", &Service::MetricsText},
  };
  return routes;
}

void Service::Handle(const Ask& ask, const Answer& answer) {
  try {
    for (const Route& route : Routes()) {
      if (route.exact ? ask.path == route.prefix : ask.path.substr(0, route.prefix.size()) == route.prefix) {
        const std::string_view rest = ask.path.substr(route.prefix.size());
        // The path is still encoded, so a literal '/' after the prefix means an extra path
        // segment. A name that holds a slash has to arrive as %2F.
        if (!route.exact && rest.find('/') != std::string_view::npos)
          return answer(Problem(404, "not found: a name in a path has its '/' written as %2F", route.route));
        return (this->*route.handle)(ask, rest, answer);
      }
    }
    Site(ask, answer);
  } catch (const std::exception& e) {
    answer(Problem(500, std::string("internal error: ") + e.what()));
  }
}

void Service::Card(const Ask& ask, std::string_view rest, const Answer& answer) {
  // The last dot separates the extension: for ann.b.png the name part is ann.b and the format is
  // png.
  const auto dot = rest.rfind('.');
  const auto format = dot == std::string_view::npos ? std::nullopt : CardExtension(rest.substr(dot + 1));
  if (!format) return answer(Problem(404, "not found: a card is /card/NAME.png, /card/NAME.bmp or /card/NAME.webp", "card"));
  const CardAsk card = ReadCardAsk(rest.substr(0, dot), ask.query);
  if (!card.ok) return answer(Problem(card.status, card.problem, "card"));

  // The key holds the format's extension and the year as well as the name, so each format and year
  // of a card is cached separately.
  const std::string key = std::string(card::Extension(*format)) + ' ' + std::to_string(card.year) + ' ' + card.name;
  // The closure captures copies, not the request's views, because it runs later on a render
  // thread; the fonts pointer is shared.
  auto make = [name = card.name, format = *format, year = card.year, fonts = options_.fonts] {
    card::CardSettings settings;
    settings.year = year;
    settings.fonts = fonts;
    return MakeCardBytes(card::CardFile(name, format, settings), CardType(format));
  };
  Made(ask, key, std::move(make), "card", answer);
}

void Service::Print(const Ask& ask, std::string_view rest, const Answer& answer) {
  constexpr std::string_view kPdf = ".pdf";
  // The rest must be longer than .pdf so that a name is left: /print/.pdf gets a 404.
  if (rest.size() <= kPdf.size() || rest.substr(rest.size() - kPdf.size()) != kPdf)
    return answer(Problem(404, "not found: a printed card is /print/NAME.pdf?size=a6 (or a5, 5x7, 4x6)", "print"));
  const CardAsk card = ReadCardAsk(rest.substr(0, rest.size() - kPdf.size()), ask.query);
  if (!card.ok) return answer(Problem(card.status, card.problem, "print"));
  // The paper: size=a6 unless the query says otherwise.
  std::string size = "a6";
  bool size_given = false;
  const auto pairs = QueryPairs(ask.query);  // well encoded: ReadCardAsk checked it
  for (const auto& [key, value] : pairs.value()) {
    if (key != "size") continue;
    // A repeated size is refused, so no single value is picked when two are given.
    if (size_given) return answer(Problem(400, "give size at most once", "print"));
    size_given = true;
    size = value;
  }
  const auto paper = card::PaperNamed(size);
  if (!paper)
    return answer(Problem(400, "size=" + Quote(size) + ": the paper is one of a6, a5, 5x7, 4x6", "print"));
  // The paper size is part of the key, so each size of a card is cached apart from the other sizes
  // and from its image formats.
  const std::string key = "pdf " + size + ' ' + std::to_string(card.year) + ' ' + card.name;
  auto make = [name = card.name, paper = *paper, year = card.year, fonts = options_.fonts] {
    card::CardSettings settings;
    settings.year = year;
    settings.paper = paper;
    settings.fonts = fonts;
    return MakeCardBytes(card::CardFile(name, card::Format::Pdf, settings), "application/pdf");
  };
  Made(ask, key, std::move(make), "print", answer);
}

void Service::Made(const Ask& ask, std::string key, std::function<std::shared_ptr<const CardBytes>()> make,
                   const char* route, const Answer& answer) {
  // A hit is counted and answered at once on this thread. Every other path counts one miss, even
  // when the queue later finds the file cached.
  if (auto file = cache_.Find(key)) {
    metrics_.CountCacheHit();
    return answer(FileReply(ask, std::move(file), route, kImmutable));
  }
  metrics_.CountCacheMiss();
  // The ask's views die with the request; the reply needs the tag only.
  auto done = [answer, route, head = ask.head, tags = std::string(ask.if_none_match)](
                  std::shared_ptr<const CardBytes> file, const std::string& error) {
    // Only the shutdown error, compared by its text, maps to 503. Any other failure, such as a
    // make that throws, is a 500.
    if (!file) return answer(Problem(error == kShuttingDown ? 503 : 500, "could not make the card: " + error, route));
    Ask again;
    again.head = head;
    again.if_none_match = tags;
    answer(FileReply(again, std::move(file), route, kImmutable));
  };
  // For Cached, Joined and Queued, `done` sends the answer. Shed drops `done`, so the 503 is sent
  // here and each request still gets exactly one answer.
  if (renders_.Request(key, std::move(make), std::move(done)) == RenderQueue::Taken::Shed) {
    metrics_.CountShed();
    Reply r = Problem(503, "too many cards are being made; try again in a moment", route);
    r.headers.emplace_back("Retry-After", "2");
    answer(std::move(r));
  }
}

void Service::Info(const Ask& ask, std::string_view rest, const Answer& answer) {
  constexpr std::string_view kJson = ".json";
  if (rest.size() <= kJson.size() || rest.substr(rest.size() - kJson.size()) != kJson)
    return answer(Problem(404, "not found: a card's parameters are /info/NAME.json", "info"));
  const CardAsk card = ReadCardAsk(rest.substr(0, rest.size() - kJson.size()), ask.query, false);
  if (!card.ok) return answer(Problem(card.status, card.problem, "info"));
  // Microseconds to draw: made on the spot, not cached.
  const std::string json = card::InfoJson(card::DrawCardInfo(card.name)) + "\n";
  // Wrapped as a file so it gets a tag, and a matching If-None-Match gets a 304.
  answer(FileReply(ask, MakeCardBytes({json.begin(), json.end()}, "application/json"), "info", kImmutable));
}

void Service::Page(const Ask& ask, std::string_view rest, const Answer& answer) {
  const CardAsk card = ReadCardAsk(rest, ask.query);
  if (!card.ok) return answer(Problem(card.status, card.problem, "page"));
  Reply r;
  r.route = "page";
  r.content_type = "text/html; charset=utf-8";
  r.body = CardPageHtml({card.name, card.year, card.year_given, BaseUrl(ask), site_.present()});
  r.cache_control = "public, max-age=86400";
  // Vary on Host, because the page's links may come from the Host header through BaseUrl.
  r.headers = {{"Vary", "Host"},
               {"Content-Security-Policy",
                "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'"}};
  answer(std::move(r));
}

void Service::Health(const Ask&, std::string_view, const Answer& answer) {
  Reply r;
  r.route = "healthz";
  r.body = "ok";
  r.cache_control = "no-store";
  answer(std::move(r));
}

void Service::MetricsText(const Ask&, std::string_view, const Answer& answer) {
  // The gauges are read one after another, so together they are not a snapshot of a single moment.
  // With no connection counter set, connections reports 0.
  Gauges g;
  g.cache_bytes = cache_.bytes();
  g.cache_entries = cache_.entries();
  g.queue_length = renders_.waiting();
  g.renders_running = renders_.running();
  g.connections = connections_ ? connections_() : 0;
  Reply r;
  r.route = "metrics";
  r.content_type = "text/plain; version=0.0.4; charset=utf-8";
  r.body = metrics_.Text(g);
  r.cache_control = "no-store";
  answer(std::move(r));
}

void Service::Site(const Ask& ask, const Answer& answer) {
  const auto file = site_.Find(ask.path);
  if (!file) return answer(Problem(404, "not found", "site"));
  std::ifstream in(*file, std::ios::binary);
  // Reads the whole file into memory; a failure other than reaching the end gives a 500.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return answer(Problem(500, "the file could not be read", "site"));
  // Only the root's index.html, however it was reached, gets the service marker.
  if (*file == site_.root() / "index.html") bytes = MarkServed(std::move(bytes));
  // The page's files change when it is rebuilt: revalidated on every use.
  answer(FileReply(ask, MakeCardBytes({bytes.begin(), bytes.end()}, SiteFiles::ContentType(*file)), "site", "no-cache"));
}

std::string Service::BaseUrl(const Ask& ask) const {
  // public_url wins. The Host header is used only when IsPlainHost accepts it; otherwise
  // listen_url is used.
  if (!options_.public_url.empty()) return options_.public_url;
  if (IsPlainHost(ask.host)) return "http://" + std::string(ask.host);
  return options_.listen_url;
}

}  // namespace gc::serve
