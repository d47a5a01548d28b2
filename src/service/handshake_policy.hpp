#pragma once

// Who may open a connection: the decision on one opening handshake request, with no sockets
// involved. Every web page the user visits can open a WebSocket to localhost, so the service
// turns away requests from web sites (by their Origin) and requests that reached it under
// another host name (DNS rebinding, by their Host).

#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>

#include <optional>

namespace gallery {

/// The status of the HTTP answer that turns `request` away, or nothing when the WebSocket
/// handshake may go ahead on a service listening on `port`:
/// - 403 unless there is exactly one Host, naming localhost (any letter case) or one of
///   `loopback_addresses` as written in a URL (127.0.0.2, [::1]), with or without `port`;
/// - 403 when there is an Origin other than "null" (a page opened from disk) or "file://";
///   a request without Origin comes from a local program, not from a browser;
/// - 400 for anything but an HTTP/1.1 (or later) GET, 426 for a GET that asks for no
///   WebSocket upgrade.
/// The remaining checks of the WebSocket handshake itself are the WebSocket stream's.
std::optional<boost::beast::http::status>
handshake_refusal(const boost::beast::http::request_header<>& request, unsigned short port);

} // namespace gallery
