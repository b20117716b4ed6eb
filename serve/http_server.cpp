/*
 * Runs HTTP/1.1 connections on Boost.Beast. A Listener accepts on the first io_context and hands
 * each socket, in turn, to one of the io_contexts, where a Session reads one request at a time,
 * checks it and passes it to the Service. The Service's reply comes back through a callback that
 * re-enters the Session's executor; the reply is written, then the Session waits for the next
 * request or closes. HttpShared holds what they share: the limits, the connection and busy
 * counters, and the stopping flag that ends connections after their current answer.
 */
#include "serve/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "greetcard_version.h"
#include "serve/url_text.h"

namespace gc::serve {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The target as a log can show it: printable, one line, not too long.
std::string Printable(std::string_view text) {
  // Bytes below space, DEL and above, and '\\' itself become "\\xNN", so a logged target stays on
  // one line and a backslash in it cannot pass for an escape; a newline becomes "\\x0A". Only the
  // first 200 bytes are shown, followed by "...".
  constexpr std::size_t kShown = 200;
  std::string out;
  for (std::size_t k = 0; k < text.size() && k < kShown; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

// Every http::error code shares one category, so comparing with the category of bad_target catches
// any parse error in the request.
bool IsHttpError(const beast::error_code& ec) { return ec.category() == http::make_error_code(http::error::bad_target).category(); }

class Session : public std::enable_shared_from_this<Session> {
 public:
  // Each connection lives on one io_context, run by one thread: its
  // handlers never run at the same time.
  Session(tcp::socket&& socket, std::shared_ptr<HttpShared> shared) : stream_(std::move(socket)), shared_(std::move(shared)) {
    // The count rises for each Session built and falls in the destructor, which runs once the last
    // handler holding shared_from_this is gone; the Listener compares it with max_connections.
    shared_->connections.fetch_add(1);
  }
  ~Session() { shared_->connections.fetch_sub(1); }

  void Start() { net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::WaitForRequest, shared_from_this())); }

 private:
  // Between requests: the idle timeout runs until the next request's first
  // byte; from there the request timeout covers its headers.
  void WaitForRequest() {
    // After StopAccepting, a kept-alive connection closes here instead of waiting for another
    // request.
    if (shared_->stopping) return Close();
    // Bytes left over from the previous read may already hold the next pipelined request, so they
    // are parsed before anything more is read.
    if (buffer_.size() > 0) return ReadHeader();
    stream_.expires_after(shared_->limits.idle_timeout);
    stream_.async_read_some(buffer_.prepare(4096), beast::bind_front_handler(&Session::OnFirstBytes, shared_from_this()));
  }

  void OnFirstBytes(beast::error_code ec, std::size_t n) {
    if (ec) return Close();
    buffer_.commit(n);
    ReadHeader();
  }

  void ReadHeader() {
    // Each request gets a fresh parser, since a Beast parser reads one message; the header limit
    // has to be set before any bytes are put.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_->limits.max_header));
    // A request mostly arrives whole in one read: what is here is parsed
    // first, and only an incomplete header waits for more.
    beast::error_code ec;
    buffer_.consume(parser_->put(buffer_.data(), ec));
    // Success, or any error other than need_more, goes straight to OnHeader as if an asynchronous
    // read had finished.
    if (ec != http::error::need_more) return OnHeader(ec, 0);
    stream_.expires_after(shared_->limits.request_timeout);
    http::async_read_header(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
  }

  void OnHeader(beast::error_code ec, std::size_t) {
    if (ec == http::error::header_limit) {
      // The request line counts against the header limit too: when it did
      // not fit, the target is what was too long.
      const auto target = parser_->get().target();
      // An empty target means the parser had not got through the request line when the limit
      // struck.
      const bool long_target = target.empty() || target.size() > shared_->limits.max_target;
      return Refuse(long_target ? 414 : 431, long_target ? "the request target is longer than 2048 bytes"
                                                         : "the request headers are larger than 16 KB",
                    "-", "-");
    }
    if (ec == beast::error::timeout) {
      if (shared_->log) std::fprintf(stderr, "- - cut off: the request was not complete in time\n");
      return Close();
    }
    if (ec == http::error::end_of_stream || ec == http::error::partial_message) return Close();
    if (IsHttpError(ec)) return Refuse(400, "malformed request: " + ec.message(), "-", "-");
    if (ec) return Close();

    const auto& req = parser_->get();
    method_ = std::string(req.method_string());
    target_ = std::string(req.target());
    version_ = req.version();
    keep_alive_ = req.keep_alive();
    head_ = req.method() == http::verb::head;
    start_ = std::chrono::steady_clock::now();
    // From here until OnWrite the request counts as busy; busy_ makes the counter fall once per
    // request, and the shutdown drain in main waits for it to reach zero.
    shared_->busy.fetch_add(1);
    busy_ = true;

    // The request line was read, so the log shows its method and target; each refusal passes
    // close, so the connection ends after the answer.
    if (target_.size() > shared_->limits.max_target)
      return Send(Service::Problem(414, "the request target is longer than 2048 bytes"), true);
    if (req.method() != http::verb::get && !head_) {
      Reply r = Service::Problem(405, "only GET and HEAD are answered here");
      r.headers.emplace_back("Allow", "GET, HEAD");
      return Send(std::move(r), true);
    }
    // Nothing here reads a body: a request carrying one is not one of ours.
    if (parser_->chunked() || parser_->content_length().value_or(0) > 0)
      return Send(Service::Problem(400, "a GET or HEAD request carries no body"), true);
    const auto target = SplitTarget(target_);
    if (!target) return Send(Service::Problem(400, "the request target must be a path starting with '/'"), true);

    Ask ask;
    ask.head = head_;
    ask.path = target->path;
    ask.query = target->query;
    if (const auto it = req.find(http::field::host); it != req.end()) ask.host = std::string_view(it->value().data(), it->value().size());
    if (const auto it = req.find(http::field::if_none_match); it != req.end()) ask.if_none_match = std::string_view(it->value().data(), it->value().size());
    // Whatever thread runs this callback, dispatch moves Send onto this connection's executor,
    // keeping its handlers serial; the captured pointer keeps the Session alive until then.
    shared_->service.Handle(ask, [self = shared_from_this()](Reply reply) {
      net::dispatch(self->stream_.get_executor(),
                    [self, reply = std::move(reply)]() mutable { self->Send(std::move(reply), false); });
    });
  }

  // An answer to what could not be read as a request; the connection closes.
  void Refuse(unsigned status, std::string message, std::string method, std::string target) {
    // Nothing usable was parsed, so the log shows "-" for method and target; the answer goes out
    // as HTTP/1.1 and the connection then closes.
    method_ = std::move(method);
    target_ = std::move(target);
    version_ = 11;
    keep_alive_ = false;
    head_ = false;
    start_ = std::chrono::steady_clock::now();
    shared_->busy.fetch_add(1);
    busy_ = true;
    Send(Service::Problem(status, std::move(message)), true);
  }

  template <class Body>
  void Prepare(http::response<Body>& res, const Reply& reply, bool close) {
    res.result(reply.status);
    res.version(version_);
    res.set(http::field::server, "greetcard-serve/" GREETCARD_VERSION);
    if (!reply.content_type.empty()) res.set(http::field::content_type, reply.content_type);
    res.set("X-Content-Type-Options", "nosniff");
    if (reply.file) res.set(http::field::etag, reply.file->etag);
    if (reply.cache_control) res.set(http::field::cache_control, reply.cache_control);
    for (const auto& [name, value] : reply.headers) res.set(name, value);
    // The connection stays open only if the client asked for keep-alive, the caller did not ask to
    // close, and the server is not stopping.
    res.keep_alive(keep_alive_ && !close && !shared_->stopping);
  }

  void Send(Reply reply, bool close) {
    shared_->service.metrics().CountRequest(reply.route, reply.status);
    // A file is sent from its shared bytes and any other reply from its body; 304 and 204 never
    // carry a body, so for them the log records 0 bytes.
    const std::size_t size = reply.file ? reply.file->bytes.size() : reply.body.size();
    const bool no_body = reply.status == 304 || reply.status == 204;
    Log(reply.status, no_body ? 0 : size);
    // A HEAD answer has no body but states the Content-Length that a GET would have sent.
    if (head_ || no_body) {
      auto res = std::make_shared<http::response<http::empty_body>>();
      Prepare(*res, reply, close);
      if (!no_body) res->content_length(size);
      return Write(res);
    }
    if (reply.file) {
      auto res = std::make_shared<http::response<http::span_body<const char>>>();
      Prepare(*res, reply, close);
      // span_body only points into the file's bytes, so held_ keeps the file alive until OnWrite.
      held_ = reply.file;
      res->body() = {reinterpret_cast<const char*>(held_->bytes.data()), held_->bytes.size()};
      res->prepare_payload();
      return Write(res);
    }
    auto res = std::make_shared<http::response<http::string_body>>();
    Prepare(*res, reply, close);
    res->body() = std::move(reply.body);
    res->prepare_payload();
    Write(res);
  }

  template <class Message>
  void Write(const std::shared_ptr<Message>& res) {
    stream_.expires_after(shared_->limits.write_timeout);
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res, close = res->need_eof()](beast::error_code ec, std::size_t) {
                        self->OnWrite(close, ec);
                      });
  }

  void OnWrite(bool close, beast::error_code ec) {
    // The answer is out or has failed: the file is released and the busy count ended before
    // deciding whether to wait for another request.
    held_.reset();
    if (busy_) {
      busy_ = false;
      shared_->busy.fetch_sub(1);
    }
    if (ec || close) return Close();
    WaitForRequest();
  }

  void Log(unsigned status, std::size_t bytes) {
    if (!shared_->log) return;
    // The time runs from the end of the request's header (or from the refusal) to the reply being
    // ready, so it covers the Service's work but not the write.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "%s %s %u %zu %.1fms\n", Printable(method_).c_str(), Printable(target_).c_str(), status, bytes,
                 ms);
  }

  void Close() {
    beast::error_code ec;
    // The send side is shut down before the socket closes; errors are ignored, since the
    // connection ends either way.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::shared_ptr<HttpShared> shared_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::shared_ptr<const CardBytes> held_;  // the file being sent
  std::string method_, target_;
  unsigned version_ = 11;
  bool keep_alive_ = true, head_ = false, busy_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace

// Accepts on the first io_context and hands the connections to all of them
// in turn.
class HttpServer::Listener : public std::enable_shared_from_this<HttpServer::Listener> {
 public:
  // Listens at `at` with address reuse on; a failure in open, bind or listen throws from the
  // constructor, before anything is accepted.
  Listener(const std::vector<net::io_context*>& io, const tcp::endpoint& at, std::shared_ptr<HttpShared> shared)
      : io_(io), acceptor_(*io.front()), retry_(acceptor_.get_executor()), shared_(std::move(shared)) {
    acceptor_.open(at.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen(net::socket_base::max_listen_connections);
  }

  tcp::endpoint local_endpoint() const { return acceptor_.local_endpoint(); }
  void Accept() {
    // Each accepted socket goes to the next io_context in turn: with three, connections go to 0,
    // 1, 2, 0 and so on.
    net::io_context& next = *io_[next_++ % io_.size()];
    acceptor_.async_accept(next, beast::bind_front_handler(&Listener::OnAccept, shared_from_this()));
  }
  void Stop() {
    // Closing on the acceptor's executor keeps it serial with OnAccept; the pending accept then
    // completes with operation_aborted.
    net::dispatch(acceptor_.get_executor(), [self = shared_from_this()] {
      beast::error_code ec;
      self->acceptor_.close(ec);
      self->retry_.cancel();
    });
  }

 private:
  void OnAccept(beast::error_code ec, tcp::socket socket) {
    // After Stop the acceptor is closed, and returning here without calling Accept ends the accept
    // loop.
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
      // Out of descriptors, say: try again shortly rather than spin.
      retry_.expires_after(std::chrono::milliseconds(50));
      retry_.async_wait([self = shared_from_this()](beast::error_code wait) {
        if (!wait) self->Accept();
      });
      return;
    }
    // Beyond the limit the socket is counted and closed without an answer; accepting goes on
    // either way.
    if (shared_->connections.load() >= shared_->limits.max_connections) {
      shared_->service.metrics().CountRefusedConnection();
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      std::make_shared<Session>(std::move(socket), shared_)->Start();
    }
    Accept();
  }

  const std::vector<net::io_context*> io_;
  std::size_t next_ = 0;
  tcp::acceptor acceptor_;
  net::steady_timer retry_;
  std::shared_ptr<HttpShared> shared_;
};

HttpServer::HttpServer(const std::vector<net::io_context*>& io, const tcp::endpoint& at, Service& service,
                       const HttpLimits& limits, bool log)
    : shared_(std::make_shared<HttpShared>(service, limits, log)),
      listener_(std::make_shared<Listener>(io, at, shared_)) {
  // The lambda holds its own copy of the shared pointer, so reading the counter does not depend on
  // this HttpServer's lifetime.
  service.set_connections([shared = shared_] { return shared->connections.load(); });
}

HttpServer::~HttpServer() = default;

tcp::endpoint HttpServer::local_endpoint() const { return listener_->local_endpoint(); }

void HttpServer::Start() { listener_->Accept(); }

void HttpServer::StopAccepting() {
  // stopping is set before the acceptor closes, so sessions turn keep-alive off for the answer in
  // hand and close instead of waiting for another request.
  shared_->stopping = true;
  listener_->Stop();
}

}  // namespace gc::serve
