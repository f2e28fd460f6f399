#pragma once

#include <cstdint>

#include "api/endpoint.hpp"
#include "auth/sessions.hpp"
#include "oidc/broker.hpp"
#include "store/database.hpp"
#include "workspace/invites.hpp"

namespace corvane::api {

struct GoogleSignIn {
    oidc::Broker& broker;
    auth::Sessions& sessions;
    store::Database& database;
    workspace::Invitations& invitations;
    std::int64_t workspace_seats;
    std::size_t starts_per_address;  // /google_login calls per client address in ten minutes
};

// Google sign-in through the server: /google_login hands out the provider's authorisation
// page (limited per client address, since each call keeps a pending state), /google_callback
// turns the returned code into this server's login cookie token.
void add_google_endpoints(Endpoints& endpoints, GoogleSignIn google);

}  // namespace corvane::api
