// The gallery's local back end: works out the Desktop folder, opens the companion page and
// then serves gallery requests on localhost and the other loopback addresses the page may ask
// until the process is ended from outside.

#include "service/endpoint.hpp"
#include "service/gallery_requests.hpp"
#include "service/loopback_addresses.hpp"
#include "service/platform.hpp"

#include <boost/asio/io_context.hpp>

#include <cstdlib>
#include <exception>
#include <iostream>

int main() {
    try {
        gallery::prepare_console();
        const auto profile = gallery::profile_folder();
        if (!profile) {
            std::cerr << "gallery: the environment variable USERPROFILE is not set. Set it to "
                         "your profile folder, the one that holds your Desktop folder, and start "
                         "gallery again.\n";
            return EXIT_FAILURE;
        }
        gallery::desktop = *profile / "Desktop";

        const gallery::Endpoint start_server{gallery::main, "localhost", 6789,
                                             gallery::loopback_addresses};

        // Opened before the endpoint listens: the page keeps trying until it does.
        gallery::open_companion_page();

        boost::asio::io_context context(1);
        gallery::listen(context, start_server);
        context.run();
    } catch (const std::exception& failure) {
        std::cerr << "gallery: " << failure.what() << '\n';
    }
    return EXIT_FAILURE;
}
