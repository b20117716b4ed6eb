// HTTP/1.1 on Boost.Beast: connections, limits and timeouts. Requests that
// pass go to the Service; the rest get their error here.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "serve/service.h"

namespace gc::serve {

struct HttpLimits {
  std::size_t max_target = 2048;        // bytes of the request target; longer: 414
  std::size_t max_header = 16 * 1024;   // bytes of the request line and headers; more: 431
  // From a request's first byte to the end of its headers: a client sending
  // a byte a second is cut off after this.
  std::chrono::milliseconds request_timeout{5000};
  std::chrono::milliseconds idle_timeout{30000};   // keep-alive without a request
  std::chrono::milliseconds write_timeout{30000};  // an answer not taken by the client
  std::size_t max_connections = 1024;   // beyond: closed at once
};

// What the connections share with the server.
struct HttpShared {
  Service& service;
  HttpLimits limits;
  bool log = true;
  std::atomic<std::size_t> connections{0};
  std::atomic<std::size_t> busy{0};  // requests read and not yet answered
  std::atomic<bool> stopping{false};
};

class HttpServer {
 public:
  // Binds and listens at once (throws boost::system::system_error if it
  // cannot). Connections are spread over the io_contexts, each meant to be
  // run by one thread.
  HttpServer(const std::vector<boost::asio::io_context*>& io, const boost::asio::ip::tcp::endpoint& at,
             Service& service, const HttpLimits& limits, bool log);
  ~HttpServer();

  boost::asio::ip::tcp::endpoint local_endpoint() const;
  void Start();
  // No new connections; open ones close after the answer in hand.
  void StopAccepting();
  // Requests being answered now.
  std::size_t busy() const { return shared_->busy.load(); }
  std::size_t connections() const { return shared_->connections.load(); }

 private:
  class Listener;
  std::shared_ptr<HttpShared> shared_;
  std::shared_ptr<Listener> listener_;
};

}  // namespace gc::serve
