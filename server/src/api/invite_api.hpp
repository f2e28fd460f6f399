/*
 * Declares the registration of the endpoints that create and accept workspace invitations.
 */
#pragma once

#include "api/endpoint.hpp"
#include "workspace/invites.hpp"

namespace corvane::api {

void add_invite_endpoints(Endpoints& endpoints, workspace::Invitations& invitations);

}  // namespace corvane::api
