#include "platform/curl/curlhttpclient.h"
#include "tests/support/httpcontract.h"
#include "tests/support/rawserver.h"
#include "tests/support/testprogram.h"

#include <QTest>

using namespace brimlet;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QByteArray redirect(int status, const QString& location, const QByteArray& body = {}) {
    return rawReply(status, body, "Location: " + location.toLatin1() + "\r\n");
}

bool always(const Url& /*from*/, const Url& /*to*/) {
    return true;
}

} // namespace

class TestHttpRedirects final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u"."_s)); }

    void aRedirectIsFollowedWithTheRightMethod_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("then");
        QTest::newRow("301 GET") << 301 << QByteArray("GET") << QByteArray("GET");
        QTest::newRow("301 POST") << 301 << QByteArray("POST") << QByteArray("GET");
        QTest::newRow("302 POST") << 302 << QByteArray("POST") << QByteArray("GET");
        QTest::newRow("303 GET") << 303 << QByteArray("GET") << QByteArray("GET");
        QTest::newRow("303 POST") << 303 << QByteArray("POST") << QByteArray("GET");
        QTest::newRow("307 POST") << 307 << QByteArray("POST") << QByteArray("POST");
        QTest::newRow("308 POST") << 308 << QByteArray("POST") << QByteArray("POST");
        QTest::newRow("308 GET") << 308 << QByteArray("GET") << QByteArray("GET");
    }

    void aRedirectIsFollowedWithTheRightMethod() {
        QFETCH(const int, status);
        QFETCH(const QByteArray, method);
        QFETCH(const QByteArray, then);
        RawServer server;
        server.answer("/a", redirect(status, u"/b"_s));
        server.answer("/b", rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = authorised(server.url(u"/a"_s), method);
        if (method == "POST") {
            request.headers.push_back({"Content-Type", "application/json"});
            request.body = "{}";
        }
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{200, "x"}));
        QCOMPARE(server.requests().size(), 2U);
        const RawRequest& second = server.requests().at(1);
        QCOMPARE(second.method(), then);
        QCOMPARE(second.body, then == "POST" ? QByteArray("{}") : QByteArray());
        QCOMPARE(second.header("Content-Type").isNull(), then == "GET");
        QCOMPARE(second.header("Content-Length").isNull(), then == "GET");
        QCOMPARE(second.header("Authorization"), "Bearer t0ken");
        // A POST always opens a connection.
        QCOMPARE(server.connections(), method == "POST" ? 2 : 1);
    }

    void otherStatusesAreNotFollowed_data() {
        QTest::addColumn<int>("status");
        for (const int status : {300, 304, 305, 306, 201, 404}) {
            QTest::addRow("%d", status) << status;
        }
    }

    void otherStatusesAreNotFollowed() {
        QFETCH(const int, status);
        RawServer server;
        server.answer({}, redirect(status, u"/b"_s));
        CurlHttpClient client;
        QVERIFY(fetch(client, authorised(server.url(u"/a"_s))) ==
                HttpResult(HttpReply{status, {}}));
        QCOMPARE(server.requests().size(), 1U);
    }

    void threeRedirectsAreFollowedButNotFour() {
        RawServer server;
        server.answer("/0", redirect(302, u"/1"_s));
        server.answer("/1", redirect(302, u"2"_s));
        server.answer("/2", redirect(302, server.url(u"/3"_s).absoluteString()));
        server.answer("/3", rawReply(200, "x"));
        CurlHttpClient client;
        QVERIFY(fetch(client, authorised(server.url(u"/0"_s))) == HttpResult(HttpReply{200, "x"}));
        server.answer("/3", redirect(307, u"/4"_s, "body"));
        QVERIFY(fetch(client, authorised(server.url(u"/0"_s))) == HttpResult(HttpReply{307, {}}));
        QCOMPARE(server.requests().size(), 8U);
        QCOMPARE(server.connections(), 1);
    }

    void aRedirectToAnotherOriginIsNotFollowed_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("other port") << "http://127.0.0.1:%2/";
        QTest::newRow("other host, our port") << "http://localhost:%1/";
        QTest::newRow("without scheme") << "//127.0.0.1:%2/";
        QTest::newRow("other scheme") << "https://127.0.0.1:%1/";
        QTest::newRow("our origin as user info") << "http://127.0.0.1:%1@127.0.0.1:%2/";
        QTest::newRow("backslash") << "http://127.0.0.1:%1\\@127.0.0.1:%2/";
        QTest::newRow("not http") << "file:///etc/passwd";
        QTest::newRow("not an address") << "http://[/";
        QTest::newRow("port beyond 65535") << "http://127.0.0.1:99999/";
        QTest::newRow("empty") << "";
    }

    void aRedirectToAnotherOriginIsNotFollowed() {
        QFETCH(QString, location);
        RawServer server;
        RawServer other;
        location.replace(u"%1"_s, QString::number(server.port()));
        location.replace(u"%2"_s, QString::number(other.port()));
        server.answer("/a", redirect(302, location));
        other.answer({}, rawReply(200, "theirs"));
        CurlHttpClient client;
        QVERIFY(fetch(client, authorised(server.url(u"/a"_s))) == HttpResult(HttpReply{302, {}}));
        QCOMPARE(server.requests().size(), 1U);
        QCOMPARE(other.connections(), 0);
    }

    void theTokenIsNotSentToAnotherOriginThatTheRuleAllows() {
        RawServer server;
        RawServer other;
        server.answer("/a", redirect(302, other.url(u"/b"_s).absoluteString()));
        other.answer("/b", redirect(302, server.url(u"/c"_s).absoluteString()));
        server.answer("/c", rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = authorised(server.url(u"/a"_s));
        request.mayFollow = always;
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{200, "x"}));
        QCOMPARE(other.requests().size(), 1U);
        QVERIFY(!other.received().contains("t0ken"));
        QVERIFY(server.requests().at(1).header("Authorization").isNull());
    }

    void theRuleGetsTheAddressOfEachRedirectAsFetched() {
        RawServer server;
        server.answer("/a", redirect(302, u"b c?d"_s));
        server.answer("/b%20c?d", redirect(301, u"/no"_s));
        QStringList asked;
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/a"_s));
        request.mayFollow = [&asked](const Url& from, const Url& to) {
            asked << from.absoluteString().section(u'/', 3) + u' ' +
                         to.absoluteString().section(u'/', 3);
            return !to.absoluteString().endsWith(QLatin1StringView("/no"));
        };
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{301, {}}));
        QCOMPARE(asked, (QStringList{u"a b%20c?d"_s, u"b%20c?d no"_s}));
        QCOMPARE(server.requests().size(), 2U);
    }

    void aRedirectsOwnBodyDoesNotDelayIt_data() {
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("unfinished") << QByteArray("Content-Length: 1000\r\n\r\nabc");
        QTest::newRow("large") << QByteArray("Content-Length: 100000\r\n\r\nabc");
        QTest::newRow("until closed") << QByteArray("\r\nabc");
    }

    void aRedirectsOwnBodyDoesNotDelayIt() {
        QFETCH(const QByteArray, rest);
        RawServer server;
        server.answer("/a", "HTTP/1.1 302 Found\r\nLocation: /b\r\n" + rest);
        server.answer("/b", rawReply(200, "x"));
        CurlHttpClient client;
        QVERIFY(fetch(client, authorised(server.url(u"/a"_s))) == HttpResult(HttpReply{200, "x"}));
    }

    void allRedirectsShareOneDeadline() {
        RawServer server;
        server.answer({}, [](RawConnection& connection, const RawRequest&) {
            connection.sendAfter(500ms, redirect(302, u"/again"_s));
        });
        CurlHttpClient client;
        HttpRequest request = authorised(server.url(u"/a"_s));
        request.timeout = 900ms; // enough for one redirect, not for two
        QVERIFY(fetch(client, request) == HttpResult(HttpError::TimedOut));
        QCOMPARE(server.requests().size(), 2U);
    }

    void aRedirectRuleMayDestroyTheClient() {
        RawServer server;
        server.answer("/a", redirect(302, u"/b"_s));
        std::optional<CurlHttpClient> client(std::in_place);
        HttpRequest request = requestTo(server.url(u"/a"_s));
        request.mayFollow = [&client](const Url&, const Url&) {
            client.reset();
            return true;
        };
        const Awaited other(client->send(requestTo(server.url(u"/never"_s))));
        const Awaited reply(client->send(std::move(request)));
        QTRY_VERIFY(reply.isDone() && other.isDone());
        QVERIFY(reply.result() == HttpResult(HttpError::Cancelled));
        QVERIFY(other.result() == HttpResult(HttpError::Cancelled));
        QCOMPARE(server.requests().size(), 2U);
    }
};

BRIMLET_TEST(TestHttpRedirects, QCoreApplication)
#include "tst_httpredirects.moc"
