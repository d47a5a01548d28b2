#include "service/gallery_requests.hpp"

#include "catalogue/image_viewer.hpp"
#include "service/console_echo.hpp"
#include "service/request_decision.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <stdexcept>

namespace gallery {

namespace net = boost::asio;

std::filesystem::path desktop;

net::awaitable<void> main(Connection& connection, std::string_view /*handshake_path*/) {
    boost::beast::flat_buffer buffer;
    co_await connection.async_read(buffer, net::use_awaitable);
    if (!connection.got_text())
        throw std::runtime_error("a binary message is no gallery request");
    const std::string_view message(static_cast<const char*>(buffer.data().data()), buffer.size());

    const auto decision = decide(message, desktop);
    if (decision.kind == Decision::Kind::not_a_request)
        co_return;
    co_await echo(message);
    if (decision.kind == Decision::Kind::refused)
        throw std::runtime_error("the requested folder lies outside the Desktop folder");
    if (!opens_as_reduced(decision.target))
        throw std::runtime_error("the requested folder is reached through a link and \"..\"");

    const std::string document = ImageViewer(decision.target).get();
    connection.text(true);
    co_await connection.async_write(net::buffer(document), net::use_awaitable);
}

} // namespace gallery
