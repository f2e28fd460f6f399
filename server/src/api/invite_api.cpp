/*
 * Checks the form of the request members and passes them with the signed-in caller to the
 * invitation service, whose refusals reach the client through the endpoint wrapper.
 */
#include "api/invite_api.hpp"

#include "refusal.hpp"

namespace corvane::api {

namespace json = boost::json;

void add_invite_endpoints(Endpoints& endpoints, workspace::Invitations& invitations) {
    endpoints.post("/invite_workspace", Access::signed_in, [&invitations](Call& call) -> json::value {
        const auto* idx = call.body.if_contains("idx");
        // Only a JSON integer in the signed 64-bit range passes: 2 does, while 2.0 and "2" are
        // refused.
        if (idx == nullptr || !idx->is_int64()) throw Refusal(http::Status::bad_request, "idx must be a whole number");
        return json::object{
            {"invite_id", invitations.invite(call.caller(), text_member(call.body, "ws_id"), idx->get_int64())}};
    });

    endpoints.post("/join_workspace", Access::signed_in, [&invitations](Call& call) -> json::value {
        invitations.join(call.caller(), text_member(call.body, "invite_id"));
        return json::object{};
    });
}

}  // namespace corvane::api
