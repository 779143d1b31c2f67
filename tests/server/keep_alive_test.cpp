// A reader that keeps its connection open is served on it for as long as it asks: a server that
// closed it every few requests would have every busy client connect again and again, and under
// a hundred readers at once those connections queue past the listen backlog into the kernel's
// one-second SYN retries.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

// One HTTP/1.1 exchange on an open socket: the whole response (headers and the body its
// Content-Length gives), or "" when the server closed the connection instead.
std::string exchange(int fd, const std::string& request) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
    return "";
  std::string got;
  char buffer[4096];
  for (;;) {
    const std::size_t end = got.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::size_t length = 0;
      const std::size_t field = got.find("Content-Length: ");
      if (field != std::string::npos && field < end)
        length = std::stoul(got.substr(field + 16, end - field - 16));
      if (got.size() >= end + 4 + length) return got;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return "";
    got.append(buffer, std::size_t(n));
  }
}

TEST_P(ServerTest, OneConnectionServesAReaderManyRequests) {
  start();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(server_->port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /api/table?limit=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (int i = 0; i < 50; ++i) {
    const std::string response = exchange(fd, request);
    ASSERT_EQ(response.rfind("HTTP/1.1 200", 0), 0u) << "request " << i << ": " << response;
    EXPECT_EQ(response.find("Connection: close"), std::string::npos) << "request " << i;
  }
  ::close(fd);
}

}  // namespace
}  // namespace quellix::scores::testing
