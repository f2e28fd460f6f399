/*
 * Reads a JSON table of rules, hosts and expected results and runs it through the host matching
 * code, first one rule at a time and then as whole lists. New cases go into the table and need no
 * change here.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "imports/host_rules.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

// contract/host-rules/cases.json: the table the recorder extension's tests read too, so that
// the server filters a recording with the same rules the extension recorded it by.
json::object case_table() {
    // The path starts from the source directory set at build time, so the working directory does
    // not matter.
    std::ifstream in(std::string{CORVANE_SOURCE_DIR} + "/contract/host-rules/cases.json");
    std::stringstream text;
    text << in.rdbuf();
    // A missing file leaves the text empty, and parsing that throws, so the test fails instead of
    // passing with nothing checked.
    return json::parse(text.str()).as_object();
}

TEST(HostRuleCases, EachRuleMatchesAsTheSharedTableSays) {
    const auto table = case_table();
    const auto& cases = table.at("cases").as_array();
    // Without this an empty table would pass, since the loop would never run.
    ASSERT_FALSE(cases.empty());
    for (const auto& entry : cases) {
        const auto& c = entry.as_object();
        const std::string rule(c.at("rule").as_string());
        const std::string host(c.at("host").as_string());
        EXPECT_EQ(imports::host_matches(rule, host), c.at("matches").as_bool())
            << "rule \"" << rule << "\", host " << host;
    }
}

TEST(HostRuleCases, EachListLetsHostsThroughAsTheSharedTableSays) {
    const auto table = case_table();
    for (const auto& entry : table.at("lists").as_array()) {
        const auto& c = entry.as_object();
        std::vector<std::string> rules;
        for (const auto& rule : c.at("rules").as_array()) rules.emplace_back(rule.as_string());
        const std::string host(c.at("host").as_string());
        EXPECT_EQ(imports::host_allowed(rules, host), c.at("allowed").as_bool()) << json::serialize(entry);
    }
}

}  // namespace
}  // namespace corvane::testing
