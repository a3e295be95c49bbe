#include "platform/curl/curlhttpclient.h"
#include "tests/support/httpcontract.h"
#include "tests/support/rawserver.h"
#include "tests/support/testprogram.h"

#include <QTest>

#include <algorithm>

using namespace brimlet;
using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> sorted(QList<QByteArray> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

/// Which bytes are sent, and which never are.
class TestHttpRequests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u"."_s)); }

    void aGetSendsOnlyWhatTheRequestNames() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"//api/../host/me?a=b#c"_s));
        request.headers = {{"Authorization", "Bearer t0ken"}, {"X-Empty", ""}, {"x-é", "\xFF\xC3"}};
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{200, "x"}));
        const QList<QByteArray> lines = server.requests().at(0).lines();
        QCOMPARE(lines.first(), "GET //api/../host/me?a=b HTTP/1.1");
        QCOMPARE(sorted(lines.mid(1)),
                 sorted({"Host: 127.0.0.1:" + QByteArray::number(server.port()),
                         "User-Agent: Brimlet/0.1.0", "Authorization: Bearer t0ken",
                         "X-Empty:", "x-é: \xFF\xC3"}));
        QCOMPARE(server.requests().at(0).body, QByteArray());
    }

    void aPostSendsItsBodyAndOnlyWhatTheRequestNames_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("braces") << QByteArray("{}");
        QTest::newRow("bytes of any value") << QByteArray("a\0\r\n\xFF", 5);
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("two megabytes") << QByteArray(2'000'000, 'x');
    }

    void aPostSendsItsBodyAndOnlyWhatTheRequestNames() {
        QFETCH(const QByteArray, body);
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/p"_s), "POST");
        request.headers = {{"Content-Type", "application/json"}};
        request.body = body;
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{200, "x"}));
        const QList<QByteArray> lines = server.requests().at(0).lines();
        QCOMPARE(lines.first(), "POST /p HTTP/1.1");
        QCOMPARE(sorted(lines.mid(1)),
                 sorted({"Host: 127.0.0.1:" + QByteArray::number(server.port()),
                         "User-Agent: Brimlet/0.1.0", "Content-Type: application/json",
                         "Content-Length: " + QByteArray::number(body.size())}));
        QCOMPARE(server.requests().at(0).body, body);
    }

    void noContentTypeIsAdded() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/p"_s), "POST");
        QVERIFY(fetch(client, request).has_value());
        request.body = "a=b";
        QVERIFY(fetch(client, request).has_value());
        QCOMPARE(server.requests().size(), 2U);
        QVERIFY(server.requests().at(0).head.contains("\r\nContent-Length: 0\r\n"));
        QVERIFY(!server.received().contains("Content-Type"));
    }

    void aHeaderThatCannotBeSentUnchangedIsRejected_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("line break in the value") << QByteArray("A") << QByteArray("b\r\nC: d");
        QTest::newRow("line feed alone") << QByteArray("A") << QByteArray("b\n");
        QTest::newRow("NUL") << QByteArray("A") << QByteArray("b\0c", 3);
        QTest::newRow("carriage return alone") << QByteArray("A") << QByteArray("b\rC: d");
        QTest::newRow("tab in the name") << QByteArray("A\tB") << QByteArray("c");
        QTest::newRow("DEL") << QByteArray("A") << QByteArray("b\x7F");
        QTest::newRow("line break in the name") << QByteArray("A\r\nB") << QByteArray("c");
        QTest::newRow("colon in the name") << QByteArray("A: b, C") << QByteArray("d");
        QTest::newRow("no name") << QByteArray() << QByteArray("b");
    }

    void aHeaderThatCannotBeSentUnchangedIsRejected() {
        QFETCH(const QByteArray, name);
        QFETCH(const QByteArray, value);
        RawServer server;
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/"_s));
        request.headers = {{name, value}};
        const Awaited reply(client.send(std::move(request)));
        QVERIFY(reply.isDone());
        QVERIFY(reply.result() == HttpResult(HttpError::BadRequest));
        QCOMPARE(server.connections(), 0);
    }

    void anyTokenIsSentAsOneHeader_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("10 KB") << QByteArray(10'000, 't');
        QTest::newRow("100 KB") << QByteArray(100'000, 't');
        QTest::newRow("not ASCII") << QByteArray("t\u00F6k\u00EBn \U0001F511");
        QTest::newRow("not UTF-8") << QByteArray("\xFF\xFE\x80");
        QTest::newRow("a tab inside") << QByteArray("to\tken");
        QTest::newRow("separators") << QByteArray("a: b, c; d=\"e\"");
        QTest::newRow("percent") << QByteArray("%s%n%0d%0aX: y");
    }

    void anyTokenIsSentAsOneHeader() {
        QFETCH(const QByteArray, token);
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/"_s));
        request.headers = {{"Authorization", "Bearer " + token}};
        QVERIFY(fetch(client, request) == HttpResult(HttpReply{200, "x"}));
        QCOMPARE(server.requests().size(), 1U);
        QCOMPARE(server.requests().at(0).lines().size(), 4);
        QCOMPARE(server.requests().at(0).header("Authorization"), "Bearer " + token);
    }

    void aMethodThatIsNotOneWordIsRejected() {
        RawServer server;
        CurlHttpClient client;
        for (const char* method : {"", "GET /other HTTP/1.1\r\nX:", "GET\n"}) {
            const Awaited reply(client.send(requestTo(server.url(u"/"_s), method)));
            QVERIFY(reply.isDone());
            QVERIFY(reply.result() == HttpResult(HttpError::BadRequest));
        }
        QCOMPARE(server.connections(), 0);
    }

    void anAddressThatTheTwoParsersReadDifferentlyIsNotFetched_data() {
        QTest::addColumn<QString>("text");
        for (const char* text :
             {"/relative", "ftp://127.0.0.1/", "file:///etc/passwd", "javascript:alert(1)",
              "https:evil.test", "https:///evil.test", "http://127.1:%1/", "http://2130706433:%1/",
              "http://0x7f.1:%1/", "http://127.0.0.%31:%1/", "http://127.0.0.1:65536/",
              "http://127.0.0.1:99999999999/", "http://127.0.0.1:0/", "http://:%1/"}) {
            QTest::newRow(text) << QString::fromLatin1(text);
        }
    }

    void anAddressThatTheTwoParsersReadDifferentlyIsNotFetched() {
        QFETCH(QString, text);
        RawServer server;
        text.replace(u":%1/"_s, u":%1/"_s.arg(server.port()));
        const auto url = Url::fromString(text);
        if (url) {
            CurlHttpClient client;
            const Awaited reply(client.send(requestTo(*url)));
            QVERIFY(reply.isDone());
            QVERIFY(reply.result() == HttpResult(HttpError::BadRequest));
        }
        QCOMPARE(server.connections(), 0);
    }

    void letterCaseAndExplicitPortsMakeNoDifference() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        const QString text = u"HTTP://LocalHost:0%1"_s.arg(server.port());
        QVERIFY(fetch(client, requestTo(Url::fromString(text).value())) ==
                HttpResult(HttpReply{200, "x"}));
        QVERIFY(server.requests().at(0).head.startsWith("GET / HTTP/1.1\r\n"));
    }

    void eachRequestGoesToItsOwnAddress() {
        RawServer server;
        server.answer("/a", rawReply(200, "a"));
        server.answer("/b", rawReply(200, "b"));
        CurlHttpClient client;
        const auto bodyOf = [&](const Url& url) {
            const auto result = fetch(client, requestTo(url));
            const auto* const reply = result ? std::get_if<HttpReply>(&*result) : nullptr;
            return reply == nullptr ? QByteArray() : reply->body;
        };
        for (const char* const path : {"a", "a", "b", "nowhere", "nowhere", "b", "a"}) {
            const bool isReachable = QByteArrayView(path).size() == 1;
            const Url url = isReachable ? server.url(u'/' + QString::fromLatin1(path))
                                        : Url::fromString(u"ftp://127.0.0.1/").value();
            QCOMPARE(bodyOf(url), isReachable ? QByteArray(path) : QByteArray());
        }
    }

    void userInfoInAnAddressIsNotSent() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        const QString text = u"http://anna:secret@127.0.0.1:%1/x"_s.arg(server.port());
        QVERIFY(fetch(client, requestTo(Url::fromString(text).value())) ==
                HttpResult(HttpReply{200, "x"}));
        QVERIFY(!server.received().contains("Authorization"));
        QVERIFY(!server.received().contains("anna"));
    }
};

BRIMLET_TEST(TestHttpRequests, QCoreApplication)
#include "tst_httprequests.moc"
