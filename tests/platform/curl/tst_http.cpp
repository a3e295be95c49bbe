#include "platform/curl/curlhttpclient.h"
#include "tests/support/httpcontract.h"
#include "tests/support/rawserver.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

using namespace brimlet;
using namespace std::chrono_literals;

namespace {

void wait(std::chrono::milliseconds time) {
    QTimer timer;
    timer.setSingleShot(true);
    QSignalSpy passed(&timer, &QTimer::timeout);
    timer.start(time);
    QVERIFY(passed.wait(static_cast<int>(time.count()) * 10 + 1000));
}

class CurlPeer final : public HttpPeer {
public:
    HttpClient& client() override { return *m_client; }
    void dropClient() override { m_client.reset(); }
    Url url(const QString& path) const override { return m_server.url(path); }
    void answer(const QString& path, int status, const QByteArray& body) override {
        m_server.answer(path.toLatin1(), rawReply(status, body));
    }
    void hang(const QString& path) override { m_server.answer(path.toLatin1(), RawAnswer()); }
    QStringList log() const override {
        QStringList lines;
        for (const RawRequest& request : m_server.requests()) {
            lines << QString::fromLatin1(request.method() + ' ' + request.target());
        }
        return lines;
    }
    void pass(std::chrono::milliseconds time) override { wait(time); }

private:
    RawServer m_server;
    std::optional<CurlHttpClient> m_client{std::in_place};
};

QList<QByteArray> sorted(QList<QByteArray> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class TestHttp final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(u"."_qs)); }

    void itKeepsTheContract_data() {
        QTest::addColumn<std::size_t>("index");
        for (std::size_t i = 0; i < httpContract().size(); ++i) {
            QTest::newRow(httpContract()[i].name) << i;
        }
    }

    void itKeepsTheContract() {
        QFETCH(const std::size_t, index);
        CurlPeer peer;
        httpContract()[index].run(peer);
    }

    void aGetSendsNothingBesidesWhatItNames() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"//api/../host/me?a=b#c"_qs));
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

    void aPostSendsItsBodyAndNothingBesidesWhatItNames_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("braces") << QByteArray("{}");
        QTest::newRow("bytes of any value") << QByteArray("a\0\r\n\xFF", 5);
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("two megabytes") << QByteArray(2'000'000, 'x');
    }

    void aPostSendsItsBodyAndNothingBesidesWhatItNames() {
        QFETCH(const QByteArray, body);
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/p"_qs), "POST");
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

    void noContentTypeIsMadeUp() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/p"_qs), "POST");
        QVERIFY(fetch(client, request).has_value());
        request.body = "a=b";
        QVERIFY(fetch(client, request).has_value());
        QCOMPARE(server.requests().size(), 2U);
        QVERIFY(server.requests().at(0).head.contains("\r\nContent-Length: 0\r\n"));
        QVERIFY(!server.received().contains("Content-Type"));
    }

    void whatCannotBeSentAsItIsStaysUnsent_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("line break in the value") << QByteArray("A") << QByteArray("b\r\nC: d");
        QTest::newRow("line feed alone") << QByteArray("A") << QByteArray("b\n");
        QTest::newRow("NUL") << QByteArray("A") << QByteArray("b\0c", 3);
        QTest::newRow("tab") << QByteArray("A") << QByteArray("b\tc");
        QTest::newRow("DEL") << QByteArray("A") << QByteArray("b\x7F");
        QTest::newRow("line break in the name") << QByteArray("A\r\nB") << QByteArray("c");
        QTest::newRow("colon in the name") << QByteArray("A: b, C") << QByteArray("d");
        QTest::newRow("no name") << QByteArray() << QByteArray("b");
    }

    void whatCannotBeSentAsItIsStaysUnsent() {
        QFETCH(const QByteArray, name);
        QFETCH(const QByteArray, value);
        RawServer server;
        CurlHttpClient client;
        HttpRequest request = requestTo(server.url(u"/"_qs));
        request.headers = {{name, value}};
        const Awaited reply(client.send(std::move(request)));
        QVERIFY(reply.isDone());
        QVERIFY(reply.result() == HttpResult(HttpError::BadRequest));
        QCOMPARE(server.connections(), 0);
    }

    void aMethodIsOneWord() {
        RawServer server;
        CurlHttpClient client;
        for (const char* method : {"", "GET /other HTTP/1.1\r\nX:", "GET\n"}) {
            const Awaited reply(client.send(requestTo(server.url(u"/"_qs), method)));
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
        text.replace(u":%1/"_qs, u":%1/"_qs.arg(server.port()));
        const auto url = Url::fromString(text);
        if (url) {
            CurlHttpClient client;
            const Awaited reply(client.send(requestTo(*url)));
            QVERIFY(reply.isDone());
            QVERIFY(reply.result() == HttpResult(HttpError::BadRequest));
        }
        QCOMPARE(server.connections(), 0);
    }

    void letterCaseAndSpelledOutPortsAreNoDifference() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        const QString text = u"HTTP://LocalHost:0%1"_qs.arg(server.port());
        QVERIFY(fetch(client, requestTo(Url::fromString(text).value())) ==
                HttpResult(HttpReply{200, "x"}));
        QVERIFY(server.requests().at(0).head.startsWith("GET / HTTP/1.1\r\n"));
    }

    void userInfoInAnAddressIsNotSent() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        const QString text = u"http://anna:secret@127.0.0.1:%1/x"_qs.arg(server.port());
        QVERIFY(fetch(client, requestTo(Url::fromString(text).value())) ==
                HttpResult(HttpReply{200, "x"}));
        QVERIFY(!server.received().contains("Authorization"));
        QVERIFY(!server.received().contains("anna"));
    }

    void oneConnectionServesOneRequestAfterAnother() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        server.answer("/rejected", rawReply(401, "some words", "WWW-Authenticate: Basic\r\n"));
        CurlHttpClient client;
        for (int i = 0; i < 20; ++i) {
            const QString path = i % 2 == 0 ? u"/"_qs : u"/rejected"_qs;
            QVERIFY(fetch(client, requestTo(server.url(path))).has_value());
        }
        QCOMPARE(server.requests().size(), 20U);
        QCOMPARE(server.connections(), 1);
    }

    void aKeptConnectionThatWentStaleIsReplaced() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        QVERIFY(fetch(client, requestTo(server.url(u"/"_qs))).has_value());
        server.connection(0).cut();
        QTRY_VERIFY(!server.connection(0).isOpen());
        QVERIFY(fetch(client, requestTo(server.url(u"/"_qs))) == HttpResult(HttpReply{200, "x"}));
        QCOMPARE(server.connections(), 2);
    }

    void afterAHeapOfRequestsFewConnectionsAreKept() {
        RawServer server;
        CurlHttpClient client;
        std::vector<Awaited> replies;
        replies.reserve(30);
        for (int i = 0; i < 30; ++i) {
            replies.emplace_back(client.send(requestTo(server.url(u"/"_qs))));
        }
        QTRY_COMPARE(server.requests().size(), 30U);
        QCOMPARE(server.connections(), 30);
        for (int i = 0; i < 30; ++i) {
            server.connection(i).send(rawReply(200, QByteArray::number(i)));
        }
        for (const Awaited& reply : replies) {
            QTRY_VERIFY(reply.isDone());
            QVERIFY(std::holds_alternative<HttpReply>(reply.result()));
        }
        QTRY_VERIFY(server.openConnections() <= 4);
        QVERIFY(server.openConnections() >= 1);
    }

    void cookiesAreNeverSentBack() {
        RawServer server;
        server.answer({}, rawReply(200, "x", "Set-Cookie: id=1; Path=/\r\n"));
        CurlHttpClient client;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(fetch(client, requestTo(server.url(u"/"_qs))).has_value());
        }
        QCOMPARE(server.requests().size(), 3U);
        QVERIFY(!server.received().toLower().contains("cookie"));
    }

    void otherProgramsInheritNoConnection() {
        RawServer server;
        server.answer({}, rawReply(200, "x"));
        CurlHttpClient client;
        QVERIFY(fetch(client, requestTo(server.url(u"/"_qs))).has_value());
        int found = 0;
        for (int descriptor = 0; descriptor < 1024; ++descriptor) {
            sockaddr_in peer{};
            socklen_t size = sizeof peer;
            if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
                peer.sin_family == AF_INET && ntohs(peer.sin_port) == server.port()) {
                ++found;
                QVERIFY((::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0);
            }
        }
        QCOMPARE(found, 1);
    }

    void atRestAndWhileWaitingNothingWakes() {
        RawServer server;
        server.answer("/good", rawReply(200, "x"));
        CurlHttpClient client;
        QVERIFY(fetch(client, requestTo(server.url(u"/good"_qs))).has_value());
        const Awaited waiting(client.send(requestTo(server.url(u"/never"_qs))));
        QTRY_COMPARE(server.requests().size(), 2U);

        QSignalSpy wakes(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake);
        wait(1000ms);
        // The waiting loop's own two timers, and a turn or two to settle.
        QVERIFY2(wakes.count() <= 6, QByteArray::number(wakes.count()).constData());
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
