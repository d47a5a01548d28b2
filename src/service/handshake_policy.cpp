#include "service/handshake_policy.hpp"

#include "service/loopback_addresses.hpp"

#include <boost/beast/core/string.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace gallery {

namespace http = boost::beast::http;

namespace {

// An address as a Host header writes it: an IPv6 address in brackets.
bool is_written_as(std::string_view host, std::string_view address) {
    if (address.find(':') == std::string_view::npos)
        return host == address;
    return host.size() == address.size() + 2 && host.front() == '[' && host.back() == ']' &&
           host.substr(1, address.size()) == address;
}

bool names_this_machine(std::string_view host, unsigned short port) {
    // A port, when given, must be this service's; a bracketed IPv6 address ends in ']'.
    const auto colon = host.rfind(':');
    if (colon != std::string_view::npos && !host.ends_with(']')) {
        if (host.substr(colon + 1) != std::to_string(port))
            return false;
        host = host.substr(0, colon);
    }
    return boost::beast::iequals(host, "localhost") ||
           std::ranges::any_of(loopback_addresses, [host](std::string_view address) {
               return is_written_as(host, address);
           });
}

// Browsers send "null" for a page opened from disk, as the companion page is; some older ones
// sent "file://".
bool is_local_page(std::string_view origin) {
    return origin == "null" || origin == "file://";
}

} // namespace

std::optional<http::status> handshake_refusal(const http::request_header<>& request,
                                              unsigned short port) {
    if (request.count(http::field::host) != 1 ||
        !names_this_machine(request[http::field::host], port))
        return http::status::forbidden;
    const auto origins = request.count(http::field::origin);
    if (origins > 1 || (origins == 1 && !is_local_page(request[http::field::origin])))
        return http::status::forbidden;
    if (request.method() != http::verb::get || request.version() < 11)
        return http::status::bad_request;
    if (!boost::beast::websocket::is_upgrade(request))
        return http::status::upgrade_required;
    return std::nullopt;
}

} // namespace gallery
