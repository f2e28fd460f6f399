#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace corvane::testing {

// A small stand-in for the web app's local workspace: random edits change it and record the
// change operations the app would queue for them (uncompacted); `snapshot` is the document the
// app's snapshot save would send for the same state.
class ClientModel {
public:
    explicit ClientModel(std::uint32_t seed) : random_(seed) {}

    // Makes one random edit and appends its operations to `changes`.
    void random_edit();
    [[nodiscard]] const boost::json::array& changes() const { return changes_; }
    [[nodiscard]] boost::json::object snapshot() const;
    [[nodiscard]] const boost::json::value& active_environment() const { return active_environment_; }

private:
    struct Collection {
        std::string id, name;
        int order = 0;
    };
    struct Folder {
        std::string id, name, collection_id;
        int order = 0;
    };
    struct Request {
        std::string id, name, url;
        std::optional<std::string> collection_id, folder_id;
        int order = 0;
    };
    struct Environment {
        std::string id, name, value;
        int created = 0;
    };

    std::string new_id(const char* prefix);
    std::size_t pick(std::size_t count);
    void record(boost::json::object op);
    [[nodiscard]] boost::json::object wire(const Request& request) const;
    [[nodiscard]] boost::json::object wire(const Collection& collection) const;
    [[nodiscard]] boost::json::object wire(const Folder& folder) const;
    [[nodiscard]] boost::json::object wire(const Environment& environment) const;
    [[nodiscard]] std::size_t siblings(const std::optional<std::string>& collection_id,
                                       const std::optional<std::string>& folder_id) const;

    void create_collection();
    void create_folder();
    void create_request();
    void update_something();
    void delete_something();
    void move_request();
    void move_folder();
    void reorder_something();
    void environment_edit();

    std::mt19937 random_;
    int counter_ = 0;
    std::vector<Collection> collections_;
    std::vector<Folder> folders_;
    std::vector<Request> requests_;
    std::vector<Environment> environments_;
    boost::json::value active_environment_ = nullptr;
    boost::json::array changes_;
};

}  // namespace corvane::testing
