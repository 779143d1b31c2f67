// The server's small parts: the names it takes, the page's escaping, the rate, the digest, the
// child's verdict line, and the service's answers around a verifier that is told what to say.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <latch>
#include <nlohmann/json.hpp>

#include "other_process.h"
#include "player_name.h"
#include "run_headless.h"
#include "rate_limit.h"
#include "sandbox.h"
#include "service.h"
#include "sha256.h"
#include "store_instances.h"
#include "table_page.h"

namespace quellix::scores {
namespace {

// The pairs fix the edges of the rule: small letters are raised to capitals, so "ace" is kept as
// "ACE", yet "(anom)" passes as it is and "(ANOM)" does not. Fourteen characters fit and fifteen
// are refused whole, not cut down to fourteen.
TEST(TableName, TakesWhatTheGamesEntryTypes) {
  struct Case {
    const char* name;
    const char* kept;  // nullptr: refused
  };
  const Case cases[] = {
      {"ACE", "ACE"},
      {"ace", "ACE"},
      {"K9 KALLE", "K9 KALLE"},
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},  // 14, a row of the table
      {"(anom)", "(anom)"},
      {"ABCDEFGHIJKLMNO", nullptr},
      {"", nullptr},
      {"  ", nullptr},
      {"A;B", nullptr},
      {"A@", nullptr},
      {"<script>", nullptr},
      {"\xc3\x84", nullptr},
      {"A\tB", nullptr},
      {"(ANOM)", nullptr},
  };
  for (const Case& c : cases) {
    const auto kept = table_name(c.name);
    if (c.kept) {
      // Stops the test here when the name was refused, because the next line reads the optional
      // and an empty one must not be read.
      ASSERT_TRUE(kept.has_value()) << c.name;
      EXPECT_EQ(*kept, c.kept);
    } else {
      EXPECT_FALSE(kept.has_value()) << c.name;
    }
  }
  // The length is given because a string made from the literal alone would end at the zero byte,
  // and the name tried would then be a plain "A".
  EXPECT_FALSE(table_name(std::string("A\0B", 3)).has_value());
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(TablePage, EscapesEveryNameAndLinksEachEntry) {
  TableEntry e;
  e.id = 7;
  e.rank = 1;
  // All the characters that could end a tag, an attribute or an entity, in one name.
  e.name = "<b>&\"'";
  e.score = 309;
  e.level = 2;
  // 125500 ms is 125 whole seconds, or 2 minutes and 5 seconds: the page must show "2:05", with
  // the half second dropped and the seconds padded to two digits.
  e.length_ms = 125500;
  e.date = "2026-12-26T08:00:00Z";
  const std::string html = table_page({e}, "https://p.example/?x=1", "http://s:1");
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;&#39;"), std::string::npos);
  EXPECT_NE(html.find("2:05"), std::string::npos);
  EXPECT_NE(
      html.find(
          "href=\"https://p.example/?x=1&amp;replay=http%3A%2F%2Fs%3A1%2Fapi%2Fgames%2F7.qrec\""),
      std::string::npos)
      << html;
  // Without the game's page there is nothing to watch in, only the file.
  const std::string plain = table_page({e}, "", "http://s:1");
  EXPECT_EQ(plain.find("Watch"), std::string::npos);
  EXPECT_NE(plain.find("href=\"http://s:1/api/games/7.qrec\""), std::string::npos);
}

TEST(RateLimit, ABurstThenTheSteadyRatePerAddress) {
  RateLimit limit(60, 3);  // one a second, three at once
  // Times are passed in, counted from this fixed point, so the test never sleeps and a slow
  // machine cannot change its outcome.
  const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("a", t0)) << i;
  EXPECT_FALSE(limit.allow("a", t0));
  EXPECT_TRUE(limit.allow("b", t0));  // another address has its own
  // With one request earned a second, 900 ms after the burst has earned 0.9 of one: refused. At
  // 1100 ms there is 1.1, so one passes and 0.1 is left; at 1200 ms that has grown only to 0.2,
  // and the next is refused.
  EXPECT_FALSE(limit.allow("a", t0 + std::chrono::milliseconds(900)));
  EXPECT_TRUE(limit.allow("a", t0 + std::chrono::milliseconds(1100)));
  EXPECT_FALSE(limit.allow("a", t0 + std::chrono::milliseconds(1200)));
  // A long pause refills the burst, never more.
  const auto later = t0 + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("a", later)) << i;
  EXPECT_FALSE(limit.allow("a", later));
  // A rate of 0 means no limit: a hundred requests at the same instant all pass, even with a burst
  // of 0.
  RateLimit none(0, 0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(none.allow("a", t0));
}

TEST(VerdictLine, GoesThereAndBack) {
  Verdict ok;
  ok.accepted = true;
  // The largest 32-bit unsigned number, which would come back as another value if either side put
  // it through a signed 32-bit one.
  ok.score = 4294967295;
  ok.level = 33;
  ok.length_ms = 600000;
  const Verdict back = parse_verdict_line(verdict_line(ok));
  EXPECT_TRUE(back.accepted);
  EXPECT_EQ(back.score, ok.score);
  EXPECT_EQ(back.level, ok.level);
  EXPECT_EQ(back.length_ms, ok.length_ms);
  Verdict no;
  no.reason = "damaged: \xff\xfe bytes";  // not UTF-8: still one line of JSON
  const std::string line = verdict_line(no);
  // The first line break found is also the last character, so the line holds exactly one and a
  // reader that stops at it has the whole verdict.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_FALSE(parse_verdict_line(line).accepted);
  EXPECT_NE(parse_verdict_line(line).reason.find("damaged"), std::string::npos);
  // Whatever is not a proper verdict counts as a refusal, and without an exception. That includes
  // {"accepted":1}: a number is not taken for true.
  for (const char* junk : {"", "{", "[]", "{\"accepted\":1}", "garbage"}) {
    EXPECT_FALSE(parse_verdict_line(junk).accepted) << junk;
  }
}

// A verifier that answers what it is told, and can be held until the test lets it go.
class TellingVerifier : public Verifier {
 public:
  Verdict answer;
  // Left unset it is not valid, and verify answers at once without waiting.
  std::shared_future<void> hold;
  // Counted down once for each call to verify, so a latch of 1 allows for one call only.
  std::latch* entered = nullptr;
  Verdict verify(std::string_view) override {
    // Signalled before the wait below: a test that waits for the call to begin before it lets it
    // go would otherwise hang.
    if (entered) entered->count_down();
    if (hold.valid()) hold.wait();
    return answer;
  }
};

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { store_ = open_store(testing::sqlite_instance().fresh_db()); }
  // A complete submission, with the name in the query and the recording as the body; tests add to
  // it just what they are about.
  Request post(std::string name, std::string body) {
    Request r;
    r.method = "POST";
    r.path = "/api/games";
    r.query.emplace("name", std::move(name));
    r.body = std::move(body);
    r.remote = "127.0.0.1";
    return r;
  }
  std::unique_ptr<Store> store_;
  TellingVerifier verifier_;
};

TEST_F(ServiceTest, TheVerifiedScoreGoesInNotAClaimedOne) {
  verifier_.answer.accepted = true;
  verifier_.answer.score = 1234;
  verifier_.answer.level = 3;
  Service service(*store_, verifier_, {});
  // The body is no real recording, which does not matter to this verifier. The 1234 in the answer
  // and in the table can come only from its verdict, while both the query and a header claim
  // 99999.
  Request r = post("ACE", "the bytes");
  r.query.emplace("score", "99999");
  r.headers.emplace("x-score", "99999");
  const Response answer = service.handle(r);
  EXPECT_EQ(answer.status, 201);
  const auto j = nlohmann::json::parse(answer.body);
  EXPECT_EQ(j["score"], 1234);
  EXPECT_EQ(store_->table(1, 0).at(0).score, 1234);
  EXPECT_EQ(store_->table(1, 0).at(0).level, 3);
}

TEST_F(ServiceTest, TheServersOwnTroubleIs503NotTheFilesFault) {
  verifier_.answer.reason = "the server cannot verify now (no pipe)";
  // This flag marks the refusal as the server's own, and the sender is told 503 where a fault in
  // the file would be the sender's.
  verifier_.answer.server_side = true;
  Service service(*store_, verifier_, {});
  const Response answer = service.handle(post("ACE", "x"));
  EXPECT_EQ(answer.status, 503);
  EXPECT_NE(answer.body.find("cannot verify now"), std::string::npos);
}

TEST_F(ServiceTest, BeyondItsWorkersItSaysItIsBusy) {
  verifier_.answer.accepted = true;
  std::promise<void> release;
  verifier_.hold = release.get_future().share();
  std::latch entered(1);
  verifier_.entered = &entered;
  ServiceOptions options;
  options.workers = 1;
  // No time to wait for a free worker, so the second request is answered while the first still
  // holds the only one.
  options.queue_wait = std::chrono::milliseconds(0);
  Service service(*store_, verifier_, options);
  auto first = std::async(std::launch::async, [&] { return service.handle(post("A", "one")); });
  // Makes sure the first request has the worker. Without it the second might get there first and
  // wait on the hold, which is released only further down.
  entered.wait();
  const Response second = service.handle(post("B", "two"));
  EXPECT_EQ(second.status, 503);
  EXPECT_NE(second.body.find("busy"), std::string::npos);
  // Must come before first.get(), which waits for a request that cannot end until the hold is
  // released.
  release.set_value();
  EXPECT_EQ(first.get().status, 201);
}

TEST_F(ServiceTest, WrongMethodsAndUnknownPathsAreRefusedInJson) {
  Service service(*store_, verifier_, {});
  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  // A path that is served answers 405 to a wrong method, and one that is not answers 404:
  // "/api/games/1" without its ".qrec" is of the second kind.
  for (const Case c : {Case{"GET", "/api/games", 405}, Case{"POST", "/api/table", 405},
                       Case{"DELETE", "/api/games/1.qrec", 405}, Case{"GET", "/../etc", 404},
                       Case{"GET", "/api/games/1", 404}, Case{"POST", "/", 405}}) {
    Request r;
    r.method = c.method;
    r.path = c.path;
    const Response answer = service.handle(r);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path;
    // Parsing with exceptions off turns a body that is not JSON into a value without "error", so
    // the case fails with its method and path named instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(answer.body, nullptr, false).contains("error"))
        << c.method << " " << c.path;
  }
}

TEST_F(ServiceTest, ARecordingIsSentAsOctetsOnly) {
  // The verifier would accept, so the refusal can come only from the content type.
  verifier_.answer.accepted = true;
  Service service(*store_, verifier_, {});
  Request r = post("ACE", "x");
  r.headers.emplace("content-type", "application/x-www-form-urlencoded");
  EXPECT_EQ(service.handle(r).status, 415);
}

}  // namespace
}  // namespace quellix::scores

namespace quellix::scores {
namespace {

TEST(Sandbox, AChildOffTheNetworkCannotReachTheServersAddress) {
  // A listener here, on the loopback address, that the child tries to reach.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  // The port was left at 0 for the kernel to choose. It is read back here, before reach copies the
  // address, or the children would try port 0.
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The result becomes the child's exit status: 1 for reached, 0 for not reached, 10 when there
  // was not even a socket. Nobody accepts on the listener; a connection completes in its backlog.
  auto reach = [address] {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 10;
    const bool reached =
        connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return reached ? 1 : 0;
  };
  // Before, it can: the check below would fail for the right reason only.
  quellix::testing::Child before([&] { return reach(); });
  ASSERT_EQ(before.wait(), 1);
  // Leaving happens in a child of its own, so the test program keeps its network. 77 stands apart
  // from what reach returns and leads to the skip below; a 10 still fails, since it shows nothing
  // about the network.
  quellix::testing::Child after([&] { return leave_the_network() ? reach() : 77; });
  const int status = after.wait();
  close(listener);
  if (status == 77) GTEST_SKIP() << "this kernel lets no process here leave the network";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace quellix::scores

namespace quellix::scores {
namespace {

TEST(Sandbox, TheChildGetsNoneOfTheServersOpenFiles) {
  quellix::testing::TempDir dir;
  // A stand-in for the child that tells which descriptors it was given, as its verdict.
  const auto program = dir / "child.sh";
  // The script lists its shell's descriptors ($$ is the shell's process id) and writes the verdict
  // to descriptor 3. The space before the list and the one tr puts after each number let the
  // checks below look for whole numbers, so that 20 is not found in 120.
  quellix::testing::write_file(
      program,
      "#!/bin/sh\n"
      "echo \"{\\\"accepted\\\":false,\\\"reason\\\":\\\" $(ls /proc/$$/fd | tr '\\n' ' ')\\\"}\" "
      ">&3\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // Open without close-on-exec, as the HTTP library leaves its sockets.
  const int raw = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(raw, 0);
  // F_DUPFD takes the lowest free descriptor from 20 up and leaves close-on-exec off on the copy,
  // so a plain exec would pass it on.
  const int open_socket = fcntl(raw, F_DUPFD, 20);  // well clear of the child's own
  close(raw);
  ASSERT_GE(open_socket, 20);
  SandboxOptions options;
  options.program = program;
  options.verify.data_folder = dir.path();
  const Verdict v = verify_in_child("bytes", options);
  close(open_socket);
  // Shows that the script ran and its list arrived; with an empty reason the next check would pass
  // without proving anything.
  ASSERT_NE(v.reason.find(" 3 "), std::string::npos) << v.reason;  // its verdict's own
  EXPECT_EQ(v.reason.find(" " + std::to_string(open_socket) + " "), std::string::npos) << v.reason;
}

}  // namespace
}  // namespace quellix::scores
