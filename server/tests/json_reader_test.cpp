/*
 * Checks the two ways JSON text is read. The strict reader must refuse numbers too large for a
 * double and nesting past max_json_depth. The reader for stored text must instead mend those same
 * faults and report that it did, while text broken in other ways still fails.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "util/json.hpp"

namespace corvane::util {
namespace {

namespace json = boost::json;

// For example, 3 levels give [[[1]]].
std::string nested_arrays(std::size_t levels, std::string_view inside = "1") {
    return std::string(levels, '[') + std::string{inside} + std::string(levels, ']');
}

TEST(JsonReader, RefusesNumbersOutsideADoubleAndNestingPastTheLimit) {
    // An empty expected code means the text must be read without error.
    struct Case {
        std::string text;
        json::error_code expected;
    };
    // Only overflow is refused: 1e-400 is too small for a double and still passes. The 5000 nines
    // show that a number without an exponent can overflow too. The two nested cases sit exactly on
    // the depth limit and one past it.
    const Case cases[] = {
        {"1e400", json::error::exponent_overflow},
        {"[-1e400]", json::error::exponent_overflow},
        {R"({"n": )" + std::string(5000, '9') + "}", json::error::exponent_overflow},
        {nested_arrays(max_json_depth), {}},
        {nested_arrays(max_json_depth + 1), json::error::too_deep},
        {"1e-400", {}},
        {"{broken", json::error::syntax},
    };
    for (const auto& test : cases) {
        json::error_code error;
        (void)parse_json(test.text, error);
        EXPECT_EQ(error.failed(), test.expected.failed()) << test.text.substr(0, 40) << ": " << error.message();
        // For broken syntax it is enough that reading fails, since the exact code depends on where
        // the parser stops.
        if (test.expected.failed() && test.expected != json::error::syntax) {
            EXPECT_EQ(error, test.expected) << test.text.substr(0, 40);
            EXPECT_TRUE(json_limit_problem(error)) << test.text.substr(0, 40);
        }
    }
    // Each array counts as one level and a bare number as none.
    EXPECT_EQ(json_nesting(json::parse(nested_arrays(3))), 3U);
    EXPECT_EQ(json_nesting(json::value(1)), 0U);
}

TEST(JsonReader, RepairsStoredTextItCouldNotReadAgain) {
    struct Case {
        std::string stored;
        std::string read;  // as serialised after reading
    };
    // Lists at the deepest level the reader allows, whose members open one level too deep.
    const std::string outer(max_json_depth - 1, '[');
    // With limit - 1 lists already open, the first bracket of [[1],2] reaches the limit and the
    // inner [1] is one past it. That member goes together with its comma, which leaves [2].
    const std::string close(max_json_depth - 1, ']');
    const Case cases[] = {
        // What Boost.JSON wrote for 1e400 and -1e400: read as null, texts left alone.
        {R"({"a":Infinity,"b":[-Infinity,NaN,1],"c":"Infinity"})", R"({"a":null,"b":[null,null,1],"c":"Infinity"})"},
        // What opens too deep is left out with its comma, or with its member name.
        {outer + "[[1],2]" + close, outer + "[2]" + close},
        {outer + "[1,[7],3]" + close, outer + "[1,3]" + close},
        {outer + R"([{"a":{"b":1}}])" + close, outer + "[]" + close},
        {outer + R"({"deep":[7],"keep":1})" + close, outer + R"({"keep":1})" + close},
        {outer + R"({"keep":1,"deep":{"x":[]}})" + close, outer + R"({"keep":1})" + close},
        // Text that is broken otherwise stays unreadable.
        {R"({"a":Infinity,)", ""},
    };
    for (const auto& test : cases) {
        json::error_code error;
        bool repaired = false;
        const auto value = read_stored_json(test.stored, error, repaired);
        // An empty read marks a case that must fail, so there is no value to compare.
        if (test.read.empty()) {
            EXPECT_TRUE(error.failed()) << test.stored.substr(0, 60);
            continue;
        }
        ASSERT_FALSE(error.failed()) << test.stored.substr(0, 60) << ": " << error.message();
        EXPECT_TRUE(repaired);
        EXPECT_EQ(json::serialize(value), test.read) << test.stored.substr(0, 60);
    }
    json::error_code error;
    // Starts as true, so the check below proves that the reader clears the flag for text that
    // needs no repair.
    bool repaired = true;
    EXPECT_EQ(read_stored_json(R"({"a":[1]})", error, repaired), json::parse(R"({"a":[1]})"));
    EXPECT_FALSE(repaired);
}

}  // namespace
}  // namespace corvane::util
