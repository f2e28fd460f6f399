#include "mock/collection.hpp"

#include <cctype>

#include "imports/wire.hpp"
#include "mock/model.hpp"

namespace corvane::mock {

namespace json = boost::json;

std::string base_url_variable(std::string_view mock_name) {
    std::string name;
    for (const char c : mock_name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name.push_back(c);
        else if (name.empty() || name.back() != '_')
            name.push_back('_');
    }
    const auto first = name.find_first_not_of('_');
    if (first == std::string::npos) return "mock_url";
    name = name.substr(first, name.find_last_not_of('_') - first + 1);
    return name + "_url";
}

json::object collection_from_mock(std::string_view collection_name, const json::object& mock) {
    auto collection = imports::wire::collection(collection_name);
    const auto variable = base_url_variable(mock.at("name").as_string());
    collection["variables"] = json::array{imports::wire::row(variable, mock.at("url").as_string())};
    auto& requests = collection["requests"].as_array();
    for (const auto& item : mock.at("items").as_array()) {
        const auto endpoint = with_defaults(item.as_object());
        if (!endpoint.at("endpoint").is_string() || !endpoint.at("method").is_string()) continue;
        const auto path = normalized_path(endpoint.at("endpoint").as_string());
        const auto& name = endpoint.at("name");
        const std::string_view title = name.is_string() && !name.get_string().empty()
                                           ? std::string_view{name.get_string()}
                                           : std::string_view{path};
        requests.push_back(
            imports::wire::request(title, endpoint.at("method").as_string(), "{{" + variable + "}}/" + path));
    }
    return collection;
}

}  // namespace corvane::mock
