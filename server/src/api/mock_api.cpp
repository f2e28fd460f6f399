/*
 * Offers the mock servers to signed-in callers through thin handlers: each reads its members from
 * the body, calls the service with the caller, and shapes the result into an answer. Calls about
 * an existing mock name it by guid. Creating a collection from a mock is the one path that also
 * writes to the workspace: a snapshot is converted, checked, and only then appended to the stored
 * document.
 */
#include "api/mock_api.hpp"

#include "imports/wire.hpp"
#include "mock/collection.hpp"
#include "mock/model.hpp"
#include "mock/prompt.hpp"
#include "refusal.hpp"

namespace corvane::api {

namespace json = boost::json;

namespace {

std::string trimmed_text(const json::object& body, std::string_view name) {
    auto text = text_member(body, name);
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of only blanks is refused here, so the search for the last character below is sure to
    // find one.
    if (first == std::string::npos) throw Refusal(http::Status::bad_request, std::string(name) + " must not be empty");
    // The + 1 turns the last index into a length: for "  Pay \n" first is 2 and last is 4, so 3
    // characters remain, "Pay".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

json::object endpoint_answer(const mock::MockServers& mocks, const std::string& guid, const json::object& endpoint,
                             bool saved, bool updated, std::string_view message) {
    // at() throws when a member is absent, so the endpoint must be one the service returned,
    // complete with its guid, not the client's own body.
    return {{"saved", saved},
            {"updated", updated},
            {"message", message},
            {"guid", guid},
            {"mock_item_guid", endpoint.at("guid")},
            {"name", endpoint.at("name")},
            {"method", endpoint.at("method")},
            {"endpoint", endpoint.at("endpoint")},
            {"url", mocks.url_of(guid) + "/" + mock::normalized_path(endpoint.at("endpoint").as_string())}};
}

}  // namespace

void add_mock_endpoints(Endpoints& endpoints, mock::MockServers& mocks, workspace::Documents& documents) {
    // The handlers keep references to the services, so those must outlive the registered
    // endpoints.
    endpoints.post("/create_mock", Access::signed_in, [&mocks](Call& call) -> json::value {
        auto created = mocks.create(call.caller(), trimmed_text(call.body, "name"));
        created["http_code"] = 200;
        return created;
    });

    endpoints.post("/get_mocks", Access::signed_in, [&mocks](Call& call) -> json::value {
        return json::object{{"mocks", mocks.list(call.caller())}};
    });

    // The detail comes as text composed from the endpoints' prepared texts, never parsed here.
    endpoints.post_text("/get_mock", Access::signed_in, [&mocks](Call& call) -> std::string {
        auto detail = mocks.detail(call.caller(), text_member(call.body, "guid"));
        // A mock that is not found gives a normal answer with found set to false, not an error
        // status. The literal must be valid JSON because it goes into the envelope as text.
        if (!detail) return R"({"found":false,"message":"Mock server not found"})";
        // *detail is not a plain local variable, so without the move the whole text would be
        // copied.
        return std::move(*detail);
    });

    endpoints.post("/save_mock_item", Access::signed_in, [&mocks](Call& call) -> json::value {
        const auto guid = text_member(call.body, "guid");
        // The mere presence of "items" selects the batch form. If it is not a list, array_member()
        // refuses the call instead of falling back to a single endpoint. Three added endpoints
        // give "3 endpoints saved." and their three guids.
        if (call.body.contains("items")) {
            const auto added = mocks.add_endpoints(call.caller(), guid, array_member(call.body, "items"));
            json::array guids;
            for (const auto& endpoint : added) guids.push_back(endpoint.at("guid"));
            return json::object{{"saved", true},
                                {"updated", false},
                                {"message", std::to_string(added.size()) + " endpoints saved."},
                                {"guid", guid},
                                {"mock_item_guids", std::move(guids)}};
        }
        // In the single form the body itself describes the endpoint, so its fields stand beside
        // the mock's guid.
        const auto endpoint = mocks.add_endpoint(call.caller(), guid, call.body);
        return endpoint_answer(mocks, guid, endpoint, true, false, "Endpoint saved.");
    });

    endpoints.post("/update_mock_item", Access::signed_in, [&mocks](Call& call) -> json::value {
        const auto guid = text_member(call.body, "guid");
        // optional_flag_member() does not fit here: it reads an absent flag as false, while an
        // absent "enabled" must mean true. An explicit null is refused as well.
        const auto* enabled = call.body.if_contains("enabled");
        if (enabled != nullptr && !enabled->is_bool())
            throw Refusal(http::Status::bad_request, "enabled must be a bool");
        // An update without "enabled" passes true, so a client that wants an endpoint to stay off
        // must send false each time.
        const auto endpoint = mocks.update_endpoint(call.caller(), guid, text_member(call.body, "item_guid"),
                                                    enabled == nullptr || enabled->get_bool(), call.body);
        return endpoint_answer(mocks, guid, endpoint, true, true, "Endpoint updated.");
    });

    endpoints.post("/remove_mock_item", Access::signed_in, [&mocks](Call& call) -> json::value {
        const auto guid = text_member(call.body, "guid");
        // Both members are read before the removal, so an incomplete body is refused with nothing
        // removed. The endpoint is named "mock_item_guid" here but "item_guid" in
        // /update_mock_item.
        const auto item = text_member(call.body, "mock_item_guid");
        mocks.remove_endpoint(call.caller(), guid, item);
        return json::object{{"removed", true},
                            {"deleted", true},
                            {"message", "Endpoint deleted."},
                            {"guid", guid},
                            {"mock_item_guid", item}};
    });

    endpoints.post("/update_mock", Access::signed_in, [&mocks](Call& call) -> json::value {
        const auto guid = text_member(call.body, "guid");
        // The trimmed name is both stored and sent back, so the client sees the name without its
        // outer blanks.
        const auto name = trimmed_text(call.body, "name");
        mocks.rename(call.caller(), guid, name);
        return json::object{{"updated", true}, {"message", "Mock server renamed."}, {"guid", guid}, {"name", name}};
    });

    endpoints.post("/create_collection_from_mock", Access::signed_in, [&mocks, &documents](Call& call) -> json::value {
        const auto name = trimmed_text(call.body, "name");
        auto collection =
            mock::collection_from_mock(name, mocks.snapshot(call.caller(), text_member(call.body, "guid")));
        // Endpoints stored before methods and paths were checked could make a request the
        // workspace refuses.
        if (auto problem = workspace::added_collection_problem(collection, "collection"))
            throw Refusal(http::Status::bad_request, "The mock cannot become a collection: " + *problem);
        // The id is copied out for the answer, and the collection is appended without a move,
        // because update() may run the change more than once.
        const auto id = collection.at("id");
        documents.update(call.caller(), [&](workspace::StoredWorkspace& stored) {
            imports::wire::append(stored.document, "collections", collection);
        });
        return json::object{{"created", true},
                            {"saved", true},
                            {"message", "Collection created."},
                            {"collection_guid", id},
                            {"name", name}};
    });

    endpoints.post("/get_prompt_to_mock", Access::signed_in, [](Call& call) -> json::value {
        // The prompt depends on its type alone, so this handler captures no service; an empty
        // result means the type is unknown.
        const auto prompt = mock::prompt_for(text_member(call.body, "prompt_type"));
        if (!prompt) throw Refusal(http::Status::bad_request, "Unknown prompt_type");
        return json::object{{"prompt", *prompt}};
    });
}

}  // namespace corvane::api
