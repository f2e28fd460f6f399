#pragma once

#include "api/endpoint.hpp"
#include "auth/sessions.hpp"
#include "auth/signup.hpp"
#include "config/settings.hpp"
#include "store/database.hpp"

namespace corvane::api {

// /signin, /login_by_cookie_token, /prv_ack, /signout, /email_signup_start,
// /email_signup_confirm and /profile.
// The recorder reads its policy from the sign-in answers and "/profile".
void add_account_endpoints(Endpoints& endpoints, auth::Sessions& sessions, auth::Signup& signup,
                           store::Database& database, const RecorderPolicy& recorder);

}  // namespace corvane::api
