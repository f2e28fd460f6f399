/*
 * Turns two kinds of upload, a multipart Postman file and a recording sent as JSON, into
 * collections and environments in the caller's workspace. Both handlers convert the whole upload
 * first and refuse it with 400 when that fails, so the stored document is changed only with
 * finished results. Both answer with the new ids.
 */
#include "api/import_api.hpp"

#include "imports/multipart.hpp"
#include "imports/postman.hpp"
#include "imports/recording.hpp"
#include "imports/wire.hpp"
#include "refusal.hpp"

namespace corvane::api {

namespace json = boost::json;

void add_import_endpoints(Endpoints& endpoints, workspace::Documents& documents, std::size_t import_limit) {
    endpoints.post("/import_postman_file", Access::signed_in, [&documents, import_limit](Call& call) -> json::value {
        const auto& request = call.request;
        // The limit covers the whole multipart body, with boundaries and part headers, not just
        // the file; a body of exactly the limit passes.
        if (request.body().size() > import_limit)
            throw Refusal(http::Status::payload_too_large, "The collection file is too large");
        // The shared checks leave call.body empty for multipart requests, so the part is taken
        // from the raw body.
        const auto part =
            imports::find_form_part(request[http::beast_http::field::content_type], request.body(), "postman_file");
        if (!part) throw Refusal(http::Status::bad_request, "Send the file as the multipart part \"postman_file\"");
        auto converted = imports::convert_postman(part->body);
        if (!converted.ok()) throw Refusal(http::Status::bad_request, converted.error);

        // The ids are gathered outside the change, because a second run of it would push them
        // twice.
        json::array collection_ids;
        json::array environment_ids;
        for (const auto& collection : converted.added.collections) collection_ids.push_back(collection.at("id"));
        for (const auto& environment : converted.added.environments) environment_ids.push_back(environment.at("id"));
        // The change may run again when another write came first, so it copies what it adds.
        documents.update(call.caller(), [&](workspace::StoredWorkspace& stored) {
            for (const auto& collection : converted.added.collections)
                imports::wire::append(stored.document, "collections", collection);
            for (const auto& environment : converted.added.environments)
                imports::wire::append(stored.document, "environments", environment);
        });
        return json::object{{"collection_ids", std::move(collection_ids)},
                            {"environment_ids", std::move(environment_ids)}};
    });

    endpoints.post("/send_record", Access::signed_in, [&documents](Call& call) -> json::value {
        auto converted = imports::convert_recording(call.body);
        if (!converted.ok()) throw Refusal(http::Status::bad_request, converted.error);
        json::object answer{{"collection_id", converted.added.collection.at("id")}};
        // Without an environment the key is left out of the answer, not sent as null.
        if (converted.added.environment) answer["environment_id"] = converted.added.environment->at("id");
        // Nothing is moved out of converted here, since a repeated change needs the same values
        // again.
        documents.update(call.caller(), [&](workspace::StoredWorkspace& stored) {
            imports::wire::append(stored.document, "collections", converted.added.collection);
            if (converted.added.environment)
                imports::wire::append(stored.document, "environments", *converted.added.environment);
        });
        return answer;
    });
}

}  // namespace corvane::api
