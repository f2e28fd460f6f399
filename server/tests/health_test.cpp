/*
 * Starts a separate server process in each test and talks to it over plain HTTP, checking the
 * health answer, the error envelopes, the static web files and the exit code on a stop request.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <fstream>

#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

using boost::beast::http::verb;

TEST(HealthAndRouting, HealthAnswersTheEnvelope) {
    ServerProcess server;
    const auto response = send_request(server.port(), verb::get, "/v7/health");
    EXPECT_EQ(response.result_int(), 200);
    const auto body = boost::json::parse(response.body()).as_object();
    EXPECT_EQ(body.at("code").as_int64(), 0);
    EXPECT_EQ(body.at("msg").as_string(), "ok");
    EXPECT_EQ(body.at("http_code").as_int64(), 200);
    EXPECT_TRUE(body.at("data").as_object().at("version").is_string());
}

TEST(HealthAndRouting, UnknownApiPathAndWrongMethodAnswerEnvelopes) {
    ServerProcess server;
    const auto missing = send_request(server.port(), verb::get, "/v7/nothing-here");
    EXPECT_EQ(missing.result_int(), 404);
    EXPECT_NE(boost::json::parse(missing.body()).at("code").as_int64(), 0);
    const auto wrong = send_request(server.port(), verb::delete_, "/v7/health");
    // The path exists and only the method is wrong, so the answer is 405 where the unknown path
    // above gets 404.
    EXPECT_EQ(wrong.result_int(), 405);
    EXPECT_EQ(boost::json::parse(wrong.body()).at("http_code").as_int64(), 405);
}

TEST(HealthAndRouting, WebAppRoutesFallBackToIndexAndPathsCannotEscape) {
    const auto web_root = std::filesystem::temp_directory_path() / "corvane-web-root-test";
    std::filesystem::create_directories(web_root / "assets");
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the server starts.
    std::ofstream(web_root / "index.html") << "<html>app shell</html>";
    std::ofstream(web_root / "assets" / "app.js") << "console.log(1)";
    ServerProcess server({"--web-root", web_root.string()});

    // No such file exists and the path is outside /v7, so index.html is sent with status 200 and
    // the web app can resolve the route itself.
    const auto route = send_request(server.port(), verb::get, "/api-explorer/request/x");
    EXPECT_EQ(route.result_int(), 200);
    EXPECT_EQ(route.body(), "<html>app shell</html>");
    const auto asset = send_request(server.port(), verb::get, "/assets/app.js");
    EXPECT_EQ(asset[boost::beast::http::field::content_type], "text/javascript; charset=utf-8");
    EXPECT_EQ(asset.body(), "console.log(1)");
    // %2e%2e is ".." in encoded form. It must be refused with 400, not treated as an unknown route
    // and answered with the index page.
    const auto escape = send_request(server.port(), verb::get, "/%2e%2e/%2e%2e/etc/passwd");
    EXPECT_EQ(escape.result_int(), 400);
    // The checks above are EXPECTs, which carry on after a failure, so the directory is removed
    // even then.
    std::filesystem::remove_all(web_root);
}

TEST(HealthAndRouting, StopsCleanlyOnSigterm) {
    ServerProcess server;
    EXPECT_EQ(server.terminate(), 0);
}

}  // namespace
}  // namespace corvane::testing
