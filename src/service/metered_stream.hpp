#pragma once

// The transport under a connection's WebSocket stream: a tcp_stream that notes when the system
// last took some of what is written to it. A reply goes out as one frame, so the WebSocket
// stream hands it over in one write; this cuts that write into pieces, each of which the
// system takes, or not, on its own, so that a reply whose peer reads is seen moving on every
// platform (a Windows send completes only once all it was given has gone).

#include <boost/asio/associator.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_prefix.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include <chrono>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace gallery {

/// The most handed to the system in one write: each piece taken shows the peer reading.
inline constexpr std::size_t write_piece_size = std::size_t{256} * 1024;

class MeteredStream {
public:
    using executor_type = boost::beast::tcp_stream::executor_type;

    explicit MeteredStream(boost::beast::tcp_stream next) : NEXT(std::move(next)) {}

    executor_type get_executor() noexcept { return NEXT.get_executor(); }
    boost::beast::tcp_stream& next_layer() noexcept { return NEXT; }

    /// When the system last took some of what was written; the start of time before that.
    std::chrono::steady_clock::time_point last_taken() const { return LAST_TAKEN; }

    template <class MutableBuffers, class ReadToken>
    auto async_read_some(const MutableBuffers& buffers, ReadToken&& token) {
        return NEXT.async_read_some(buffers, std::forward<ReadToken>(token));
    }

    template <class ConstBuffers, class WriteToken>
    auto async_write_some(const ConstBuffers& buffers, WriteToken&& token) {
        return boost::asio::async_initiate<WriteToken, void(boost::beast::error_code, std::size_t)>(
            [this](auto handler, const ConstBuffers& buffers) {
                using Noted = Noting<std::decay_t<decltype(handler)>>;
                NEXT.async_write_some(first_piece(buffers), Noted{std::move(handler), this});
            },
            token, buffers);
    }

    /// The completion of a write: notes the time when some was taken, then hands on.
    template <class Handler> struct Noting {
        Handler handler;
        MeteredStream* stream;

        void operator()(const boost::beast::error_code& error, std::size_t size) {
            if (size > 0)
                stream->LAST_TAKEN = std::chrono::steady_clock::now();
            std::move(handler)(error, size);
        }
    };

private:
    // One buffer stays one buffer: the tcp_stream takes a prefix of it in turn.
    template <class ConstBuffers> static auto first_piece(const ConstBuffers& buffers) {
        if constexpr (std::is_convertible_v<ConstBuffers, boost::asio::const_buffer>)
            return boost::asio::buffer(boost::asio::const_buffer(buffers), write_piece_size);
        else
            return boost::beast::buffers_prefix(write_piece_size, buffers);
    }

    boost::beast::tcp_stream NEXT;
    std::chrono::steady_clock::time_point LAST_TAKEN{};
};

// The WebSocket stream ends the connection through these, on the tcp_stream underneath.
inline void teardown(boost::beast::role_type role, MeteredStream& stream,
                     boost::beast::error_code& error) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), error);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, MeteredStream& stream,
                    TeardownHandler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<TeardownHandler>(handler));
}

} // namespace gallery

// A noting completion runs where, and with what, the handler it wraps would have.
template <template <class, class> class Associator, class Handler, class DefaultCandidate>
struct boost::asio::associator<Associator, gallery::MeteredStream::Noting<Handler>,
                               DefaultCandidate> {
    using type = typename Associator<Handler, DefaultCandidate>::type;

    static type get(const gallery::MeteredStream::Noting<Handler>& noting) noexcept {
        return Associator<Handler, DefaultCandidate>::get(noting.handler);
    }
    static auto get(const gallery::MeteredStream::Noting<Handler>& noting,
                    const DefaultCandidate& candidate) noexcept {
        return Associator<Handler, DefaultCandidate>::get(noting.handler, candidate);
    }
};
