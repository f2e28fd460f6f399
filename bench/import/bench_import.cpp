// Times the Postman conversion of one file against plain Boost.JSON parsing of the same bytes.
#include <algorithm>
#include <boost/json/parse.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "auth/secrets.hpp"
#include "imports/postman.hpp"

namespace {

// Returns the median of the timed rounds, not the smallest. With the 15 rounds used below, index
// 15 / 2 = 7 picks the eighth of the sorted times. At least one round is needed, as an empty list
// has no element to return.
template <class Work>
double best_milliseconds(int rounds, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];  // the median resists the noise of a shared machine
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s collection.json\n", argv[0]);
        return 2;
    }
    corvane::auth::init_crypto();
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream buffer;
    buffer << file.rdbuf();
    const auto text = buffer.str();

    std::size_t requests = 0;
    // The file is already in memory, so neither figure includes reading it.
    const auto convert_ms = best_milliseconds(15, [&] {
        const auto outcome = corvane::imports::convert_postman(text);
        // A conversion that gave up early would look fast, so a failed one ends the program
        // instead of being timed.
        if (!outcome.ok()) std::abort();
        requests = outcome.added.collections.size();
    });
    const auto parse_ms = best_milliseconds(15, [&] {
        const auto value = boost::json::parse(text);
        if (!value.is_object()) std::abort();
    });
    std::printf("file: %s (%.2f MB)\n", argv[1], static_cast<double>(text.size()) / 1e6);
    std::printf("postman conversion: %.2f ms (median of 15)\n", convert_ms);
    std::printf("boost.json parse:   %.2f ms (median of 15)\n", parse_ms);
    std::printf("ratio conversion / parse: %.2f (goal <= 3)\n", convert_ms / parse_ms);
    // Any count of collections but one gives exit status 1. The ratio is only printed and leaves
    // the status alone.
    return requests == 1 ? 0 : 1;
}
