#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/host_config.hpp"
#include "assets/asset_table.hpp"
#include "bridge/capability.hpp"
#include "bridge/host_bridge.hpp"

typedef struct _GtkWidget GtkWidget;

namespace corvane::host {

// Where the web view keeps local storage, IndexedDB and its cache.
struct DataDirectories {
    std::string data;
    std::string cache;
};

// Test builds hook in here to drive the page; the shipped program passes nothing.
struct PageProbe {
    std::string script;  // injected right after the bridge script
    std::function<void(GtkWindow*, WebKitWebView*, const std::string& message)> on_message;  // from "probe"
};

// The window "main": a GTK window around a web view that shows the embedded web app at
// corvane://app/, with the host bridge behind it.
class MainWindow {
public:
    MainWindow(const HostConfig& config, EmbeddedAssetTable& assets, const MainWindowCapability& capability,
               NativeFetch& fetch, LoopbackListeners& listeners, const DataDirectories& directories,
               const PageProbe* probe);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void present();
    HostBridge& bridge() { return *bridge_; }
    GtkWindow* window() const { return window_; }

private:
    void serve(WebKitURISchemeRequest* request);

    const HostConfig& config_;
    EmbeddedAssetTable& assets_;
    const PageProbe* probe_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<HostBridge> bridge_;
};

}  // namespace corvane::host
