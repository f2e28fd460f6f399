/*
 * Runs the desktop program without a page probe.
 */
#include "app/desktop_app.hpp"

int main(int argc, char** argv) {
    return corvane::host::run_desktop(argc, argv);
}
