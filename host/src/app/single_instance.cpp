/*
 * Decides by a lock on a file in the data directory whether this process is the first there, and
 * links later starts to it through a local socket. The start that gets the lock listens; one that
 * finds it taken connects, writes a short line and reports that it handed over. The connection
 * itself is the signal: the listener runs its callback without reading the line.
 */
#include "app/single_instance.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace corvane::host {
namespace {

// An abstract socket leaves nothing behind on disk when the program dies.
GSocketAddress* knock_address(const std::string& data_dir) {
    char name[64];
    // Both starts must arrive at the same name, so it is built from nothing but the user id and
    // the directory string.
    std::snprintf(name, sizeof name, "corvane-%u-%zx", static_cast<unsigned>(getuid()),
                  std::hash<std::string>{}(data_dir));
    return g_unix_socket_address_new_with_type(name, -1, G_UNIX_SOCKET_ADDRESS_ABSTRACT);
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (service_) {
        g_socket_service_stop(service_);
        g_socket_listener_close(G_SOCKET_LISTENER(service_));
        g_object_unref(service_);
    }
    // The lock goes last, so a start that wins it finds the socket already closed.
    if (lock_fd_ >= 0) close(lock_fd_);
}

SingleInstance::Outcome SingleInstance::acquire(const std::string& data_dir, std::function<void()> on_activate) {
    const std::string lock_path = data_dir + "/instance.lock";
    // Close-on-exec matters here: a child that inherited the descriptor would keep the lock held
    // after this process ends.
    lock_fd_ = open(lock_path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    GSocketAddress* address = knock_address(data_dir);
    if (lock_fd_ >= 0 && flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        GSocketClient* client = g_socket_client_new();
        if (GSocketConnection* connection =
                g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr)) {
            g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), "show\n", 5, nullptr,
                                      nullptr, nullptr);
            g_object_unref(connection);
        }
        g_object_unref(client);
        g_object_unref(address);
        return Outcome::handed_over;
    }
    // Stored before the service starts, because the incoming handler calls it.
    on_activate_ = std::move(on_activate);
    service_ = g_socket_service_new();
    if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                      G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr)) {
        g_signal_connect(service_, "incoming",
                         G_CALLBACK(+[](GSocketService*, GSocketConnection*, GObject*, gpointer self) -> gboolean {
                             static_cast<SingleInstance*>(self)->on_activate_();
                             return FALSE;
                         }),
                         this);
        g_socket_service_start(service_);
    }
    g_object_unref(address);
    return Outcome::first;
}

}  // namespace corvane::host
