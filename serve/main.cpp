// greetcard-serve: every card as a URL.
//
//   greetcard-serve [--bind ADDR] [--port N] [--site DIR] [--public-url URL]
//                   [--cache-mb N] [--render-threads N] [--queue N]
//
// Prints "listening on http://ADDR:PORT/" on standard output once it
// accepts connections; one line per request goes to standard error.
// SIGTERM or SIGINT: no new connections, the answers in hand are finished
// (for at most 10 s), exit status 0.
#include <CLI/CLI.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "greetcard_version.h"
#include "serve/http_server.h"
#include "serve/service.h"
#include "system/font_folder.h"
#include "core/base/font_shelf.h"

namespace {

namespace fs = std::filesystem;
namespace net = boost::asio;
using namespace gc::serve;

constexpr auto kDrainLimit = std::chrono::seconds(10);

// The built web page, if there is one: installed beside the program, or in
// the source tree the program was built in.
fs::path DefaultSite() {
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) return {};
  for (const fs::path& candidate : {exe.parent_path().parent_path() / "share" / "greetcard" / "site",
                                    exe.parent_path().parent_path().parent_path() / "build-web" / "site"}) {
    if (fs::is_regular_file(candidate / "index.html", ec)) return candidate;
  }
  return {};
}

// An absolute http(s) URL with nothing in it that could leave an HTML
// attribute; kept without its trailing '/'.
bool CheckPublicUrl(std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '"' || c == '\'' ||
        c == '<' || c == '>' || c == '\\' || c == '`')
      return false;
  while (url.back() == '/') url.pop_back();
  return url.find("://") + 3 < url.size();
}

std::string UrlOf(const net::ip::tcp::endpoint& at) {
  const auto address = at.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return "http://" + host + ":" + std::to_string(at.port());
}

// Freed card canvases stay in the heap for the next render (as in the
// command line tool), and the render threads share a few arenas rather
// than each keeping its own.
void TuneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 4);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  TuneHeap();
  CLI::App app{"Serves greeting cards over HTTP: /card/NAME.png, .bmp and .webp, /print/NAME.pdf, /info/NAME.json, the page "
               "/c/NAME, /healthz, /metrics and the web page.",
               "greetcard-serve"};
  app.set_version_flag("--version", std::string("greetcard-serve ") + GREETCARD_VERSION);
  std::string bind = "127.0.0.1", site, public_url;
  unsigned port = 8080, render_threads = std::max(1u, std::thread::hardware_concurrency());
  unsigned io_threads = render_threads;
  std::size_t cache_mb = 256, queue = 64, max_connections = 1024;
  double idle_seconds = 30, request_seconds = 5;
  bool quiet = false;
  app.add_option("--bind", bind, "Address to listen on (default 127.0.0.1)");
  app.add_option("--port", port, "Port to listen on; 0 picks a free one (default 8080)")->check(CLI::Range(0u, 65535u));
  app.add_option("--site", site, "Folder of the static web page served at / (default: the built page, if any)");
  app.add_option("--public-url", public_url,
                 "Absolute URL the service is reached at, for the links in /c/ pages (default: from the Host header)");
  app.add_option("--cache-mb", cache_mb, "Megabytes of finished cards kept in memory (default 256)")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 20));
  app.add_option("--render-threads", render_threads, "Cards made at the same time (default: the number of cores)")
      ->check(CLI::Range(1u, 1024u));
  app.add_option("--queue", queue, "Renders that may wait for a thread; beyond, 503 (default 64)")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 20));
  app.add_option("--io-threads", io_threads, "Threads answering connections (default: the number of cores)")
      ->check(CLI::Range(1u, 1024u));
  app.add_option("--max-connections", max_connections, "Open connections at most; beyond, closed at once (default 1024)")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 20));
  app.add_option("--idle-timeout", idle_seconds, "Seconds a keep-alive connection may wait for a request (default 30)")
      ->check(CLI::Range(0.1, 3600.0));
  app.add_option("--request-timeout", request_seconds,
                 "Seconds from a request's first byte to the end of its headers (default 5)")
      ->check(CLI::Range(0.1, 10.0));
  app.add_flag("-q,--quiet", quiet, "No line per request on standard error");
  CLI11_PARSE(app, argc, argv);

  if (!public_url.empty() && !CheckPublicUrl(public_url)) {
    std::fprintf(stderr, "greetcard-serve: --public-url must be an absolute http:// or https:// URL without spaces or quotes\n");
    return 2;
  }
  const fs::path site_dir = app.count("--site") ? fs::path(site) : DefaultSite();
  std::error_code ec;
  if (app.count("--site") && !fs::is_directory(site_dir, ec)) {
    std::fprintf(stderr, "greetcard-serve: --site %s: not a folder\n", site.c_str());
    return 2;
  }

  // One io_context for each thread, so that no two threads contend for one.
  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::vector<net::io_context*> io_list;
  for (unsigned k = 0; k < io_threads; ++k) {
    contexts.push_back(std::make_unique<net::io_context>(1));
    io_list.push_back(contexts.back().get());
  }
  net::io_context& io = *io_list.front();
  boost::system::error_code bad_address;
  const auto address = net::ip::make_address(bind, bad_address);
  if (bad_address) {
    std::fprintf(stderr, "greetcard-serve: --bind %s: not an IP address\n", bind.c_str());
    return 2;
  }

  ServiceOptions options;
  options.public_url = public_url;
  options.site = site_dir;
  options.cache_bytes = cache_mb << 20;
  options.render_threads = render_threads;
  options.queue = queue;
  gc::FontShelf fonts(gc::FontFolder());
  options.fonts = &fonts;
  HttpLimits limits;
  limits.idle_timeout = std::chrono::milliseconds(static_cast<long>(idle_seconds * 1000));
  limits.request_timeout = std::chrono::milliseconds(static_cast<long>(request_seconds * 1000));
  limits.max_connections = max_connections;

  Service service(options);
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(io_list, net::ip::tcp::endpoint(address, static_cast<unsigned short>(port)),
                                          service, limits, !quiet);
  } catch (const boost::system::system_error& e) {
    std::fprintf(stderr, "greetcard-serve: cannot listen on %s port %u: %s\n", bind.c_str(), port, e.code().message().c_str());
    return 1;
  }
  const std::string url = UrlOf(server->local_endpoint());
  service.set_listen_url(url);
  server->Start();

  // On SIGTERM or SIGINT: stop accepting, wait for the answers in hand, at
  // most kDrainLimit, then stop.
  net::signal_set signals(io, SIGINT, SIGTERM);
  net::steady_timer drain(io);
  const auto deadline_holder = std::make_shared<std::chrono::steady_clock::time_point>();
  std::function<void()> poll = [&] {
    if (server->busy() == 0 || std::chrono::steady_clock::now() >= *deadline_holder) {
      for (auto* context : io_list) context->stop();
      return;
    }
    drain.expires_after(std::chrono::milliseconds(20));
    drain.async_wait([&](boost::system::error_code) { poll(); });
  };
  signals.async_wait([&](boost::system::error_code wait, int signal) {
    if (wait) return;
    std::fprintf(stderr, "greetcard-serve: %s: finishing the answers in hand\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    *deadline_holder = std::chrono::steady_clock::now() + kDrainLimit;
    server->StopAccepting();
    poll();
  });

  std::printf("listening on %s/\n", url.c_str());
  std::fflush(stdout);
  std::vector<std::thread> threads;
  // The other io_contexts have no work until a connection comes: a guard
  // keeps them running.
  std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
  for (auto* context : io_list) guards.push_back(net::make_work_guard(*context));
  for (unsigned k = 1; k < io_threads; ++k) threads.emplace_back([context = io_list[k]] { context->run(); });
  io.run();
  for (auto& t : threads) t.join();

  // Renders still waiting are dropped; one in hand past the deadline is
  // abandoned rather than waited for.
  if (service.renders().running() > 0) {
    std::fprintf(stderr, "greetcard-serve: stopped with a render unfinished\n");
    std::fflush(stderr);
    _exit(0);
  }
  service.renders().Stop();
  std::fprintf(stderr, "greetcard-serve: stopped\n");
  return 0;
}
