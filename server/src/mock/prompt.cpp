/*
 * Holds the fixed text of a prompt and returns a copy of it for the prompt type that names it.
 */
#include "mock/prompt.hpp"

namespace corvane::mock {

namespace {

// The members and defaults described here repeat those of with_defaults and endpoint_from_fields
// (GET, 200, "application/json", no headers), so a change on one side needs the same change on the
// other. The raw string ends at the first closing parenthesis followed directly by a double quote,
// so the text must not contain that pair. Its last line introduces the user's own material, which
// is to be added after it, so new instructions belong above that line.
constexpr std::string_view web_page_prompt = R"(You are helping me build a mock HTTP API.

I will give you a web page, an API description, or example requests and responses. Work out the HTTP endpoints behind it and describe a realistic canned response for each one.

Answer with exactly one JSON object and nothing else: no explanation before or after it, no Markdown, and no code fences (do not wrap it in ```). The answer must be strict JSON: double-quoted names and strings, no comments, no trailing commas.

The object has these members:
- "mock_name" (text, optional): a short name for the mock server.
- "items" (list, at least one entry): the endpoints. Each entry has:
  - "name" (text): a short human-readable name, for example "List users".
  - "method" (text): the HTTP method in upper case, for example "GET", "POST", "PUT", "PATCH" or "DELETE". Default "GET".
  - "endpoint" (text, required): the path below the server's base URL, without a leading slash and without the host, for example "users/1" or "orders".
  - "status_code" (number): the HTTP status of the response, for example 200, 201 or 404. Default 200.
  - "content_type" (text): the response content type. Default "application/json".
  - "headers" (object): extra response headers, header name to text value. Default {}.
  - "body" (any JSON value): the response body. Use realistic, consistent sample data; for JSON responses give the JSON value itself, not a string containing JSON.

Leave out any other member.

Example of a complete answer:
{"mock_name": "Bookshop API", "items": [{"name": "List books", "method": "GET", "endpoint": "books", "status_code": 200, "content_type": "application/json", "headers": {}, "body": [{"id": 1, "title": "Dune", "author": "Frank Herbert"}, {"id": 2, "title": "Emma", "author": "Jane Austen"}]}, {"name": "Get book", "method": "GET", "endpoint": "books/1", "status_code": 200, "content_type": "application/json", "headers": {}, "body": {"id": 1, "title": "Dune", "author": "Frank Herbert"}}, {"name": "Create book", "method": "POST", "endpoint": "books", "status_code": 201, "content_type": "application/json", "headers": {"Location": "/books/3"}, "body": {"id": 3, "title": "New book", "author": "Unknown"}}]}

Here is what to mock:
)";

}  // namespace

// The type is compared exactly, case included, so "Web_Page" and an empty type give nothing. A
// further prompt needs its own constant and its own comparison here.
std::optional<std::string> prompt_for(std::string_view prompt_type) {
    if (prompt_type == "web_page") return std::string{web_page_prompt};
    return std::nullopt;
}

}  // namespace corvane::mock
