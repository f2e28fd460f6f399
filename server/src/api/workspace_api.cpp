/*
 * Reads, replaces and changes the caller's workspace document. Reading passes the stored text
 * through, saving replaces the whole document once it has been accepted, and committing hands over
 * a list of changes and reports on each result.
 */
#include "api/workspace_api.hpp"

#include "refusal.hpp"

namespace corvane::api {

namespace json = boost::json;

void add_workspace_endpoints(Endpoints& endpoints, workspace::Documents& documents) {
    // The stored text is joined in unparsed, so it must be valid JSON: "{}" becomes
    // {"workspace":{}}.
    endpoints.get_text("/get_user_set", Access::signed_in,
                       [&documents](Call& call) { return R"({"workspace":)" + documents.read(call.caller()) + "}"; });

    endpoints.post("/save_user_set", Access::signed_in, [&documents](Call& call) -> json::value {
        // Called only for its check; its const result could not be moved from, so the member is
        // fetched again below.
        object_member(call.body, "payload");
        auto* sent = call.body.at("payload").as_object().if_contains("workspace");
        if (sent == nullptr) throw Refusal(http::Status::bad_request, "payload.workspace is missing");
        json::object document;
        if (auto problem = workspace::accept_document(std::move(*sent), document)) {
            throw Refusal(http::Status::bad_request, "payload." + *problem);
        }
        documents.save(call.caller(), std::move(document));
        return json::object{};
    });

    endpoints.post("/commit_user_set", Access::signed_in, [&documents](Call& call) -> json::value {
        const auto& changes = array_member(call.body, "changes");
        json::array results;
        for (const auto& result : documents.commit(call.caller(), changes)) {
            json::object item{{"success", result.success}, {"type", result.type}, {"id", result.id}};
            // A failed change does not fail the call; it shows up as success false with a message
            // in its own item.
            if (!result.success) item["msg"] = result.msg;
            results.push_back(std::move(item));
        }
        return json::object{{"results", std::move(results)}};
    });
}

}  // namespace corvane::api
