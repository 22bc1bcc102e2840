// Credentials written in the URL, offered only when the server asks.
#include "fetch/fetchtesting.h"
#include "support/qtext.h"
#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <regex>

namespace sentrel::test {
namespace {

QString withCredentials(const LoopbackServer &server, const std::string &target)
{
    return QStringLiteral("http://user:pa%3Ass@127.0.0.1:%1").arg(server.port()) +
           QString::fromStdString(target);
}

std::string md5(const std::string &s)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(s), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

std::string digestField(const std::string &header, const std::string &name)
{
    std::smatch m;
    const std::regex re(name + "=\"?([^\",]*)\"?");
    return std::regex_search(header, m, re) ? m[1].str() : std::string();
}

TEST(FetchAuth, BasicCredentialsAnswerTheChallenge)
{
    LoopbackServer server;
    server.on("/secret",
              Reply::status("HTTP/1.1 401 Unauthorized", "WWW-Authenticate: Basic realm=\"area\"\r\n"));
    server.on("/secret", Reply::ok("inside"));

    EXPECT_EQ(DownloadPage(withCredentials(server, "/secret"), quickOptions()), u16(u"inside\r\n"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].raw, expectedRequest("/secret", hostPort(server)))
        << "no credentials before the challenge";
    // "user:pa:ss" in base64; libcurl puts Authorization before the headers we add.
    EXPECT_EQ(requests[1].raw,
              expectedRequest("/secret", hostPort(server), "Authorization: Basic dXNlcjpwYTpzcw==\r\n"));
}

TEST(FetchAuth, DigestCredentialsAnswerTheChallenge)
{
    LoopbackServer server;
    server.on("/secret", Reply::status("HTTP/1.1 401 Unauthorized",
                                       "WWW-Authenticate: Digest realm=\"area\", nonce=\"n0nce\"\r\n"));
    server.on("/secret", Reply::ok("inside"));

    EXPECT_EQ(DownloadPage(withCredentials(server, "/secret"), quickOptions()), u16(u"inside\r\n"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string auth = requests[1].header("Authorization");
    ASSERT_EQ(auth.rfind("Digest ", 0), 0u) << auth;
    EXPECT_EQ(digestField(auth, "username"), "user");
    EXPECT_EQ(digestField(auth, "uri"), "/secret");
    const std::string expected = md5(md5("user:area:pa:ss") + ":n0nce:" + md5("GET:/secret"));
    EXPECT_EQ(digestField(auth, "response"), expected);
}

TEST(FetchAuth, RejectedCredentialsFailWithTheStatusLine)
{
    LoopbackServer server;
    server.on("/secret",
              Reply::status("HTTP/1.1 401 Unauthorized", "WWW-Authenticate: Basic realm=\"area\"\r\n"));
    EXPECT_EQ(fetchError(withCredentials(server, "/secret")), u16(u"HTTP/1.1 401 Unauthorized"));
    const std::size_t tries = server.requests().size();
    EXPECT_GE(tries, 2u);
    EXPECT_LE(tries, 4u) << "at most three answers to the challenge";
}

TEST(FetchAuth, UnknownSchemeIsNotAnswered)
{
    LoopbackServer server;
    server.on("/secret",
              Reply::status("HTTP/1.1 401 Unauthorized", "WWW-Authenticate: Bearer realm=\"api\"\r\n"));
    EXPECT_EQ(fetchError(withCredentials(server, "/secret")), u16(u"HTTP/1.1 401 Unauthorized"));
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace sentrel::test
