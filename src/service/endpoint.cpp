#include "service/endpoint.hpp"

#include "service/platform.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace gallery {

namespace net = boost::asio;
using net::ip::tcp;
using namespace std::chrono_literals;

namespace {

// When accepting fails for want of resources (no file descriptors left), trying again at once
// would only spin: wait a little for connections to end.
constexpr auto accept_retry_delay = 100ms;

// `local_port` is the acceptor's own: every connection it accepts has it, so it is asked for
// once rather than per connection.
net::awaitable<void> accept_connections(tcp::acceptor acceptor, unsigned short local_port,
                                        Handler handler) {
    const auto executor = co_await net::this_coro::executor;
    for (;;) {
        auto [error, socket] = co_await acceptor.async_accept(net::as_tuple(net::use_awaitable));
        if (error == net::error::operation_aborted)
            co_return;
        if (error) {
            net::steady_timer pause(executor, accept_retry_delay);
            co_await pause.async_wait(net::as_tuple(net::use_awaitable));
            continue;
        }
        // Each connection is a task of its own; whatever happens in it stays there.
        net::co_spawn(executor, serve_connection(std::move(socket), local_port, handler),
                      [](std::exception_ptr) {});
    }
}

bool lacks_address(const boost::system::error_code& error) {
    return error == net::error::address_family_not_supported ||
           error == boost::system::errc::address_not_available;
}

// The endpoint's own addresses first, then those of its host name that are loopback
// addresses, each once.
std::vector<tcp::endpoint> addresses_of(net::io_context& context, const Endpoint& endpoint) {
    std::vector<tcp::endpoint> addresses;
    const auto add = [&](const net::ip::address& address) {
        const tcp::endpoint end(address, endpoint.port);
        if (address.is_loopback() &&
            std::find(addresses.begin(), addresses.end(), end) == addresses.end())
            addresses.push_back(end);
    };
    for (const auto address : endpoint.addresses)
        add(net::ip::make_address(address));
    // A host name that cannot be looked up adds nothing; the addresses above still serve.
    tcp::resolver resolver(context);
    boost::system::error_code error;
    const auto results = resolver.resolve(endpoint.host, std::to_string(endpoint.port),
                                          tcp::resolver::numeric_service, error);
    if (!error)
        for (const auto& result : results)
            add(result.endpoint().address());
    return addresses;
}

} // namespace

void listen(net::io_context& context, const Endpoint& endpoint) {
    const auto addresses = addresses_of(context, endpoint);

    std::vector<tcp::acceptor> acceptors;
    for (const auto& address : addresses) {
        tcp::acceptor acceptor(context);
        boost::system::error_code error;
        acceptor.open(address.protocol(), error);
        if (!error && address.address().is_v6())
            acceptor.set_option(net::ip::v6_only(true), error);
        if (!error)
            prepare_acceptor(acceptor, error);
        if (!error)
            acceptor.bind(address, error);
        if (lacks_address(error))
            continue;
        if (!error)
            acceptor.listen(net::socket_base::max_listen_connections, error);
        if (error)
            throw boost::system::system_error(error, "cannot listen on " +
                                                         address.address().to_string() + " port " +
                                                         std::to_string(endpoint.port));
        acceptors.push_back(std::move(acceptor));
    }
    if (acceptors.empty())
        throw std::runtime_error("cannot listen on " + endpoint.host + " port " +
                                 std::to_string(endpoint.port) + ": no loopback address");

    for (auto& acceptor : acceptors) {
        const unsigned short local_port = acceptor.local_endpoint().port();
        net::co_spawn(context,
                      accept_connections(std::move(acceptor), local_port, endpoint.handler),
                      net::detached);
    }
}

} // namespace gallery
