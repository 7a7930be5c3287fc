/*
 * Runs the HTTP client against a test server whose answers succeed, fail, redirect, break off,
 * stall or trickle in. The tests expect completions to run inside Poll on the polling thread, so
 * Fetch and WaitFor stand in for the engine loop: poll, check, sleep a millisecond, up to a time
 * limit. A body ends up in the response or, when destinationPath is set, in a file. For files, the
 * tests check that a failed or aborted request neither changes the destination nor leaves a
 * ".download" file behind.
 */
#include "platform/services/Http.h"

#include "platform/services/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace hr {
namespace {

using namespace std::chrono_literals;

constexpr auto kMaxWait = test::TestHttpServer::kMaxWait;

// The answers the tests need.
void AddRoutes(test::TestHttpServer &self, httplib::Server &server) {
    server.Get("/ok", [](const httplib::Request &, httplib::Response &res) { res.set_content("hello", "text/plain"); });
    server.Get("/missing", [](const httplib::Request &, httplib::Response &res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    server.Get("/broken", [](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content("server fault", "text/plain");
    });
    server.Get("/redirect-to-file",
               [](const httplib::Request &, httplib::Response &res) { res.set_redirect("file:///etc/hostname"); });
    server.Get("/redirect", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/ok"); });
    // Announces 1000 bytes, sends 500 and closes.
    server.Get("/truncated", [](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink &sink) {
            // httplib calls the provider again until the announced length is sent, with offset
            // counting the bytes so far. The second call comes with offset 500, and returning
            // false there ends the answer 500 bytes short.
            if (offset > 0)
                return false;
            std::string half(500, 't');
            sink.write(half.data(), half.size());
            return true;
        });
    });
    // Sends 100 of 1000 bytes, then nothing until the test ends.
    server.Get("/stalled", [&self](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(1000, "application/octet-stream",
                                 [&self](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset == 0) {
                                         std::string part(100, 's');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     }
                                     // Waiting here keeps the connection open and silent, which is
                                     // what makes this a stall and not a truncated body.
                                     self.Hold();
                                     return false;
                                 });
    });
    // 2000 bytes in 20 pieces, 20 ms apart.
    server.Get("/slow", [&self](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(2000, "application/octet-stream",
                                 [&self](size_t offset, size_t, httplib::DataSink &sink) {
                                     // Lets the server shut down in the middle of a body instead
                                     // of sending the remaining pieces first.
                                     if (self.Stopping())
                                         return false;
                                     std::this_thread::sleep_for(20ms);
                                     // Each piece has its own letter, so lost or swapped pieces
                                     // show: offset 0 gives 'a', and offset 1900 gives 'a' + 19 =
                                     // 't'.
                                     std::string piece(100, char('a' + offset / 100));
                                     sink.write(piece.data(), piece.size());
                                     return true;
                                 });
    });
}

class HttpTest : public testing::Test {
protected:
    // Asks for `request`, then polls as the engine would each frame until the completion runs.
    std::optional<HttpResponse> Fetch(HttpRequest request) {
        std::optional<HttpResponse> result;
        Http::RequestId id = http_.Get(std::move(request), [&](const HttpResponse &r) {
            // engineThread_ is the thread that built the fixture and runs the test body, the same
            // one that calls Poll.
            EXPECT_EQ(std::this_thread::get_id(), engineThread_) << "completion off the engine thread";
            result = r;
        });
        EXPECT_NE(id, 0u);
        // If the wait runs out, the failure is already recorded and the result is empty, so
        // callers must check it before reading through it.
        WaitFor([&] { return result.has_value(); });
        return result;
    }
    // Polls before asking `done`, so a completion delivered in this round counts at once.
    // ADD_FAILURE is used because the fatal ASSERT macros do not work in a function that returns a
    // value.
    template <class Pred> bool WaitFor(Pred done) {
        for (auto until = std::chrono::steady_clock::now() + kMaxWait; std::chrono::steady_clock::now() < until;) {
            http_.Poll();
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "no answer within the bounded wait";
        return false;
    }
    // Reads without going through files_, so the check does not depend on the class that did the
    // writing. A missing file reads as an empty string.
    std::string ReadFile(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TestHttpServer server_{AddRoutes};
    test::TempFolder tmp_;
    Files files_{tmp_.Path(), tmp_.Path()};
    // Declared after the server, the folder and files_: it is built on a files_ that already
    // exists and is destroyed before all three.
    Http http_{files_};
    std::thread::id engineThread_ = std::this_thread::get_id();
};

} // namespace

TEST_F(HttpTest, AnswersToMemory) {
    struct Case {
        std::string path;
        int status;
        std::string body;
        const char *error; // a fragment of the error; nullptr for success
    } cases[] = {
        {"/ok", 200, "hello", nullptr},
        {"/redirect", 200, "hello", nullptr},
        {"/missing", 404, "no such thing", "HTTP status 404"},
        {"/broken", 500, "server fault", "HTTP status 500"},
        {"/truncated", 200, "", "500 bytes remaining"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Fetch({.url = server_.Url(c.path)});
        ASSERT_TRUE(r);
        // The truncated answer still has status 200, since its headers arrived intact before the
        // body broke off. Status alone therefore does not tell success; Ok and the error do.
        EXPECT_EQ(r->status, c.status);
        if (!c.error) {
            EXPECT_TRUE(r->Ok()) << r->error;
            EXPECT_EQ(r->body, c.body);
            continue;
        }
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->error.find(server_.Url(c.path)), std::string::npos) << r->error;
        EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
        // An empty expected body on a failing case means the body is not checked, as for the
        // truncated answer.
        if (!c.body.empty()) {
            EXPECT_EQ(r->body, c.body);
        }
    }
    EXPECT_EQ(http_.Pending(), 0);
}

TEST_F(HttpTest, StalledBodyFailsOnTheStallLimitAndSlowBodyArrivesWhole) {
    // The first 100 bytes arrive and then nothing does, so the limit on silence must end the
    // request, not a failure to connect.
    auto stalled = Fetch({.url = server_.Url("/stalled"), .stallSeconds = 1.0});
    ASSERT_TRUE(stalled);
    EXPECT_FALSE(stalled->Ok());
    EXPECT_NE(stalled->error.find("stalled: no data for 1 s"), std::string::npos) << stalled->error;

    // The same silent answer with a limit on the whole request. 0.3 s is shorter than the stall
    // limit used above, and the message must name the timeout.
    auto timedOut = Fetch({.url = server_.Url("/stalled"), .timeoutSeconds = 0.3});
    ASSERT_TRUE(timedOut);
    EXPECT_NE(timedOut->error.find("timed out"), std::string::npos) << timedOut->error;

    // The pieces come about 20 ms apart and take at least 400 ms in all, so no gap comes near the
    // 1 s stall limit.
    auto slow = Fetch({.url = server_.Url("/slow"), .stallSeconds = 1.0});
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->Ok()) << slow->error;
    ASSERT_EQ(slow->body.size(), 2000u);
    EXPECT_EQ(slow->body.substr(1900), std::string(100, 't'));
}

TEST_F(HttpTest, ProgressCountsTheBodyAgainstItsLength) {
    bool done = false;
    Http::RequestId id = http_.Get({.url = server_.Url("/slow")}, [&](const HttpResponse &) { done = true; });
    HttpProgress seen;
    // Stops at the first partial count or when the request has ended. A body that finishes unseen
    // thus fails the checks below at once instead of using up the whole wait.
    WaitFor([&] {
        seen = http_.Progress(id);
        return done || (seen.received > 0 && seen.received < 2000);
    });
    EXPECT_EQ(seen.total, 2000);
    EXPECT_GT(seen.received, 0);
    EXPECT_LT(seen.received, 2000);
    WaitFor([&] { return done; });
    EXPECT_EQ(http_.Progress(id).received, 0); // ended: no longer known
}

TEST_F(HttpTest, DownloadToFileReplacesOnlyOnSuccess) {
    const std::string dest = tmp_ / "song.bin";
    ASSERT_TRUE(files_.WriteAtomic(dest, std::string_view("old")));
    // The 404 answer has a complete body of its own, which must not replace the file; the
    // truncated one fails after part of the body has arrived.
    for (const char *failing : {"/missing", "/truncated"}) {
        SCOPED_TRACE(failing);
        auto r = Fetch({.url = server_.Url(failing), .destinationPath = dest});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Ok());
        EXPECT_EQ(r->path, "");
        EXPECT_EQ(ReadFile(dest), "old");
        EXPECT_FALSE(files_.Exists(dest + ".download"));
    }

    auto r = Fetch({.url = server_.Url("/slow"), .destinationPath = dest});
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Ok()) << r->error;
    EXPECT_EQ(r->path, dest);
    // A body saved to a file is not also returned in memory.
    EXPECT_EQ(r->body, "");
    EXPECT_EQ(files_.Size(dest), 2000);
    EXPECT_FALSE(files_.Exists(dest + ".download"));
}

TEST_F(HttpTest, BodyLongerThanTheLimitFailsAndLeavesNoFile) {
    const std::string dest = tmp_ / "big.bin";
    // An empty destinationPath asks for the body in memory, so one loop tries the limit on both
    // routes. The 2000 bytes of /slow go well past 500.
    for (const std::string &path : {std::string(), dest}) {
        SCOPED_TRACE(path.empty() ? "to memory" : "to a file");
        auto r = Fetch({.url = server_.Url("/slow"), .destinationPath = path, .maxBytes = 500});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->error.find("longer than 500 bytes"), std::string::npos) << r->error;
        EXPECT_LE(r->body.size(), 500u);
    }
    EXPECT_FALSE(files_.Exists(dest));
    EXPECT_FALSE(files_.Exists(dest + ".download"));
}

TEST_F(HttpTest, FailedRenameKeepsTheOldFileAndSaysWhy) {
    const std::string dest = tmp_ / "song.bin";
    ASSERT_TRUE(files_.WriteAtomic(dest, std::string_view("old")));
    // http_ was built on this same files_, so the injected error reaches the download. The
    // server's answer is a good one, which leaves saving the file as the step that fails.
    files_.InjectWriteFailure(ENOSPC);
    auto r = Fetch({.url = server_.Url("/ok"), .destinationPath = dest});
    files_.InjectWriteFailure(0);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok());
    EXPECT_NE(r->error.find("No space left"), std::string::npos) << r->error;
    EXPECT_EQ(ReadFile(dest), "old");
}

TEST_F(HttpTest, AbortedRequestNeverCompletesAndLeavesNoFile) {
    const std::string dest = tmp_ / "song.bin";
    bool completed = false;
    Http::RequestId id = http_.Get({.url = server_.Url("/stalled"), .destinationPath = dest},
                                   [&](const HttpResponse &) { completed = true; });
    // Waits for the first bytes so that the abort hits a running transfer. /stalled never
    // completes by itself, so the request cannot finish before the abort.
    WaitFor([&] { return http_.Progress(id).received > 0; });
    http_.Abort(id);
    EXPECT_EQ(http_.Pending(), 0);
    http_.Abort(id); // a second abort, and one of an unknown id, do nothing
    http_.Abort(987654);
    // Pending is already 0 right after the abort, but the partial file may take longer to go, so
    // its removal is waited for and not asserted at once.
    WaitFor([&] { return !files_.Exists(dest + ".download"); });
    // Further polls give a completion that was wrongly queued the chance to run and be noticed.
    for (int frame = 0; frame < 10; ++frame)
        http_.Poll();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(files_.Exists(dest));
}

TEST_F(HttpTest, FileUrlsAndRefusedSchemes) {
    ASSERT_TRUE(files_.WriteAtomic(tmp_ / "local.txt", std::string_view("on disk")));
    // The slash operator binds tighter than the plus, so the path is joined first and the scheme
    // is put in front of it.
    auto local = Fetch({.url = "file://" + tmp_ / "local.txt"});
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->Ok()) << local->error;
    // A file URL has no HTTP status of its own; success is reported as 200, so callers can treat
    // both kinds alike.
    EXPECT_EQ(local->status, 200);
    EXPECT_EQ(local->body, "on disk");

    struct Case {
        std::string url;
        const char *error;
    } refused[] = {
        {"file://" + tmp_ / "absent.txt", "Couldn't open file"},
        {"ftp://127.0.0.1/x", "not supported"},
        {"gopher://127.0.0.1/x", "not supported"},
        {server_.Url("/redirect-to-file"), "not supported"}, // a server may not point at the disk
        {"not a url", "bad/illegal format"},
    };
    // The redirect case starts as an allowed request, so the scheme has to be checked again on the
    // redirect's target. A file URL is accepted when asked for directly, as above, but not when a
    // server sends the client there.
    for (const Case &c : refused) {
        SCOPED_TRACE(c.url);
        auto r = Fetch({.url = c.url});
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Ok());
        EXPECT_NE(r->error.find(c.error), std::string::npos) << r->error;
    }
}

TEST_F(HttpTest, CompletionsWaitForTheNextPoll) {
    ASSERT_TRUE(files_.WriteAtomic(tmp_ / "local.txt", std::string_view("x")));
    bool completed = false;
    (void)http_.Get({.url = "file://" + tmp_ / "local.txt"}, [&](const HttpResponse &) { completed = true; });
    // However fast the worker is (a file URL ends in microseconds), nothing runs until the
    // engine polls.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(completed);
    WaitFor([&] { return completed; });
}

// The slash is escaped too, so one part cannot add folders to a URL: "../up/" becomes
// "..%2Fup%2F". The percent sign is escaped as well, which keeps literal text from reading as an
// escape. Other characters are escaped byte by byte, so the two-byte UTF-8 letter gives two
// escapes, with upper-case hex digits.
TEST(HttpEscape, APathPartKeepsOnlyUnreservedBytes) {
    struct Case {
        const char *text, *escaped;
    } cases[] = {
        {"plain-name_1.mp3~", "plain-name_1.mp3~"},
        {"a b", "a%20b"},
        {"x?y#z&w", "x%3Fy%23z%26w"},
        {"../up/", "..%2Fup%2F"},
        {"100%", "100%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Http::EscapePathPart(c.text), c.escaped) << c.text;
}

} // namespace hr
