// What the service answers, apart from HTTP itself: the route table, the
// card cache and the render threads. The HTTP server hands each request in
// as an Ask and sends the Reply it gets back, on whatever thread it comes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serve/card_bytes.h"
#include "serve/card_cache.h"
#include "serve/metrics.h"
#include "serve/render_queue.h"
#include "serve/site_files.h"

namespace gc {
class FontShelf;
}

namespace gc::serve {

struct ServiceOptions {
  std::string public_url;      // absolute base for links in pages; empty: from the Host header
  std::string listen_url;      // "http://ADDR:PORT", when the Host header cannot be used
  std::filesystem::path site;  // the static web page; empty: none
  std::size_t cache_bytes = std::size_t{256} << 20;
  unsigned render_threads = 1;
  std::size_t queue = 64;
  // The fonts of captions beyond printable ASCII, shared by the render
  // threads; null: such cards fail with FontError.
  FontShelf* fonts = nullptr;
};

// A GET or HEAD request, as the routes see it.
struct Ask {
  bool head = false;
  std::string_view path, query;  // the target, split at '?', still encoded
  std::string_view host;         // the Host header
  std::string_view if_none_match;
};

struct Reply {
  unsigned status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;  // small answers
  // Or a shared file, sent with its ETag (then `body` is unused); with 304
  // only its tag goes out.
  std::shared_ptr<const CardBytes> file;
  const char* cache_control = nullptr;
  std::vector<std::pair<std::string, std::string>> headers;  // any others
  const char* route = "other";  // the metrics' label: a fixed word
};
using Answer = std::function<void(Reply)>;

class Service {
 public:
  explicit Service(ServiceOptions options);

  // Answers `ask` by calling `answer` once, at once or later from a render
  // thread. Never throws.
  void Handle(const Ask& ask, const Answer& answer);

  // For the HTTP layer's own answers (bad requests, wrong methods).
  static Reply Problem(unsigned status, std::string message, const char* route = "other");

  Metrics& metrics() { return metrics_; }
  RenderQueue& renders() { return renders_; }
  void set_connections(std::function<std::size_t()> count) { connections_ = std::move(count); }
  void set_listen_url(std::string url) { options_.listen_url = std::move(url); }

 private:
  // A route: requests whose path starts with `prefix` (or is exactly it,
  // with `exact`) go to `handle` with the rest of the path.
  struct Route {
    std::string_view prefix;
    bool exact;
    const char* route;
    void (Service::*handle)(const Ask& ask, std::string_view rest, const Answer& answer);
  };
  static const std::vector<Route>& Routes();

  void Card(const Ask& ask, std::string_view rest, const Answer& answer);
  void Print(const Ask& ask, std::string_view rest, const Answer& answer);
  // A file made on the render queue, or taken from the cache, under `key`.
  void Made(const Ask& ask, std::string key, std::function<std::shared_ptr<const CardBytes>()> make,
            const char* route, const Answer& answer);
  void Info(const Ask& ask, std::string_view rest, const Answer& answer);
  void Page(const Ask& ask, std::string_view rest, const Answer& answer);
  void Health(const Ask& ask, std::string_view rest, const Answer& answer);
  void MetricsText(const Ask& ask, std::string_view rest, const Answer& answer);
  void Site(const Ask& ask, const Answer& answer);

  // The base of absolute links: --public-url, else from a plain Host header,
  // else the address the service listens on.
  std::string BaseUrl(const Ask& ask) const;

  ServiceOptions options_;
  SiteFiles site_;
  Metrics metrics_;
  CardCache cache_;
  RenderQueue renders_;
  std::function<std::size_t()> connections_;
};

// A reply with `file` for `ask`: 304 when the client holds it already.
Reply FileReply(const Ask& ask, std::shared_ptr<const CardBytes> file, const char* route, const char* cache_control);

}  // namespace gc::serve
