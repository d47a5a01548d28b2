#include "service/handshake_policy.hpp"
#include "service/loopback_addresses.hpp"

#include <boost/beast/http/empty_body.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace http = boost::beast::http;
using gallery::handshake_refusal;

constexpr unsigned short port = 6789;

struct HandshakeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;
    std::optional<http::status> expected;
    http::verb method = http::verb::get;
    unsigned version = 11;
};

std::ostream& operator<<(std::ostream& out, const HandshakeCase& c) {
    return out << c.name;
}

// The fields of a browser's opening handshake, bar Host and Origin.
const std::vector<std::pair<std::string, std::string>> upgrade_fields = {
    {"Upgrade", "websocket"},
    {"Connection", "Upgrade"},
    {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
    {"Sec-WebSocket-Version", "13"},
};

std::vector<std::pair<std::string, std::string>>
upgrade_with(std::vector<std::pair<std::string, std::string>> extra) {
    auto fields = upgrade_fields;
    fields.insert(fields.end(), extra.begin(), extra.end());
    return fields;
}

constexpr std::optional<http::status> accepted = std::nullopt;
constexpr auto forbidden = http::status::forbidden;

const HandshakeCase cases[] = {
    // Origin: local programs send none, pages opened from disk "null" or "file://".
    {"NoOrigin", upgrade_with({{"Host", "localhost:6789"}}), accepted},
    {"NullOrigin", upgrade_with({{"Host", "localhost:6789"}, {"Origin", "null"}}), accepted},
    {"FileOrigin", upgrade_with({{"Host", "localhost:6789"}, {"Origin", "file://"}}), accepted},
    {"WebSiteOrigin", upgrade_with({{"Host", "localhost:6789"}, {"Origin", "https://example.com"}}),
     forbidden},
    {"LocalWebServerOrigin",
     upgrade_with({{"Host", "localhost:6789"}, {"Origin", "http://localhost:8000"}}), forbidden},
    {"OriginOfThisService",
     upgrade_with({{"Host", "localhost:6789"}, {"Origin", "http://localhost:6789"}}), forbidden},
    {"EmptyOrigin", upgrade_with({{"Host", "localhost:6789"}, {"Origin", ""}}), forbidden},
    {"NullOriginInCapitals", upgrade_with({{"Host", "localhost:6789"}, {"Origin", "NULL"}}),
     forbidden},
    {"FileOriginWithHost",
     upgrade_with({{"Host", "localhost:6789"}, {"Origin", "file://evil.example"}}), forbidden},
    {"TwoOrigins",
     upgrade_with(
         {{"Host", "localhost:6789"}, {"Origin", "null"}, {"Origin", "https://a.example"}}),
     forbidden},

    // Host: localhost and the loopback addresses the service listens on, as a page writes
    // them, so that a rebound DNS name gets nowhere.
    {"LocalhostWithoutPort", upgrade_with({{"Host", "localhost"}}), accepted},
    {"LocalhostInCapitals", upgrade_with({{"Host", "LocalHost:6789"}}), accepted},
    {"Ipv4Loopback", upgrade_with({{"Host", "127.0.0.1:6789"}}), accepted},
    {"Ipv4LoopbackWithoutPort", upgrade_with({{"Host", "127.0.0.1"}}), accepted},
    {"Ipv6Loopback", upgrade_with({{"Host", "[::1]:6789"}}), accepted},
    {"Ipv6LoopbackWithoutPort", upgrade_with({{"Host", "[::1]"}}), accepted},
    {"NoHost", upgrade_fields, forbidden},
    {"EmptyHost", upgrade_with({{"Host", ""}}), forbidden},
    {"RebindingName", upgrade_with({{"Host", "evil.example:6789"}}), forbidden},
    {"LocalhostAsSubdomain", upgrade_with({{"Host", "localhost.evil.example:6789"}}), forbidden},
    {"LocalhostWithTrailingDot", upgrade_with({{"Host", "localhost.:6789"}}), forbidden},
    {"OtherPort", upgrade_with({{"Host", "localhost:80"}}), forbidden},
    {"EmptyPort", upgrade_with({{"Host", "localhost:"}}), forbidden},
    {"PortTwice", upgrade_with({{"Host", "localhost:6789:6789"}}), forbidden},
    {"FurtherIpv4Loopback", upgrade_with({{"Host", "127.0.0.2:6789"}}), accepted},
    {"LastIpv4Loopback", upgrade_with({{"Host", "127.0.0.8:6789"}}), accepted},
    {"LastIpv4LoopbackWithoutPort", upgrade_with({{"Host", "127.0.0.8"}}), accepted},
    {"LoopbackBeyondTheLast", upgrade_with({{"Host", "127.0.0.9:6789"}}), forbidden},
    {"LoopbackThatStartsLikeOne", upgrade_with({{"Host", "127.0.0.10:6789"}}), forbidden},
    {"LoopbackNetworkAddress", upgrade_with({{"Host", "127.0.0.0:6789"}}), forbidden},
    {"OtherLoopbackAddressOfLocalhost", upgrade_with({{"Host", "127.0.1.1:6789"}}), forbidden},
    {"LoopbackWithLeadingZero", upgrade_with({{"Host", "127.0.0.02:6789"}}), forbidden},
    {"FurtherLoopbackOtherPort", upgrade_with({{"Host", "127.0.0.2:80"}}), forbidden},
    {"ShortIpv4Form", upgrade_with({{"Host", "127.1:6789"}}), forbidden},
    {"Ipv4InBrackets", upgrade_with({{"Host", "[127.0.0.1]:6789"}}), forbidden},
    {"Ipv6WithoutBrackets", upgrade_with({{"Host", "::1"}}), forbidden},
    {"Ipv6LoopbackLongForm", upgrade_with({{"Host", "[0:0:0:0:0:0:0:1]:6789"}}), forbidden},
    {"Ipv6LoopbackWithZone", upgrade_with({{"Host", "[::1%25lo]:6789"}}), forbidden},
    {"Ipv4LoopbackMappedToIpv6", upgrade_with({{"Host", "[::ffff:127.0.0.1]:6789"}}), forbidden},
    {"Ipv6OpenBracketOnly", upgrade_with({{"Host", "[::1:6789"}}), forbidden},
    {"TwoHosts", upgrade_with({{"Host", "localhost"}, {"Host", "evil.example"}}), forbidden},

    // What the request asks for.
    {"PlainGet", {{"Host", "localhost:6789"}}, http::status::upgrade_required},
    {"UpgradeToSomethingElse",
     {{"Host", "localhost:6789"}, {"Upgrade", "h2c"}, {"Connection", "Upgrade"}},
     http::status::upgrade_required},
    {"Post", upgrade_with({{"Host", "localhost:6789"}}), http::status::bad_request,
     http::verb::post},
    {"Http10", upgrade_with({{"Host", "localhost:6789"}}), http::status::bad_request,
     http::verb::get, 10},
    // Who asks is judged first: a web site learns nothing about what it may ask.
    {"PlainGetFromWebSite",
     {{"Host", "localhost:6789"}, {"Origin", "https://example.com"}},
     forbidden},
};

class HandshakePolicy : public testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakePolicy, DecidesAsExpected) {
    const auto& c = GetParam();
    http::request<http::empty_body> request(c.method, "/", c.version);
    for (const auto& [name, value] : c.fields)
        request.insert(name, value);
    EXPECT_EQ(handshake_refusal(request, port), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandshakePolicy, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each address the service listens on, as a page names it in a URL.
TEST(HandshakePolicyHost, AcceptsEveryAddressThePageMayAsk) {
    for (const auto address : gallery::loopback_addresses) {
        std::string host(address);
        if (address.find(':') != std::string_view::npos)
            host = '[' + host + ']';
        for (const auto& field : {host, host + ":6789"}) {
            http::request<http::empty_body> request(http::verb::get, "/", 11);
            for (const auto& [name, value] : upgrade_with({{"Host", field}}))
                request.insert(name, value);
            EXPECT_EQ(handshake_refusal(request, port), accepted) << field;
        }
    }
}

TEST(HandshakePolicyPort, JudgesThePortOfTheListeningService) {
    http::request<http::empty_body> request(http::verb::get, "/", 11);
    for (const auto& [name, value] : upgrade_with({{"Host", "localhost:8080"}}))
        request.insert(name, value);
    EXPECT_EQ(handshake_refusal(request, 8080), accepted);
    EXPECT_EQ(handshake_refusal(request, 6789), forbidden);
}

} // namespace
