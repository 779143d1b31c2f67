// The server over HTTP on the loopback address: a game submitted, verified, listed and
// downloaded as it went; the refusals each with their reason; the limits it keeps.
#include <gtest/gtest.h>

#include <set>

#include "run_headless.h"
#include "server_test_support.h"

namespace quellix::scores::testing {
namespace {

using nlohmann::json;

// Follows one recording through each way of reading it: the answer to the POST, the JSON table,
// the download and the page. The game's own score.dat gives the expected score as text, so the
// server's number is turned into text before the two are compared.
TEST_P(ServerTest, ASubmittedGameIsVerifiedListedAndDownloadable) {
  start();
  auto c = client();
  const RecordedGame& game = scored_game();
  const std::string written = score_in_table(game.score_dat, "ACE");
  ASSERT_FALSE(written.empty());

  // A score the sender claims is no part of the answer.
  const auto r = submit(*c, "ACE", game.recording, "&score=999999");
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  ASSERT_EQ(r->status, 201) << r->body;
  const json answer = json_of(r);
  // The query carried score=999999, so a server that took the sender's figure instead of the
  // replay's would fail here.
  EXPECT_EQ(std::to_string(answer["score"].get<std::int64_t>()), written);
  EXPECT_EQ(answer["rank"], 1);
  const std::int64_t id = answer["id"];

  const auto t = c->Get("/api/table");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->status, 200);
  const json table = json_of(t);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0]["id"], id);
  EXPECT_EQ(table[0]["rank"], 1);
  EXPECT_EQ(table[0]["name"], "ACE");
  EXPECT_EQ(std::to_string(table[0]["score"].get<std::int64_t>()), written);
  EXPECT_EQ(table[0]["level"], 1);
  // 118000 ms is 1 min 58 s, a lower bound only: the test does not pin the exact length.
  EXPECT_GT(table[0]["length_ms"].get<std::int64_t>(), 118000);
  // Twenty characters is the length of a UTC time written like 2026-12-26T08:00:00Z.
  EXPECT_EQ(table[0]["date"].get<std::string>().size(), 20u);

  const auto d = c->Get(("/api/games/" + std::to_string(id) + ".qrec").c_str());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->status, 200);
  EXPECT_EQ(d->get_header_value("Content-Type"), "application/octet-stream");
  // The bodies are compared inside EXPECT_TRUE so that a mismatch prints the short message and not
  // two binary files.
  EXPECT_TRUE(d->body == game.recording) << "the download differs from what was sent";

  // The same file again, under another name: the one entry it already has.
  const auto again = submit(*c, "BOB", game.recording);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  // The bytes decide, not the name: BOB gets ACE's id with 200 in place of 201, and the table
  // still has one row.
  EXPECT_EQ(json_of(again)["id"], id);
  EXPECT_EQ(json_of(again)["already_there"], true);
  EXPECT_EQ(json_of(c->Get("/api/table")).size(), 1u);

  // The page lists it with its Watch link and the recording's address.
  const auto page = c->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find(">ACE<"), std::string::npos);
  EXPECT_NE(page->body.find("/api/games/" + std::to_string(id) + ".qrec"), std::string::npos);
}

// The budget of 100 is too small for the scored game but has to be enough for the unfinished one,
// whose case expects a different reason. The bad names are sent with that same over-long
// recording, so their 400 also shows that the name is judged before the replay.
TEST_P(ServerTest, RefusalsAre4xxWithTheirReason) {
  start({"--budget", "100"});
  auto c = client();
  const std::string& good = scored_game().recording;
  struct Case {
    const char* what;
    std::string name;
    std::string body;
    int status;
    const char* reason;
  };
  // The sizes sit just past their limits: the long name has 15 letters where 14 are allowed, and
  // the last body is 1048577 bytes, one more than 1 MB.
  const Case cases[] = {
      {"a name with a sign the game cannot type", "ACE!", good, 400, "1 to 14 letters"},
      {"a name too long", "ABCDEFGHIJKLMNO", good, 400, "1 to 14 letters"},
      {"an empty name", "", good, 400, "1 to 14 letters"},
      {"a name of spaces only", "   ", good, 400, "1 to 14 letters"},
      {"markup for a name", "<b>", good, 400, "1 to 14 letters"},
      {"truncated", "ACE", good.substr(0, good.size() / 2), 422, "truncated"},
      {"foreign", "ACE", "GIF89a" + std::string(100, '\0'), 422, "not a Quellix recording"},
      {"no body", "ACE", "", 400, "no recording"},
      {"longer than the budget", "ACE", good, 422, "longer than this server replays"},
      {"no game over in it", "ACE", unfinished_game().recording, 422,
       "does not end in a finished game"},
      {"larger than 1 MB", "ACE", std::string((1 << 20) + 1, 'Q'), 413, "larger than"},
  };
  for (const Case& k : cases) {
    const auto r = submit(*c, k.name, k.body);
    ASSERT_TRUE(r) << k.what << ": " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, k.status) << k.what << ": " << r->body;
    const json j = json_of(r);
    // This has to stop the test before the next check: j is const, and reading a missing key of a
    // const JSON object is undefined. A body that is not JSON arrives as a discarded value, which
    // is no object and so ends here too.
    ASSERT_TRUE(j.is_object() && j.contains("error")) << k.what << ": " << r->body;
    EXPECT_NE(j["error"].get<std::string>().find(k.reason), std::string::npos)
        << k.what << ": " << r->body;
  }
  // No name at all.
  const auto r = c->Post("/api/games", good, "application/octet-stream");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_TRUE(json_of(r).contains("error"));
  // None of the refused games may have left a row behind.
  EXPECT_EQ(json_of(c->Get("/api/table")).size(), 0u);
}

TEST_P(ServerTest, ARecordingOfOtherPicturesIsRefused) {
  quellix::testing::TempDir other;
  quellix::testing::copy_game_data(data_folder(), other.path());
  std::string pics = quellix::testing::read_file(other / "pics2.pcx");
  // XOR with a value other than zero changes the byte whatever it was, and the file keeps its
  // size, so only its contents can give it away.
  pics[pics.size() - 7] = static_cast<char>(pics[pics.size() - 7] ^ 0x21);
  quellix::testing::write_file(other / "pics2.pcx", pics);
  // Naming --data here keeps ServerProcess from adding its default folder.
  start({"--data", other.path().string()});
  auto c = client();
  const auto r = submit(*c, "ACE", scored_game().recording);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 422);
  EXPECT_NE(json_of(r)["error"].get<std::string>().find("recorded with another pics2.pcx"),
            std::string::npos)
      << r->body;
}

TEST_P(ServerTest, TheTableIsBestFirstInBoundedPages) {
  start({"--rate", "0"});
  auto c = client();
  // The same game started at other times of day: the balls go elsewhere, the scores differ.
  std::set<std::string> files;
  for (const char* when : {"10:00:00", "11:00:00", "12:30:00"}) {
    const RecordedGame g = record_game(kScoredGame, when);
    files.insert(g.recording);
    const auto r = submit(*c, "P", g.recording);
    ASSERT_TRUE(r);
    // 201 also proves that the recordings differ, since a repeated one would be answered with 200.
    ASSERT_EQ(r->status, 201) << r->body;
  }
  const json all = json_of(c->Get("/api/table?limit=10"));
  ASSERT_EQ(all.size(), 3u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Ranks count from 1 while the index counts from 0.
    EXPECT_EQ(all[i]["rank"], i + 1);
    if (i > 0) {
      EXPECT_GE(all[i - 1]["score"], all[i]["score"]);
    }
  }
  const json second = json_of(c->Get("/api/table?limit=1&offset=1"));
  ASSERT_EQ(second.size(), 1u);
  // Offset 1 skips the best game, so the single row is the second of the full list. Its rank stays
  // 2 because ranks count over the whole table and not within the page.
  EXPECT_EQ(second[0]["id"], all[1]["id"]);
  EXPECT_EQ(second[0]["rank"], 2);
  // A word, a sign, an exponent and a zero limit are each refused. The store itself accepts a
  // limit of 0 and returns an empty page, so that refusal is the server's own.
  for (const char* bad : {"/api/table?limit=x", "/api/table?limit=-1", "/api/table?offset=1e3",
                          "/api/table?limit=0"}) {
    const auto r = c->Get(bad);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
    EXPECT_TRUE(json_of(r).contains("error")) << bad;
  }
  // Asking for more than the bound gives the bound's worth, not an error.
  EXPECT_EQ(json_of(c->Get("/api/table?limit=1000000")).size(), 3u);
  // An id that was not given out, an id that is no number and an unknown path all end in 404, with
  // a JSON error like the other refusals.
  for (const char* missing : {"/api/games/99.qrec", "/api/games/x.qrec", "/api/nothing"}) {
    const auto r = c->Get(missing);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404) << missing;
    EXPECT_TRUE(json_of(r).contains("error")) << missing;
  }
}

TEST_P(ServerTest, OneAddressIsHeldToItsRate) {
  start({"--rate", "1", "--burst", "2"});
  auto c = client();
  // Refused files cost a token as well: the verification is what is limited.
  const std::string foreign = "not a recording at all";
  std::vector<int> statuses;
  for (int i = 0; i < 4; ++i) {
    // The number at the end makes each body a different file.
    const auto r = submit(*c, "ACE", foreign + std::to_string(i));
    ASSERT_TRUE(r);
    statuses.push_back(r->status);
  }
  // With a burst of 2 the first two posts are examined and refused as recordings (422), and the
  // next two find no token left (429). This holds as long as the posts finish before the rate
  // gives a token back.
  EXPECT_EQ(statuses, (std::vector<int>{422, 422, 429, 429}));
  const auto r = submit(*c, "ACE", foreign);
  EXPECT_FALSE(r->get_header_value("Retry-After").empty());
  EXPECT_TRUE(json_of(r).contains("error"));
  // Reading the table is not limited.
  EXPECT_EQ(c->Get("/api/table")->status, 200);
}

TEST_P(ServerTest, AFileInTheTableIsAnsweredPastTheRate) {
  start({"--rate", "1", "--burst", "1"});
  auto c = client();
  const auto first = submit(*c, "ACE", scored_game().recording);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 201) << first->body;
  // The address has used its one replay; the same file again needs none.
  for (int i = 0; i < 3; ++i) {
    const auto again = submit(*c, "ACE", scored_game().recording);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
  }
  // An unknown file is still turned away, which shows that the bucket was empty and that the three
  // 200 answers above did not come from a refilled token.
  EXPECT_EQ(submit(*c, "ACE", "something else")->status, 429);
}

TEST_P(ServerTest, CorsOnlyForTheConfiguredOrigin) {
  start({"--cors-origin", "https://play.example"});
  auto c = client();
  struct Case {
    const char* origin;
    const char* allowed;
  };
  // The string null is what browsers send as the origin of a sandboxed page, and it must not match
  // either.
  for (const Case k : {Case{"https://play.example", "https://play.example"},
                       Case{"https://evil.example", ""}, Case{"null", ""}}) {
    const auto get = c->Get("/api/table", {{"Origin", k.origin}});
    ASSERT_TRUE(get);
    // get_header_value gives an empty string for a header that is absent, so the empty entries in
    // the table mean that no origin was granted.
    EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), k.allowed) << k.origin;
    // The preflight a browser sends before a cross-origin POST has to give the same verdict as the
    // plain GET.
    const auto pre =
        c->Options("/api/games", {{"Origin", k.origin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), k.allowed) << k.origin;
  }
}

TEST_P(ServerTest, WithoutACorsOriginNoneIsAllowed) {
  start();
  auto c = client();
  const auto get = c->Get("/api/table", {{"Origin", "https://play.example"}});
  ASSERT_TRUE(get);
  // Stricter than comparing with an empty string: the header must not be there at all.
  EXPECT_FALSE(get->has_header("Access-Control-Allow-Origin"));
}

TEST_P(ServerTest, TheTablePageEscapesNamesAndLinksToTheGamesPage) {
  // Both addresses end in a slash, and the Watch link expected below has no doubled one. The
  // recording's address is percent-encoded whole, as %3A for a colon and %2F for a slash, because
  // it travels as the value of the replay parameter.
  start({"--page-url", "https://play.example/quellix/", "--public-url", "https://scores.example/"});
  auto c = client();
  const auto r = submit(*c, "(anom)", scored_game().recording);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 201) << r->body;
  const std::int64_t id = json_of(r)["id"];
  const auto page = c->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<td class=\"name\">(anom)</td>"), std::string::npos) << page->body;
  const std::string watch =
      "https://play.example/quellix/?replay=https%3A%2F%2Fscores.example%2Fapi%2Fgames%2F" +
      std::to_string(id) + ".qrec";
  EXPECT_NE(page->body.find("href=\"" + watch + "\">Watch</a>"), std::string::npos) << page->body;
}

TEST_P(ServerTest, LogsOneLineARequest) {
  start();
  auto c = client();
  c->Get("/api/table");
  c->Get("/nothing");
  submit(*c, "ACE", "x");
  // stop() waits for the process to end, so the log is complete when it is read. The log file
  // lives in the ServerProcess's own folder and stays readable until that object is destroyed.
  server_->stop();
  const std::string log = server_->log();
  std::size_t lines = 0;
  // Each comparison adds 0 or 1, so only lines that were finished are counted.
  for (char ch : log) lines += ch == '\n';
  EXPECT_EQ(lines, 4u) << log;  // the start line and the three requests
  EXPECT_NE(log.find("GET /api/table 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /nothing 404"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /api/games 422"), std::string::npos) << log;
}

// Stores must differ from the Postgres prefix used in server_pg_test.cpp, since GoogleTest tells
// the instantiations of one fixture apart by prefix.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(sqlite_instance()), InstanceName());

}  // namespace
}  // namespace quellix::scores::testing
